#pragma once

#include <cstdint>
#include <string>

#include "engine/geom/Dimension2D.h"

namespace kq::geom {

// An integer size.
class Dimension : public Dimension2D {
public:
    int32_t width = 0;
    int32_t height = 0;

    Dimension() = default;
    Dimension(int32_t w, int32_t h) : width(w), height(h) {}

    using Dimension2D::setSize;
    virtual Dimension getSize() const { return *this; }
    virtual void setSize(int32_t w, int32_t h);
    virtual void setSize(const Dimension& d);

    // Only another Dimension with the same width and height.
    bool equals(const core::Object& other) const override;
    // s = width + height; s * (s + 1) / 2 + width, wrapping in 32 bits.
    int32_t hashCode() const override;
    // The full type name, then "[width=3,height=4]".
    std::string toString() const override;
    double getHeight() const override { return height; }
    double getWidth() const override { return width; }
    // The smallest integer size that covers the given one (ceiling, saturating; NaN gives 0).
    void setSize(double w, double h) override;
};

}  // namespace kq::geom
