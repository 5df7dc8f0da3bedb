#pragma once

#include "engine/core/Object.h"

namespace kq::geom {

// A width and a height read as doubles.
class Dimension2D : public core::Object {
public:
    virtual double getHeight() const = 0;
    virtual double getWidth() const = 0;
    virtual void setSize(double w, double h) = 0;
    virtual void setSize(const Dimension2D& d);

protected:
    Dimension2D() = default;
    Dimension2D(const Dimension2D&) = default;
    Dimension2D& operator=(const Dimension2D&) = default;
};

}  // namespace kq::geom
