/*
 * Turns the definitions of each upgrade level into a map of named numbers and compares
 * neighbouring levels, so that a step without a gain or a shop text that promises too much comes
 * out as a line of text. check walks the kinds and levels, has values build the map of each level
 * and passes two maps and the English text to checkStep. Definitions and texts come in only
 * through the two callbacks, and problems are returned rather than thrown. Whether a value counts
 * as better is decided in one place, improved, which both the gain test and the word claims use.
 */
#include "tools/datacheck/UpgradeSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <set>
#include <utility>

#include "engine/util/Ascii.h"

namespace datacheck {
namespace {

// Values that are better when lower.
const std::set<std::string> kFalling{"service.time", "prepare-time", "rent-time", "cashier.move.t"};
// The same names as kFalling, as a list a claim can hold. A new time belongs in both: kFalling
// sets the direction of the comparison, this one lets the speed words be backed by it.
const std::vector<std::string> kSpeed{"service.time", "prepare-time", "rent-time", "cashier.move.t"};

struct Claim {
    // Lower case, because checkStep searches the lowered text. They are found as plain substrings,
    // so "item" also matches "items".
    std::vector<std::string> words;
    std::vector<std::string> values;  // any of them backs the claim; none: never backed
};

const std::vector<Claim>& claims() {
    static const std::vector<Claim> table{
        {{"faster", "sooner", "quicker", "quickest", "in no time"}, kSpeed},
        {{"at once", "can wait"}, {"places"}},
        {{"happier", "happiest", "overjoyed"}, {"service.joy", "presents"}},
        {{"a night"}, {"presents"}},
        {{"item"}, {"items"}},
        {{"fee"}, {"service.cost"}},
        {{"longer"}, {}},
    };
    return table;
}

// Reads the rows "mask.0", "mask.1" and so on up to the first missing one, so a gap in the
// numbering ends the count. Letters A to W count in either case; X, Y, Z and other characters do
// not. The rows "AxB" and "..c" give 3.
int32_t placesOf(const kq::xml::Attributes& def) {
    int32_t n = 0;
    for (int32_t row = 0;; ++row) {
        const auto mask = def.getValue("mask." + std::to_string(row));
        if (!mask) break;
        n += static_cast<int32_t>(std::count_if(mask->begin(), mask->end(), [](char c) {
            const char u = kq::util::Ascii::toUpper(std::string(1, c))[0];
            return u >= 'A' && u <= 'W';
        }));
    }
    return n;
}

// Searches depth first and returns the first match, testing a child before its own children. The
// record itself is not tested, and null is returned when nothing matches.
kq::xml::AttributesPtr childWithId(const kq::xml::Attributes& record, const std::string& id) {
    for (const auto& c : record.getChilds()) {
        if (!c) continue;
        if (c->get("id", "") == id) return c;
        if (auto inner = childWithId(*c, id)) return inner;
    }
    return nullptr;
}

// Children (depth first) whose id starts with `prefix`.
int32_t countIds(const kq::xml::Attributes& record, const std::string& prefix) {
    int32_t n = 0;
    for (const auto& c : record.getChilds()) {
        if (!c) continue;
        // rfind with position 0 can match only at the start, which makes it a prefix test. A match
        // does not end the descent, so matching records nested inside it are counted as well.
        if (c->get("id", "").rfind(prefix, 0) == 0) ++n;
        n += countIds(*c, prefix);
    }
    return n;
}

// A value missing after the step is no gain, one missing only before it is a gain whatever its
// size, and an equal value is no gain. For example, "service.time" from 3 to 2.5 improves, while
// "places" from 3 to 2.5 would not.
bool improved(const std::string& name, const UpgradeSteps::Values& before, const UpgradeSteps::Values& after) {
    const auto a = after.find(name);
    if (a == after.end()) return false;
    const auto b = before.find(name);
    if (b == before.end()) return true;
    return kFalling.count(name) ? a->second < b->second : a->second > b->second;
}

std::string lower(std::string s) { return kq::util::Ascii::toLower(s); }

// The word's index plus 2: "four" is at index 2 and gives 4. Words outside the list give 0; the
// pattern in checkStep lets through just these seven, so the two lists must stay alike.
int32_t number(const std::string& word) {
    static const std::array<const char*, 7> names{"two", "three", "four", "five", "six", "seven", "eight"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (word == names[i]) return static_cast<int32_t>(i) + 2;
    }
    return 0;
}

// Scaled milliseconds and numbers parsed from text need not be bit-equal as floats, so they are
// compared with a small tolerance.
bool near(float a, float b) { return std::fabs(a - b) < 0.001f; }

// A time of the step in seconds (the drink machine's and the rental's are in ms).
std::vector<std::pair<float, float>> timesInSeconds(const UpgradeSteps::Values& before, const UpgradeSteps::Values& after) {
    // Pairs of (before, after). A time that only one of the two levels has is left out, since
    // "instead of" needs both ends.
    std::vector<std::pair<float, float>> out;
    for (const auto& [name, scale] : {std::pair<const char*, float>{"service.time", 1.0f}, {"prepare-time", 0.001f},
                                      {"rent-time", 0.001f}}) {
        const auto a = after.find(name);
        const auto b = before.find(name);
        if (a != after.end() && b != before.end()) out.emplace_back(b->second * scale, a->second * scale);
    }
    return out;
}

}  // namespace

// The highest level bounds the loop in check: a level above it is not looked at, and a missing one
// from 2 up to it is reported.
const std::map<std::string, int32_t>& UpgradeSteps::kinds() {
    static const std::map<std::string, int32_t> table{
        {"ahockey", 4}, {"bar", 5},     {"cafe", 5},    {"cashdesk", 4}, {"clubsign", 3},     {"concert", 3},
        {"darts", 7},   {"line", 3},    {"mgolf", 7},   {"rent", 4},     {"woofer", 3},       {"xobject", 3},
        {"xobject1", 2}, {"xobject2", 2}, {"present-pane", 4}};
    return table;
}

std::optional<UpgradeSteps::Values> UpgradeSteps::values(const Definitions& defs, const std::string& kind, int32_t level) {
    const std::string n = std::to_string(level);
    Values v;
    if (kind == "present-pane") {
        const auto pane = defs("present-pane-" + n);
        if (!pane) return std::nullopt;
        v["presents"] = static_cast<float>(countIds(*pane, "present-"));
        return v;
    }
    const auto def = defs(kind + "-" + n);
    if (!def) return std::nullopt;
    for (const char* name : {"service.time", "service.joy", "service.cost", "cashier.move.t"}) {
        // Presence is tested first so that an absent value stays out of the map instead of
        // becoming 0; improved and the price check treat the two differently.
        if (const auto text = def->getValue(name)) v[name] = def->get(name, 0.0f);
    }
    // Zero places are left out too, so the first level with places counts as gaining them.
    if (const int32_t p = placesOf(*def); p > 0) v["places"] = static_cast<float>(p);
    if (kind == "cashdesk") {
        // The pane is optional here: without it the desk just has no "presents", while for the
        // kind "present-pane" a missing pane means the level does not exist.
        if (const auto pane = defs("present-pane-" + n)) v["presents"] = static_cast<float>(countIds(*pane, "present-"));
    }
    if (const auto drinks = childWithId(*def, "drinks"); drinks && drinks->getValue("prepare-time")) {
        v["prepare-time"] = drinks->get("prepare-time", 0.0f);
    }
    if (kind == "rent") {
        if (const auto machine = defs("machine-" + n); machine && machine->getValue("rent-time")) {
            v["rent-time"] = machine->get("rent-time", 0.0f);
        }
        if (const auto pane = defs("pane-" + n)) v["items"] = static_cast<float>(countIds(*pane, "item"));
    }
    return v;
}

std::vector<std::string> UpgradeSteps::checkStep(const std::string& kind, int32_t level, const Values& before,
                                                 const Values& after, const std::string& text, bool look) {
    std::vector<std::string> out;
    const std::string step = kind + " level " + std::to_string(level);
    bool any = false;
    // Walks the new level's values only, so a value that got worse or vanished is not reported by
    // itself; one improved value is enough.
    for (const auto& [name, value] : after) any = any || improved(name, before, after);
    if (!any && !look) out.push_back(step + " improves nothing a player feels");
    const std::string t = lower(text);
    for (const auto& claim : claims()) {
        for (const auto& word : claim.words) {
            if (t.find(word) == std::string::npos) continue;
            const bool backed = std::any_of(claim.values.begin(), claim.values.end(),
                                            [&](const std::string& v) { return improved(v, before, after); });
            // Reported per word, so a text with two unbacked words gives two problems. A claim
            // with no values, such as "longer", always ends here.
            if (!backed) out.push_back(step + ": the text claims \"" + word + "\", which no improved value backs");
        }
    }
    static const std::regex price("\\b([0-9]+) a (drink|visit|game|match|round|rental|dance)\\b");
    static const std::regex fee("fee of ([0-9]+)");
    // Both patterns keep the number in group 1, which lets one loop serve them. The price is
    // compared with the new level's cost, whether or not it changed.
    for (const auto* re : {&price, &fee}) {
        for (auto it = std::sregex_iterator(t.begin(), t.end(), *re); it != std::sregex_iterator(); ++it) {
            const float said = std::stof((*it)[1].str());
            const auto cost = after.find("service.cost");
            if (cost == after.end() || !near(cost->second, said)) {
                out.push_back(step + ": the text says the price is " + (*it)[1].str() + ", the value is " +
                              (cost == after.end() ? std::string("none") : std::to_string(static_cast<int32_t>(cost->second))));
            }
        }
    }
    // Group 1 is the new time and group 2 the old one, and a single time must match both. With
    // "prepare-time" going from 3000 to 2500, "2.5 s instead of 3 s" passes.
    static const std::regex instead("([0-9]+(?:\\.[0-9]+)?) s instead of ([0-9]+(?:\\.[0-9]+)?)");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), instead); it != std::sregex_iterator(); ++it) {
        const float now = std::stof((*it)[1].str());
        const float was = std::stof((*it)[2].str());
        const auto times = timesInSeconds(before, after);
        if (std::none_of(times.begin(), times.end(), [&](const auto& p) { return near(p.first, was) && near(p.second, now); })) {
            out.push_back(step + ": no time of the step went from " + (*it)[2].str() + " s to " + (*it)[1].str() + " s");
        }
    }
    // The number is compared with all places of the new level, not with those added. "At once" is
    // also a claim word, so such a text needs the places to have risen as well.
    static const std::regex many("\\b(two|three|four|five|six|seven|eight) (guests|dancers)( [a-z]+){0,3} at once");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), many); it != std::sregex_iterator(); ++it) {
        const auto places = after.find("places");
        if (places == after.end() || !near(places->second, static_cast<float>(number((*it)[1].str())))) {
            out.push_back(step + ": the text says " + (*it)[1].str() + " at once, the places are " +
                          (places == after.end() ? std::string("none") : std::to_string(static_cast<int32_t>(places->second))));
        }
    }
    return out;
}

std::vector<std::string> UpgradeSteps::check(const Definitions& defs, const Texts& texts,
                                             const std::set<std::string>& looks) {
    std::vector<std::string> out;
    for (const auto& [kind, top] : kinds()) {
        // Empty when level 1 has no definition, which is not reported; level 2 is then compared
        // with an empty map, so whatever it has counts as gained.
        std::optional<Values> before = values(defs, kind, 1);
        for (int32_t level = 2; level <= top; ++level) {
            const std::string key = "upgrades." + kind + "_up" + std::to_string(level);
            const auto after = values(defs, kind, level);
            if (!after) {
                out.push_back(kind + " level " + std::to_string(level) + " has no definition");
                // Leaves `before` at the last level that was found: with level 3 missing, level 4
                // is compared with level 2.
                continue;
            }
            const auto en = texts("en", key);
            if (!en) out.push_back("no English text " + key);
            if (!texts("ru", key)) out.push_back("no Russian text " + key);
            // A missing English text is judged as an empty one, which makes no claims, so the
            // step's values are still checked.
            const auto found = checkStep(kind, level, before.value_or(Values{}), *after, en.value_or(""),
                                         looks.count(kind + ":" + std::to_string(level)) > 0);
            for (const auto& p : found) out.push_back(p + " (" + key + ")");
            before = after;
        }
    }
    return out;
}

}  // namespace datacheck
