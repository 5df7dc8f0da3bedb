#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"

namespace datacheck {

// The upgrade steps of the club's service kinds, judged from their definitions: every step
// from a kind's level 2 on must improve a value a player feels, and its shop text
// ("upgrades." + kind + "_up" + level) may claim only what the values back.
//
// Values (from "<kind>-<level>" unless said): "service.time", "service.joy", "service.cost",
// "places" (service points of the footprint), "prepare-time" (the bar's drink machine),
// "cashier.move.t" (the desk's cashier), "rent-time" (the definition "machine-<level>"),
// "items" (the rental's item pane "pane-<level>") and "presents" (the cash desk's pane
// "present-pane-<level>"). Times and the cashier's step improve when they fall, the others
// when they rise; a value a level gains (cocktails from the bar's drink machine) improves.
//
// Claims of the English text, each backed by a value that improved from the level before:
// quicker service ("faster", "sooner", "quicker", "in no time"), places ("at once", "can wait"),
// joy ("happier", "happiest", "overjoyed"), presents ("a night"), items ("item"), prices ("fee",
// "<n> a drink/visit/game/...", which must be the price), "<x> s instead of <y>" (a time of x s
// that was y s) and "<two..eight> guests/dancers [up to three words] at once" (that many places). "longer" is
// refused: no value makes guests patient. The cash desk's presents are the pane of its level
// ("present-pane-<level>"). A look step (one of `looks`, "kind:level") need improve nothing, but
// its text still claims nothing the values do not back.
class UpgradeSteps {
public:
    using Definitions = std::function<kq::xml::AttributesPtr(const std::string& ref)>;
    // The text of a locale key in a language, or nothing.
    using Texts = std::function<std::optional<std::string>(const std::string& lang, const std::string& key)>;
    using Values = std::map<std::string, float>;

    // The kinds whose steps are judged, each with its highest level.
    static const std::map<std::string, int32_t>& kinds();

    // What `kind` gives at `level`; nothing when it has no definition of that level.
    static std::optional<Values> values(const Definitions& defs, const std::string& kind, int32_t level);

    // The problems of one step (level > 1): nothing improved, or a claim the values do not back.
    static std::vector<std::string> checkStep(const std::string& kind, int32_t level, const Values& before,
                                              const Values& after, const std::string& text, bool look = false);

    // Every step of every kind: missing definitions and texts (English and Russian) and the
    // problems of each step.
    static std::vector<std::string> check(const Definitions& defs, const Texts& texts,
                                          const std::set<std::string>& looks = {});
};

}  // namespace datacheck
