#pragma once

#include <string>
#include <sys/types.h>

namespace kq::test {

// Whether `tool` is an executable file in one of PATH's folders.
bool onPath(const std::string& tool);

// A virtual X display of its own for a test: Xvfb picks a free number and reports it on a
// pipe; the server ends with the object. `name()` is empty when Xvfb did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

}  // namespace kq::test
