#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geom/Dimension.h"
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle2D.h"

namespace kq::geom {

// The integer rectangle of layout, hit tests and dirty regions. Sums wrap in 32 bits.
// Unlike the double forms, `add`, `union_` and `intersects` do not test for emptiness: the
// corner of an empty rectangle counts like any other.
class Rectangle : public Rectangle2D {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Rectangle() = default;
    Rectangle(int32_t px, int32_t py, int32_t w, int32_t h) : x(px), y(py), width(w), height(h) {}
    Rectangle(int32_t w, int32_t h) : width(w), height(h) {}
    explicit Rectangle(const Dimension& d) : width(d.width), height(d.height) {}
    explicit Rectangle(const Point& p) : x(p.x), y(p.y) {}
    Rectangle(const Point& p, const Dimension& d)
        : x(p.x), y(p.y), width(d.width), height(d.height) {}

    using Rectangle2D::add;
    using Rectangle2D::contains;
    using Rectangle2D::intersects;
    using Rectangle2D::outcode;
    using Rectangle2D::setRect;

    virtual void add(int32_t px, int32_t py);
    virtual void add(const Point& p);
    virtual void add(const Rectangle& r);
    // Half-open: the left and top edges are inside; nothing is inside an empty rectangle.
    virtual bool contains(int32_t px, int32_t py) const;
    // False when either rectangle is empty.
    virtual bool contains(int32_t px, int32_t py, int32_t w, int32_t h) const;
    virtual bool contains(const Point& p) const;
    virtual bool contains(const Rectangle& r) const;
    virtual Point getLocation() const;
    virtual Dimension getSize() const;
    virtual void grow(int32_t h, int32_t v);
    virtual bool inside(int32_t px, int32_t py) const;
    // (0, 0, 0, 0) when the two are apart; touching rectangles give the shared edge.
    virtual Rectangle intersection(const Rectangle& r) const;
    virtual bool intersects(const Rectangle& r) const;
    virtual void move(int32_t px, int32_t py);
    virtual void reshape(int32_t px, int32_t py, int32_t w, int32_t h);
    virtual void resize(int32_t w, int32_t h);
    virtual void setBounds(int32_t px, int32_t py, int32_t w, int32_t h);
    virtual void setBounds(const Rectangle& r);
    virtual void setLocation(int32_t px, int32_t py);
    virtual void setLocation(const Point& p);
    virtual void setSize(int32_t w, int32_t h);
    virtual void setSize(const Dimension& d);
    virtual void translate(int32_t dx, int32_t dy);
    virtual Rectangle union_(const Rectangle& r) const;

    // Four integers against another Rectangle, else the double comparison.
    bool equals(const core::Object& other) const override;
    // "Rect[x=1,y=2,width=3,height=4]"
    std::string toString() const override;
    Rectangle getBounds() const override;
    std::unique_ptr<Rectangle2D> getBounds2D() const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
    double getWidth() const override { return width; }
    double getHeight() const override { return height; }
    bool isEmpty() const override;
    std::unique_ptr<Rectangle2D> createIntersection(const Rectangle2D& r) const override;
    std::unique_ptr<Rectangle2D> createUnion(const Rectangle2D& r) const override;
    int32_t outcode(double px, double py) const override;
    // The smallest integer rectangle that covers the given one.
    void setRect(double px, double py, double w, double h) override;
};

}  // namespace kq::geom
