/*
 * Finds out whether a floor holds a service that receives tips, and words the problem of a night
 * there that paid none.
 */
#include "tools/datacheck/TipsPaid.h"

#include <memory>

#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace datacheck {

bool TipsPaid::tipping(const game::vn::vo::Scene& scene) {
    for (int32_t i = 0; i < scene.size(); ++i) {
        // The cast gives null for what is no service, and such elements are skipped.
        const auto s = std::dynamic_pointer_cast<game::vn::vo::Service>(scene.get(i));
        if (s && s->isReceivingTips()) return true;
    }
    return false;
}

std::string TipsPaid::judge(bool tipping, int32_t paceMs, int32_t tipsEarned) {
    // The limit itself is still judged: a night at 3000 ms must pay tips, one at 3001 ms need not.
    if (!tipping || tipsEarned > 0 || paceMs > kSlowestPaceMs) return {};
    const std::string who = paceMs > 0 ? "a paced player at " + std::to_string(paceMs) + " ms a click" : "the quick player";
    return "the floor has a service that receives tips, but " + who + " earned no tips all night (\"Tips earned\" 0)";
}

}  // namespace datacheck
