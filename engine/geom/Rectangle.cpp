/*
 * Does rectangle arithmetic on four 32-bit integers, working mostly with edges: operations form
 * the far edges as origin plus size, compare or combine them, and turn the result back into a
 * size. The setters funnel into `move`, `resize` and `reshape`, so an override of one of those
 * also affects the setters that forward to it. When the other operand is not an integer rectangle,
 * equality, intersection and union switch to the double arithmetic of the base class.
 */
#include "engine/geom/Rectangle.h"

#include <algorithm>

#include "engine/util/Numbers.h"

namespace kq::geom {

namespace {
// Overflow of plain signed addition is undefined in C++, so edge sums and differences go through
// these two helpers.
constexpr int32_t add32(int32_t a, int32_t b) { return util::Numbers::wrapAdd(a, b); }
constexpr int32_t sub32(int32_t a, int32_t b) { return util::Numbers::wrapSub(a, b); }
}  // namespace

// Growing (2,3,4,5) to the point (10,1) gives edges 2..10 and 1..8, so (2,1,8,7). The point then
// lies on the right edge, which the half-open `inside` does not count as contained.
void Rectangle::add(int32_t px, int32_t py) {
    const int32_t x1 = std::min(x, px);
    const int32_t x2 = std::max(add32(x, width), px);
    const int32_t y1 = std::min(y, py);
    const int32_t y2 = std::max(add32(y, height), py);
    setBounds(x1, y1, sub32(x2, x1), sub32(y2, y1));
}

void Rectangle::add(const Point& p) { add(p.x, p.y); }

// All four edges are worked out before anything is stored, so r may be this same rectangle.
void Rectangle::add(const Rectangle& r) {
    const int32_t x1 = std::min(x, r.x);
    const int32_t x2 = std::max(add32(x, width), add32(r.x, r.width));
    const int32_t y1 = std::min(y, r.y);
    const int32_t y2 = std::max(add32(y, height), add32(r.y, r.height));
    setBounds(x1, y1, sub32(x2, x1), sub32(y2, y1));
}

bool Rectangle::contains(int32_t px, int32_t py) const { return inside(px, py); }

bool Rectangle::contains(int32_t px, int32_t py, int32_t w, int32_t h) const {
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0) {
        return false;
    }
    // Far edges may coincide, so a non-empty rectangle contains itself.
    return px >= x && py >= y && add32(px, w) <= add32(x, width) &&
           add32(py, h) <= add32(y, height);
}

bool Rectangle::contains(const Point& p) const { return contains(p.x, p.y); }

bool Rectangle::contains(const Rectangle& r) const {
    return contains(r.x, r.y, r.width, r.height);
}

Point Rectangle::getLocation() const { return Point(x, y); }

Dimension Rectangle::getSize() const { return Dimension(width, height); }

// Each side moves by the given amount, hence twice that on the size: (10,10,4,4) grown by (2,1)
// becomes (8,9,8,6). Negative amounts shrink and are not clamped; by (-3,0) the same rectangle
// ends with width -2, which `isEmpty` reports as empty.
void Rectangle::grow(int32_t h, int32_t v) {
    x = sub32(x, h);
    y = sub32(y, v);
    width = add32(width, add32(h, h));
    height = add32(height, add32(v, v));
}

// Compares the offset from the origin with the size: with x 5 and width 3, the columns 5, 6 and 7
// pass and 8 does not.
bool Rectangle::inside(int32_t px, int32_t py) const {
    return px >= x && sub32(px, x) < width && py >= y && sub32(py, y) < height;
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    const int32_t x1 = std::max(x, r.x);
    const int32_t x2 = std::min(add32(x, width), add32(r.x, r.width));
    const int32_t y1 = std::max(y, r.y);
    const int32_t y2 = std::min(add32(y, height), add32(r.y, r.height));
    const int32_t w = sub32(x2, x1);
    const int32_t h = sub32(y2, y1);
    // Only a negative size means a gap. (0,0,4,4) and (4,0,2,4) touch, and give (4,0,0,4).
    if (w < 0 || h < 0) {
        return Rectangle();
    }
    return Rectangle(x1, y1, w, h);
}

// Strict on every side, so rectangles that merely touch do not intersect, although `intersection`
// returns their common edge.
bool Rectangle::intersects(const Rectangle& r) const {
    return r.x < add32(x, width) && r.y < add32(y, height) && x < add32(r.x, r.width) &&
           y < add32(r.y, r.height);
}

// Takes the new origin itself, not an offset; `translate` is the relative form.
void Rectangle::move(int32_t px, int32_t py) {
    x = px;
    y = py;
}

void Rectangle::reshape(int32_t px, int32_t py, int32_t w, int32_t h) {
    x = px;
    y = py;
    width = w;
    height = h;
}

void Rectangle::resize(int32_t w, int32_t h) {
    width = w;
    height = h;
}

void Rectangle::setBounds(int32_t px, int32_t py, int32_t w, int32_t h) { reshape(px, py, w, h); }

void Rectangle::setBounds(const Rectangle& r) { setBounds(r.x, r.y, r.width, r.height); }

void Rectangle::setLocation(int32_t px, int32_t py) { move(px, py); }

void Rectangle::setLocation(const Point& p) { setLocation(p.x, p.y); }

void Rectangle::setSize(int32_t w, int32_t h) { resize(w, h); }

void Rectangle::setSize(const Dimension& d) { setSize(d.width, d.height); }

void Rectangle::translate(int32_t dx, int32_t dy) {
    x = add32(x, dx);
    y = add32(y, dy);
}

// Works on a copy, so neither operand changes.
Rectangle Rectangle::union_(const Rectangle& r) const {
    Rectangle result(*this);
    result.Rectangle::add(r);
    return result;
}

bool Rectangle::equals(const core::Object& other) const {
    if (const auto* r = dynamic_cast<const Rectangle*>(&other)) {
        return x == r->x && y == r->y && width == r->width && height == r->height;
    }
    // Other rectangle forms are compared by value as doubles, so an integer rectangle can equal a
    // float one.
    return Rectangle2D::equals(other);
}

std::string Rectangle::toString() const {
    return "Rect[x=" + std::to_string(x) + ",y=" + std::to_string(y) +
           ",width=" + std::to_string(width) + ",height=" + std::to_string(height) + "]";
}

Rectangle Rectangle::getBounds() const { return Rectangle(x, y, width, height); }

std::unique_ptr<Rectangle2D> Rectangle::getBounds2D() const {
    return std::make_unique<Rectangle>(x, y, width, height);
}

bool Rectangle::isEmpty() const { return width <= 0 || height <= 0; }

// Two integer rectangles that lie apart give (0,0,0,0), while the double path leaves a negative
// size. `isEmpty` is true for both, so test that and not the fields.
std::unique_ptr<Rectangle2D> Rectangle::createIntersection(const Rectangle2D& r) const {
    if (const auto* ri = dynamic_cast<const Rectangle*>(&r)) {
        return std::make_unique<Rectangle>(intersection(*ri));
    }
    auto dest = std::make_unique<Rectangle2D::Double>();
    intersect(*this, r, *dest);
    return dest;
}

std::unique_ptr<Rectangle2D> Rectangle::createUnion(const Rectangle2D& r) const {
    if (const auto* ri = dynamic_cast<const Rectangle*>(&r)) {
        return std::make_unique<Rectangle>(union_(*ri));
    }
    // The other rectangle may have fractional edges, which an integer result could not hold.
    auto dest = std::make_unique<Rectangle2D::Double>();
    Rectangle2D::union_(*this, r, *dest);
    return dest;
}

// An empty extent sets both bits of its axis, so every point counts as beyond both sides.
// Otherwise the far edges belong to the rectangle here, unlike in `inside`: for (0,0,10,10), the
// point (10,10) gives 0 and (12,-1) gives OUT_RIGHT | OUT_TOP, 6.
int32_t Rectangle::outcode(double px, double py) const {
    int32_t out = 0;
    if (width <= 0) {
        out |= OUT_LEFT | OUT_RIGHT;
    } else if (px < x) {
        out |= OUT_LEFT;
    } else if (px > add32(x, width)) {
        out |= OUT_RIGHT;
    }
    if (height <= 0) {
        out |= OUT_TOP | OUT_BOTTOM;
    } else if (py < y) {
        out |= OUT_TOP;
    } else if (py > add32(y, height)) {
        out |= OUT_BOTTOM;
    }
    return out;
}

// Rounds the corners outward and derives the size from them. Rounding the size by itself could
// fall short: x 1.5 with width 2.0 reaches 3.5, so the result spans 1 to 4 with width 3, not 2.
void Rectangle::setRect(double px, double py, double w, double h) {
    const int32_t x0 = util::Numbers::floorToInt(px);
    const int32_t y0 = util::Numbers::floorToInt(py);
    const int32_t x1 = util::Numbers::ceilToInt(px + w);
    const int32_t y1 = util::Numbers::ceilToInt(py + h);
    setBounds(x0, y0, sub32(x1, x0), sub32(y1, y0));
}

}  // namespace kq::geom
