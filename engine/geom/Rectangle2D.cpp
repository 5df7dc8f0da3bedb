/*
 * Implements the rectangle operations shared by every precision, then the float and double forms.
 * The shared part reads through the virtual getters and writes through `setRect` or the frame
 * setters, so the destination's own type decides how a result is rounded. Intersections and unions
 * are computed in double from the edges and stored into a destination that the caller picks.
 * `intersectsLine` relies on each form's `outcode`, whose edge rules differ from the half-open
 * `contains`.
 */
#include "engine/geom/Rectangle2D.h"

#include <bit>
#include <cmath>
#include <typeinfo>

#include "engine/geom/Point2D.h"
#include "engine/util/Numbers.h"

namespace kq::geom {

namespace {

// Minimum and maximum where a not-a-number operand is the result and -0.0 is below 0.0, so
// that union and intersection do not depend on the order of their sources.
double minOf(double a, double b) {
    // Only a needs the test: if b is not a number, the last comparison is false and b is returned
    // anyway.
    if (std::isnan(a)) {
        return a;
    }
    // The two zeros compare equal, so the sign bit has to choose between them.
    if (a == 0.0 && b == 0.0) {
        return std::signbit(a) ? a : b;
    }
    return a <= b ? a : b;
}

double maxOf(double a, double b) {
    if (std::isnan(a)) {
        return a;
    }
    // Mirror of the case in `minOf`: the positive zero wins when the signs differ.
    if (a == 0.0 && b == 0.0) {
        return std::signbit(a) ? b : a;
    }
    return a >= b ? a : b;
}

// Not-a-number has many bit patterns; folding them into one keeps the hash independent of which
// one a field holds.
uint64_t bitsOf(double v) {
    return std::isnan(v) ? UINT64_C(0x7ff8000000000000) : std::bit_cast<uint64_t>(v);
}

}  // namespace

// For (0,0,4,4) and (6,0,2,4) the left edge is 6 and the right edge 4, so the width becomes -2 and
// `dest` reads as empty. All edges are taken before `dest` is written, so it may be one of the
// sources.
void Rectangle2D::intersect(const Rectangle2D& src1, const Rectangle2D& src2, Rectangle2D& dest) {
    const double x1 = maxOf(src1.getMinX(), src2.getMinX());
    const double y1 = maxOf(src1.getMinY(), src2.getMinY());
    const double x2 = minOf(src1.getMaxX(), src2.getMaxX());
    const double y2 = minOf(src1.getMaxY(), src2.getMaxY());
    // Not through setFrameFromDiagonal: ordering the corners would turn the gap between two
    // disjoint rectangles into a non-empty "intersection".
    dest.setFrame(x1, y1, x2 - x1, y2 - y1);
}

void Rectangle2D::union_(const Rectangle2D& src1, const Rectangle2D& src2, Rectangle2D& dest) {
    const double x1 = minOf(src1.getMinX(), src2.getMinX());
    const double y1 = minOf(src1.getMinY(), src2.getMinY());
    const double x2 = maxOf(src1.getMaxX(), src2.getMaxX());
    const double y2 = maxOf(src1.getMaxY(), src2.getMaxY());
    dest.setFrameFromDiagonal(x1, y1, x2, y2);
}

// The result goes through the virtual `setRect`, so an integer rectangle given a fractional point
// rounds outward and still covers it.
void Rectangle2D::add(double x, double y) {
    const double x1 = minOf(getMinX(), x);
    const double x2 = maxOf(getMaxX(), x);
    const double y1 = minOf(getMinY(), y);
    const double y2 = maxOf(getMaxY(), y);
    setRect(x1, y1, x2 - x1, y2 - y1);
}

void Rectangle2D::add(const Point2D& p) { add(p.getX(), p.getY()); }

// The edges are read before `setRect` runs, which makes adding a rectangle to itself harmless.
void Rectangle2D::add(const Rectangle2D& r) {
    const double x1 = minOf(getMinX(), r.getMinX());
    const double x2 = maxOf(getMaxX(), r.getMaxX());
    const double y1 = minOf(getMinY(), r.getMinY());
    const double y2 = maxOf(getMaxY(), r.getMaxY());
    setRect(x1, y1, x2 - x1, y2 - y1);
}

// The four parameters are copies and serve as the moving ends. For the rectangle (0,0,10,10) and
// the line (-5,0)-(5,10), the first end is beyond the left side and moves to (0,5); both codes are
// then 0 and the answer is true. Each pass that does not return adds a side to one end's done
// bits, which bounds the number of passes.
bool Rectangle2D::intersectsLine(double x1, double y1, double x2, double y2) const {
    // Outcode clipping: move an outside end onto the edge it crosses until both ends are
    // inside or both lie beyond one edge. An end once moved onto a side ignores that side's
    // bit afterwards: it lies on that edge up to rounding, and rounding (the float form
    // compares against float edges) must not make the walk repeat forever.
    int32_t done1 = 0;
    int32_t done2 = 0;
    for (;;) {
        const int32_t out1 = outcode(x1, y1) & ~done1;
        const int32_t out2 = outcode(x2, y2) & ~done2;
        if (out1 == 0 && out2 == 0) {
            return true;
        }
        // Both ends are beyond the same side, so nothing between them can reach the rectangle. An
        // empty rectangle ends here on the first pass, because its codes set both bits of the
        // empty axis for either end.
        if ((out1 & out2) != 0) {
            return false;
        }
        const bool first = out1 != 0;
        const int32_t out = first ? out1 : out2;
        // References, so the assignments below move the chosen end itself; the other end is copied
        // as the fixed one.
        double& ax = first ? x1 : x2;
        double& ay = first ? y1 : y2;
        const double bx = first ? x2 : x1;
        const double by = first ? y2 : y1;
        int32_t& done = first ? done1 : done2;
        if ((out & (OUT_LEFT | OUT_RIGHT)) != 0) {
            const int32_t side = (out & OUT_RIGHT) != 0 ? OUT_RIGHT : OUT_LEFT;
            const double ex = side == OUT_RIGHT ? getX() + getWidth() : getX();
            // The line runs parallel to this side and cannot be moved onto it; the slope below
            // would divide by zero.
            if (bx == ax) {
                return false;
            }
            // ay must be updated first, since the formula still needs the old ax. The branch for
            // top and bottom has the opposite order for the same reason.
            ay = ay + (ex - ax) * (by - ay) / (bx - ax);
            ax = ex;
            done |= side;
        } else {
            const int32_t side = (out & OUT_BOTTOM) != 0 ? OUT_BOTTOM : OUT_TOP;
            const double ey = side == OUT_BOTTOM ? getY() + getHeight() : getY();
            if (by == ay) {
                return false;
            }
            ax = ax + (ey - ay) * (bx - ax) / (by - ay);
            ay = ey;
            done |= side;
        }
    }
}

int32_t Rectangle2D::outcode(const Point2D& p) const { return outcode(p.getX(), p.getY()); }

void Rectangle2D::setRect(const Rectangle2D& r) {
    setRect(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

bool Rectangle2D::equals(const core::Object& other) const {
    // The identity test lets a rectangle with a not-a-number field equal itself; between two
    // objects such a field makes the comparison false.
    if (this == &other) {
        return true;
    }
    const auto* r = dynamic_cast<const Rectangle2D*>(&other);
    return r != nullptr && getX() == r->getX() && getY() == r->getY() &&
           getWidth() == r->getWidth() && getHeight() == r->getHeight();
}

// The weights make the hash depend on which field holds which value, and the unsigned sums wrap by
// definition. The upper half is folded into the lower so that both affect the result. Since the
// values are read as doubles, an integer and a float rectangle at (1,2,3,4) hash alike.
int32_t Rectangle2D::hashCode() const {
    uint64_t bits = bitsOf(getX());
    bits += bitsOf(getY()) * 37u;
    bits += bitsOf(getWidth()) * 43u;
    bits += bitsOf(getHeight()) * 47u;
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

void Rectangle2D::setFrame(double x, double y, double w, double h) { setRect(x, y, w, h); }

bool Rectangle2D::contains(double x, double y) const {
    const double x0 = getX();
    const double y0 = getY();
    return x >= x0 && y >= y0 && x < x0 + getWidth() && y < y0 + getHeight();
}

// A not-a-number size passes the first test but fails the final comparisons, so the answer is
// still false.
bool Rectangle2D::contains(double x, double y, double w, double h) const {
    if (isEmpty() || w <= 0 || h <= 0) {
        return false;
    }
    const double x0 = getX();
    const double y0 = getY();
    return x >= x0 && y >= y0 && x + w <= x0 + getWidth() && y + h <= y0 + getHeight();
}

// Strict comparisons: sharing just an edge or a corner is not an intersection.
bool Rectangle2D::intersects(double x, double y, double w, double h) const {
    if (isEmpty() || w <= 0 || h <= 0) {
        return false;
    }
    const double x0 = getX();
    const double y0 = getY();
    return x + w > x0 && y + h > y0 && x < x0 + getWidth() && y < y0 + getHeight();
}

// ---- Float

Rectangle2D::Float::Float(float px, float py, float w, float h) { setRect(px, py, w, h); }

// Stores the values as given; a negative size is neither reordered nor clamped.
void Rectangle2D::Float::setRect(float px, float py, float w, float h) {
    x = px;
    y = py;
    width = w;
    height = h;
}

void Rectangle2D::Float::setRect(double px, double py, double w, double h) {
    // The casts select the float overload; without them this method would call itself.
    setRect(static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
            static_cast<float>(h));
}

bool Rectangle2D::Float::isEmpty() const { return width <= 0.0f || height <= 0.0f; }

std::unique_ptr<Rectangle2D> Rectangle2D::Float::getBounds2D() const {
    return std::make_unique<Float>(x, y, width, height);
}

std::unique_ptr<Rectangle2D> Rectangle2D::Float::createIntersection(const Rectangle2D& r) const {
    std::unique_ptr<Rectangle2D> dest;
    // A float result is used just for two float sources. Against an integer or double rectangle it
    // could lose precision: 16777217 fits an int32_t and a double, but not a float.
    if (dynamic_cast<const Float*>(&r) != nullptr) {
        dest = std::make_unique<Float>();
    } else {
        dest = std::make_unique<Double>();
    }
    intersect(*this, r, *dest);
    return dest;
}

std::unique_ptr<Rectangle2D> Rectangle2D::Float::createUnion(const Rectangle2D& r) const {
    std::unique_ptr<Rectangle2D> dest;
    if (dynamic_cast<const Float*>(&r) != nullptr) {
        dest = std::make_unique<Float>();
    } else {
        dest = std::make_unique<Double>();
    }
    union_(*this, r, *dest);
    return dest;
}

// The float far edge can differ from the double sum. With x 16777216 and width 1 the float sum
// stays 16777216, so px 16777217 gets OUT_RIGHT although `intersectsLine` places an end exactly
// there; that is the case its done bits absorb.
int32_t Rectangle2D::Float::outcode(double px, double py) const {
    int32_t out = 0;
    if (width <= 0.0f) {
        out |= OUT_LEFT | OUT_RIGHT;
    } else if (px < x) {
        out |= OUT_LEFT;
    } else if (px > static_cast<float>(x + width)) {
        out |= OUT_RIGHT;
    }
    if (height <= 0.0f) {
        out |= OUT_TOP | OUT_BOTTOM;
    } else if (py < y) {
        out |= OUT_TOP;
    } else if (py > static_cast<float>(y + height)) {
        out |= OUT_BOTTOM;
    }
    return out;
}

std::string Rectangle2D::Float::toString() const {
    using util::Numbers;
    // `typeid` on the object gives its dynamic type, so a derived class prints its own name.
    return core::typeName(typeid(*this)) + "[x=" + Numbers::floatToText(x) +
           ",y=" + Numbers::floatToText(y) + ",w=" + Numbers::floatToText(width) +
           ",h=" + Numbers::floatToText(height) + "]";
}

// ---- Double

bool Rectangle2D::Double::isEmpty() const { return width <= 0.0 || height <= 0.0; }

std::unique_ptr<Rectangle2D> Rectangle2D::Double::getBounds2D() const {
    return std::make_unique<Double>(x, y, width, height);
}

std::unique_ptr<Rectangle2D> Rectangle2D::Double::createIntersection(const Rectangle2D& r) const {
    // A double holds every float and 32-bit integer exactly, so the result is a Double whatever r
    // is.
    auto dest = std::make_unique<Double>();
    intersect(*this, r, *dest);
    return dest;
}

std::unique_ptr<Rectangle2D> Rectangle2D::Double::createUnion(const Rectangle2D& r) const {
    auto dest = std::make_unique<Double>();
    union_(*this, r, *dest);
    return dest;
}

// A point exactly on the right or bottom edge gets no bit for it, so a line that only touches
// those edges still counts as intersecting.
int32_t Rectangle2D::Double::outcode(double px, double py) const {
    int32_t out = 0;
    if (width <= 0.0) {
        out |= OUT_LEFT | OUT_RIGHT;
    } else if (px < x) {
        out |= OUT_LEFT;
    } else if (px > x + width) {
        out |= OUT_RIGHT;
    }
    if (height <= 0.0) {
        out |= OUT_TOP | OUT_BOTTOM;
    } else if (py < y) {
        out |= OUT_TOP;
    } else if (py > y + height) {
        out |= OUT_BOTTOM;
    }
    return out;
}

// Negative sizes are kept as they are; `intersect` depends on this to mark a gap.
void Rectangle2D::Double::setRect(double px, double py, double w, double h) {
    x = px;
    y = py;
    width = w;
    height = h;
}

std::string Rectangle2D::Double::toString() const {
    using util::Numbers;
    return core::typeName(typeid(*this)) + "[x=" + Numbers::doubleToText(x) +
           ",y=" + Numbers::doubleToText(y) + ",w=" + Numbers::doubleToText(width) +
           ",h=" + Numbers::doubleToText(height) + "]";
}

}  // namespace kq::geom
