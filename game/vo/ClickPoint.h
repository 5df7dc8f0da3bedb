#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/geom/Point.h"

namespace kq::vo {
class VObject;
}

namespace game::vn::vo {

// Where a player would click an object, for the debug reports that let a run of the real
// program be driven from outside by real input (ClickReport on the club floor, ButtonReport
// on the front screens).
class ClickPoint {
public:
    // Asked of each candidate point the pictures take: whether the point may be used there
    // (not under another object, inside a button's hot spot).
    using Usable = std::function<bool(int32_t x, int32_t y)>;

    // The point where `target`'s own pictures take the pointer (alpha 128 and more, as the
    // input's alpha test sees them) nearest to the fraction (fx, fy) of its rectangle, and
    // `usable` when given. Searched on a 3-pixel grid over the rectangle and a 64-pixel margin
    // around it (anchored pictures are drawn off their position), inside the game area. None
    // when there is no such point.
    static std::optional<kq::geom::Point> find(kq::vo::VObject& target, float fx, float fy,
                                               const Usable& usable = {});
};

}  // namespace game::vn::vo
