/*
 * Derives edges, centre and integer bounds from the virtual getters, and gives hit tests and
 * framing more convenient argument forms. No geometry is stored here: results are computed from
 * the getters at the time of the call, and each way of setting a frame ends in the four-number
 * `setFrame` that a subclass supplies. The point, rectangle and dimension overloads unpack their
 * arguments and pass them on.
 */
#include "engine/geom/RectangularShape.h"

#include <cmath>
#include <utility>

#include "engine/geom/Dimension2D.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"
#include "engine/geom/Rectangle2D.h"
#include "engine/util/Numbers.h"

namespace kq::geom {

bool RectangularShape::contains(const Point2D& p) const { return contains(p.getX(), p.getY()); }

bool RectangularShape::contains(const Rectangle2D& r) const {
    return contains(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

bool RectangularShape::intersects(const Rectangle2D& r) const {
    return intersects(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

Rectangle RectangularShape::getBounds() const {
    const double width = getWidth();
    const double height = getHeight();
    if (width < 0 || height < 0) {
        return Rectangle();
    }
    const double x = getX();
    const double y = getY();
    // The far edge is rounded, not the width, so a fractional origin is still covered: x = 0.5
    // with width 2 ends at 2.5 and gives x0 = 0, x1 = 3, width 3.
    const double x0 = std::floor(x);
    const double y0 = std::floor(y);
    const double x1 = std::ceil(x + width);
    const double y1 = std::ceil(y + height);
    return Rectangle(util::Numbers::toInt(x0), util::Numbers::toInt(y0),
                     util::Numbers::toInt(x1 - x0), util::Numbers::toInt(y1 - y0));
}

double RectangularShape::getCenterX() const { return getX() + getWidth() / 2.0; }

double RectangularShape::getCenterY() const { return getY() + getHeight() / 2.0; }

std::unique_ptr<Rectangle2D> RectangularShape::getFrame() const {
    return std::make_unique<Rectangle2D::Double>(getX(), getY(), getWidth(), getHeight());
}

double RectangularShape::getMaxX() const { return getX() + getWidth(); }

double RectangularShape::getMaxY() const { return getY() + getHeight(); }

double RectangularShape::getMinX() const { return getX(); }

double RectangularShape::getMinY() const { return getY(); }

void RectangularShape::setFrame(const Point2D& p, const Dimension2D& d) {
    setFrame(p.getX(), p.getY(), d.getWidth(), d.getHeight());
}

void RectangularShape::setFrame(const Rectangle2D& r) {
    setFrame(r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

void RectangularShape::setFrameFromCenter(double cx, double cy, double cornerX, double cornerY) {
    // The absolute distance lets any of the four corners serve: centre 10 with corner 7 or 13
    // gives a half width of 3, so a frame from 7 with width 6.
    const double halfW = std::abs(cornerX - cx);
    const double halfH = std::abs(cornerY - cy);
    setFrame(cx - halfW, cy - halfH, halfW * 2.0, halfH * 2.0);
}

void RectangularShape::setFrameFromCenter(const Point2D& center, const Point2D& corner) {
    setFrameFromCenter(center.getX(), center.getY(), corner.getX(), corner.getY());
}

void RectangularShape::setFrameFromDiagonal(double x1, double y1, double x2, double y2) {
    // Ordering each axis on its own accepts either diagonal and keeps the size from going
    // negative: (5, 1) and (2, 4) give a 3 x 3 frame at (2, 1).
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    setFrame(x1, y1, x2 - x1, y2 - y1);
}

void RectangularShape::setFrameFromDiagonal(const Point2D& p1, const Point2D& p2) {
    setFrameFromDiagonal(p1.getX(), p1.getY(), p2.getX(), p2.getY());
}

}  // namespace kq::geom
