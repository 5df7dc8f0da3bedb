#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/geom/Rectangle.h"
#include "engine/geom/Shape.h"

namespace kq::geom {

class AffineTransform;

// A closed polygon of integer vertices, filled by the even-odd rule. The first `npoints`
// entries of `xpoints` and `ypoints` are the vertices; code that writes the fields directly
// keeps both vectors at least `npoints` long (operations read only what both hold).
class Polygon : public core::Object, public Shape {
public:
    int32_t npoints = 0;
    std::vector<int32_t> xpoints;
    std::vector<int32_t> ypoints;

    Polygon() = default;
    // The first n pairs; throws kq::core::IndexOutOfBoundsException when n is negative or
    // either list is shorter.
    Polygon(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int32_t n);

    void addPoint(int32_t x, int32_t y);
    void reset();
    // Moves every vertex (wrapping in 32 bits).
    void translate(int32_t dx, int32_t dy);
    // A new polygon with each vertex mapped through t, truncated toward zero (saturating).
    Polygon transformed(const AffineTransform& t) const;
    // The smallest rectangle that holds the vertices; (0, 0, 0, 0) without vertices.
    Rectangle getBounds() const;

    // Even-odd crossing test, half-open like a rectangle: points on a left or top edge are
    // inside, on a right or bottom edge outside. Fewer than three vertices hold nothing.
    bool contains(int32_t x, int32_t y) const;
    bool contains(const Point& p) const;
    bool contains(double x, double y) const override;
    bool contains(double x, double y, double w, double h) const override;
    std::unique_ptr<Rectangle2D> getBounds2D() const override;
    bool intersects(double x, double y, double w, double h) const override;

private:
    int32_t count() const;
    // Whether the edge from vertex i to the next passes through the open inside of the
    // rectangle.
    bool edgeCutsInterior(int32_t i, double x, double y, double w, double h) const;
};

}  // namespace kq::geom
