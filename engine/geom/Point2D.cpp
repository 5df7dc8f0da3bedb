/*
 * Measures, moves and compares points of any coordinate type. Instance methods read through the
 * virtual getX and getY, and the distances all end in the static distanceSq. Moving to another
 * point goes through the virtual double move, so each subclass decides how to store the values.
 */
#include "engine/geom/Point2D.h"

#include <cmath>

#include "engine/util/Numbers.h"

namespace kq::geom {

double Point2D::distanceSq(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // From (0, 0) to (3, 4) this is 25; comparing squares gives the same order as distances
    // without the square root.
    return dx * dx + dy * dy;
}

double Point2D::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt(distanceSq(x1, y1, x2, y2));
}

double Point2D::distance(double px, double py) const { return distance(getX(), getY(), px, py); }

double Point2D::distance(const Point2D& p) const { return distance(p.getX(), p.getY()); }

double Point2D::distanceSq(double px, double py) const {
    return distanceSq(getX(), getY(), px, py);
}

double Point2D::distanceSq(const Point2D& p) const { return distanceSq(p.getX(), p.getY()); }

void Point2D::move(const Point2D& p) { move(p.getX(), p.getY()); }

bool Point2D::equals(const core::Object& other) const {
    if (const auto* p = dynamic_cast<const Point2D*>(&other)) {
        // Coordinates are compared exactly as doubles: a Float holding 0.1f differs from a Double
        // holding 0.1, while 0.5 matches in both.
        return getX() == p->getX() && getY() == p->getY();
    }
    return this == &other;
}

void Point2D::Float::move(float px, float py) {
    x = px;
    y = py;
}

void Point2D::Float::move(double px, double py) {
    // Narrowing rounds to float precision, so getX may not return exactly what was passed in.
    x = static_cast<float>(px);
    y = static_cast<float>(py);
}

Point2D::Float Point2D::Float::translated(float dx, float dy) const { return {x + dx, y + dy}; }

Point2D::Float Point2D::Float::translated(const Float& p) const { return translated(p.x, p.y); }

std::string Point2D::Float::toString() const {
    return "Point2D.Float[" + util::Numbers::floatToText(x) + ", " +
           util::Numbers::floatToText(y) + "]";
}

void Point2D::Double::move(double px, double py) {
    x = px;
    y = py;
}

std::string Point2D::Double::toString() const {
    return "Point2D.Double[" + util::Numbers::doubleToText(x) + ", " +
           util::Numbers::doubleToText(y) + "]";
}

}  // namespace kq::geom
