#pragma once

#include <optional>
#include <string>

namespace kq::engine {

// The registry of what stored profile values must be, for the keys whose readers take a
// number in a range. The owners of the keys register them at their install point, before
// any profile is opened; the storage checks every entry of a profile file it opens against
// them and drops one that fails with a line, so that it is neither used nor saved again.
// Keys without a rule are taken as they are.
class ProfileRules {
public:
    enum class Kind { Integer, Number };

    ProfileRules() = delete;
    // `key` is section + "." + name; one ending in "*" covers every key it begins (the
    // longest such beginning wins, an exact key over all). A later rule of the same key
    // replaces the earlier one.
    static void add(const std::string& key, Kind kind, double lowest, double highest);
    static void clear();
    // Why `value` does not fit the rule of `key`, or nothing (also when no rule covers it).
    static std::optional<std::string> problem(const std::string& key, const std::string& value);
};

}  // namespace kq::engine
