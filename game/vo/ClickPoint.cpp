/*
 * Scans a grid of points around an object's rectangle, row by row, and keeps the accepted one with
 * the smallest squared distance to the wanted spot.
 */
#include "game/vo/ClickPoint.h"

#include <algorithm>

#include "engine/engine/ScreenManager.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/VObject.h"

namespace game::vn::vo {

std::optional<kq::geom::Point> ClickPoint::find(kq::vo::VObject& target, float fx, float fy, const Usable& usable) {
    const kq::geom::Rectangle r = target.getAbsRect();
    constexpr int32_t margin = 64;
    constexpr int32_t grid = 3;
    const int32_t sw = kq::engine::ScreenManager::getScreenWidth();
    const int32_t sh = kq::engine::ScreenManager::getScreenHeight();
    // Without a positive screen size the scan would have no area, so 1024 by 768 stands in.
    const int32_t w = sw > 0 ? sw : 1024;
    const int32_t h = sh > 0 ? sh : 768;
    const int32_t tx = r.x + static_cast<int32_t>(static_cast<float>(r.width) * fx);
    const int32_t ty = r.y + static_cast<int32_t>(static_cast<float>(r.height) * fy);
    std::optional<kq::geom::Point> found;
    int64_t best = 0;
    // The grid starts at the clamped margin edge, so the wanted spot itself may be skipped: with
    // r.x 100, width 50 and fx 0.5, tx is 125, but px runs 36, 39, ... 123, 126.
    for (int32_t py = std::max(0, r.y - margin); py < std::min(h, r.y + r.height + margin); py += grid) {
        for (int32_t px = std::max(0, r.x - margin); px < std::min(w, r.x + r.width + margin); px += grid) {
            const int64_t d = int64_t{px - tx} * (px - tx) + int64_t{py - ty} * (py - ty);
            // On equal distance the earlier point stays, the upper or left one.
            if ((found && d >= best) || !target.hitAlpha(px, py, 128)) {
                continue;
            }
            // A refused point leaves best unchanged, so farther points still get their chance.
            if (!usable || usable(px, py)) {
                found = kq::geom::Point(px, py);
                best = d;
            }
        }
    }
    return found;
}

}  // namespace game::vn::vo
