#pragma once

#include <cstdint>
#include <string>

namespace game::vn::vo {
class Scene;
}

namespace datacheck {

// Tips are part of a night's takings from the level whose services first receive them: a
// night on a floor with a tipping service that ends with no "Tips earned" means the tips
// never reach a player (guests too unhappy to tip, bills that fade before a click). The quick
// player and every paced player up to the first-time player's pace must see them; a slower
// player keeps so few guests happy that a night without tips is his own doing.
class TipsPaid {
public:
    // The slowest pace (ms a click) whose nights must pay tips.
    static constexpr int32_t kSlowestPaceMs = 3000;

    // Whether a service on the scene's floor receives tips.
    static bool tipping(const game::vn::vo::Scene& scene);

    // The problem of a night played at `paceMs` (0: the quick player) on a floor that does or
    // does not tip, which paid `tipsEarned`: empty when there is none.
    static std::string judge(bool tipping, int32_t paceMs, int32_t tipsEarned);
};

}  // namespace datacheck
