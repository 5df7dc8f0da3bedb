#pragma once

#include <memory>

namespace kq::geom {

class Rectangle2D;

// Anything with an outline that can be hit-tested and clipped to: rectangles and polygons.
// A role interface; the objects that implement it also derive from kq::core::Object.
class Shape {
public:
    virtual ~Shape() = default;

    // Inside test of a point; the left and top edges are inside, the right and bottom ones not.
    virtual bool contains(double x, double y) const = 0;
    // Whether the whole rectangle lies inside.
    virtual bool contains(double x, double y, double w, double h) const = 0;
    // A new rectangle that holds the whole shape.
    virtual std::unique_ptr<Rectangle2D> getBounds2D() const = 0;
    // Whether the shape and the rectangle's inside have a point in common.
    virtual bool intersects(double x, double y, double w, double h) const = 0;

protected:
    Shape() = default;
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;
};

}  // namespace kq::geom
