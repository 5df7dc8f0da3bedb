#pragma once

#include <map>
#include <optional>
#include <string>

namespace kq::test {

// Sets or unsets environment variables of the test process; each one it touched gets its
// former value (or absence) back at destruction.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Nothing unsets the variable.
    void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace kq::test
