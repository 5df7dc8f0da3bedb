#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/geom/Shape.h"

namespace kq::geom {

class Point2D;
class Dimension2D;
class Rectangle;
class Rectangle2D;

// A shape framed by a rectangle; every operation here works through the virtual getters and
// `setFrame(x, y, w, h)`. (Callers of `getBounds` include "engine/geom/Rectangle.h".)
class RectangularShape : public core::Object, public Shape {
public:
    using Shape::contains;
    using Shape::intersects;

    virtual bool contains(const Point2D& p) const;
    virtual bool contains(const Rectangle2D& r) const;
    // The smallest integer rectangle that covers the frame; (0, 0, 0, 0) for a negative size.
    virtual Rectangle getBounds() const;
    virtual double getCenterX() const;
    virtual double getCenterY() const;
    // A new Rectangle2D::Double with the four values.
    virtual std::unique_ptr<Rectangle2D> getFrame() const;
    virtual double getHeight() const = 0;
    virtual double getMaxX() const;
    virtual double getMaxY() const;
    virtual double getMinX() const;
    virtual double getMinY() const;
    virtual double getWidth() const = 0;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual bool intersects(const Rectangle2D& r) const;
    virtual bool isEmpty() const = 0;
    virtual void setFrame(double x, double y, double w, double h) = 0;
    virtual void setFrame(const Point2D& p, const Dimension2D& d);
    virtual void setFrame(const Rectangle2D& r);
    virtual void setFrameFromCenter(double cx, double cy, double cornerX, double cornerY);
    virtual void setFrameFromCenter(const Point2D& center, const Point2D& corner);
    virtual void setFrameFromDiagonal(double x1, double y1, double x2, double y2);
    virtual void setFrameFromDiagonal(const Point2D& p1, const Point2D& p2);

protected:
    RectangularShape() = default;
    RectangularShape(const RectangularShape&) = default;
    RectangularShape& operator=(const RectangularShape&) = default;
};

}  // namespace kq::geom
