/*
 * Checks stored profile values against numeric ranges registered by key. add() files a rule under
 * an exact key or a prefix, and problem() finds the rule for a key, parses the value as the rule's
 * kind demands and returns a reason when it does not fit. Both tables sit behind one mutex, and a
 * lookup returns a copy of the rule, so values are parsed without the lock.
 */
#include "engine/engine/ProfileRules.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/util/Numbers.h"

namespace kq::engine {

namespace {

struct ProfileRule {
    ProfileRules::Kind kind;
    double lowest;
    double highest;
};

struct RuleTable {
    std::mutex mutex;
    // Exact keys, and the beginnings of the "*" rules (without the star).
    std::map<std::string, ProfileRule, std::less<>> exact;
    // The transparent std::less<> lets ruleOf() search with a string_view, without building a
    // string for each length.
    std::map<std::string, ProfileRule, std::less<>> prefixes;
};

RuleTable& ruleTable() {
    static RuleTable r;
    return r;
}

std::optional<ProfileRule> ruleOf(const std::string& key) {
    RuleTable& r = ruleTable();
    std::lock_guard lock(r.mutex);
    if (const auto it = r.exact.find(key); it != r.exact.end()) return it->second;
    // Tries the longest beginning first, down to the empty one: "a.b" is looked up as "a.b", "a.",
    // "a" and "". The empty one matches a rule registered as just "*".
    for (std::size_t length = key.size() + 1; length-- > 0;) {
        if (const auto it = r.prefixes.find(std::string_view(key).substr(0, length)); it != r.prefixes.end()) {
            return it->second;
        }
    }
    return std::nullopt;
}

std::string ruleNumberText(double value) {
    // The size limit keeps the cast within int64_t and turns away infinities and NaN. A bound of
    // 100.0 reads "100", while 0.5 is written as a float.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        return std::to_string(static_cast<int64_t>(value));
    }
    return util::Numbers::floatToText(static_cast<float>(value));
}

}  // namespace

void ProfileRules::add(const std::string& key, Kind kind, double lowest, double highest) {
    RuleTable& r = ruleTable();
    std::lock_guard lock(r.mutex);
    const ProfileRule rule{kind, lowest, highest};
    // The empty test comes first because back() on an empty string is undefined.
    if (!key.empty() && key.back() == '*') {
        r.prefixes[key.substr(0, key.size() - 1)] = rule;
    } else {
        r.exact[key] = rule;
    }
}

void ProfileRules::clear() {
    RuleTable& r = ruleTable();
    std::lock_guard lock(r.mutex);
    r.exact.clear();
    r.prefixes.clear();
}

std::optional<std::string> ProfileRules::problem(const std::string& key, const std::string& value) {
    const auto rule = ruleOf(key);
    if (!rule) return std::nullopt;
    double number = 0;
    if (rule->kind == Kind::Integer) {
        // As the storage's integer readers take it: decimal, an optional minus, nothing else.
        int64_t whole = 0;
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, whole);
        // from_chars stops at the first character it cannot use, so "12a" converts to 12 and only
        // the end pointer shows the leftover; a number too large for int64_t sets ec.
        if (value.empty() || ec != std::errc() || ptr != end) return std::string("not a whole number");
        number = static_cast<double>(whole);
    } else {
        const auto parsed = util::Numbers::tryParseFloat(value);
        if (!parsed) return std::string("not a number");
        number = static_cast<double>(*parsed);
    }
    // NaN fails both comparisons.
    if (!(number >= rule->lowest && number <= rule->highest)) {
        return "outside " + ruleNumberText(rule->lowest) + ".." + ruleNumberText(rule->highest);
    }
    return std::nullopt;
}

}  // namespace kq::engine
