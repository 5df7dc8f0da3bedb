/*
 * Shifts a floor position in place or hands back a shifted copy. The Point2D overloads cast both
 * coordinates to float and go through the virtual float forms, so an override of those also
 * governs calls made with a point.
 */
#include "game/grid/Cell.h"

#include "engine/util/Numbers.h"

namespace game::vn::grid {

void Cell::move(float px, float py) {
    x = px;
    y = py;
}

void Cell::translate(float dx, float dy) {
    x += dx;
    y += dy;
}

void Cell::translate(const kq::geom::Point2D& p) {
    translate(static_cast<float>(p.getX()), static_cast<float>(p.getY()));
}

kq::geom::Point2D::Float Cell::translated(float dx, float dy) const { return {x + dx, y + dy}; }

kq::geom::Point2D::Float Cell::translated(const Float& p) const { return {x + p.x, y + p.y}; }

kq::geom::Point2D::Float Cell::translated(const kq::geom::Point2D& p) const {
    return translated(static_cast<float>(p.getX()), static_cast<float>(p.getY()));
}

std::string Cell::toString() const {
    return "Cell[" + kq::util::Numbers::floatToText(x) + ", " + kq::util::Numbers::floatToText(y) + "]";
}

}  // namespace game::vn::grid
