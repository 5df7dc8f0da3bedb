#pragma once

#include <cstdint>
#include <string>

#include "engine/geom/Point2D.h"

namespace kq::geom {

// An integer location; the visual objects are built on it. Sums wrap in 32 bits.
class Point : public Point2D {
public:
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}

    using Point2D::move;
    virtual void move(int32_t px, int32_t py);
    virtual void translate(int32_t dx, int32_t dy);
    virtual Point translated(int32_t dx, int32_t dy) const;
    virtual Point translated(const Point& p) const;

    bool equals(const core::Object& other) const override;
    // The full type name, then "[x=1,y=2]".
    std::string toString() const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
    // Truncates toward zero (2.7 gives 2, -2.7 gives -2), saturating; not-a-number gives 0.
    void move(double px, double py) override;
};

}  // namespace kq::geom
