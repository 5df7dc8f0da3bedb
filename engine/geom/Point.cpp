/*
 * Moves, shifts and compares integer points; double coordinates are converted and handed to the
 * integer move.
 */
#include "engine/geom/Point.h"

#include <typeinfo>

#include "engine/util/Numbers.h"

namespace kq::geom {

using util::Numbers;

void Point::move(int32_t px, int32_t py) {
    x = px;
    y = py;
}

void Point::move(double px, double py) {
    move(Numbers::toInt(px), Numbers::toInt(py));
}

void Point::translate(int32_t dx, int32_t dy) {
    // Writes the fields directly, so an override of move is not called.
    x = Numbers::wrapAdd(x, dx);
    y = Numbers::wrapAdd(y, dy);
}

Point Point::translated(int32_t dx, int32_t dy) const { return {Numbers::wrapAdd(x, dx), Numbers::wrapAdd(y, dy)}; }

Point Point::translated(const Point& p) const { return translated(p.x, p.y); }

bool Point::equals(const core::Object& other) const {
    // Other kinds of point are compared as doubles below, so (1, 2) equals a Point2D::Double of
    // (1.0, 2.0).
    if (const auto* p = dynamic_cast<const Point*>(&other)) {
        return x == p->x && y == p->y;
    }
    return Point2D::equals(other);
}

std::string Point::toString() const {
    return core::typeName(typeid(*this)) + "[x=" + std::to_string(x) + ",y=" + std::to_string(y) +
           "]";
}

}  // namespace kq::geom
