#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geom/RectangularShape.h"

namespace kq::geom {

// A rectangle x, y, width, height; containment is half-open (left and top edges inside).
class Rectangle2D : public RectangularShape {
public:
    class Float;
    class Double;

    // Outcode bits: where a point lies against the rectangle.
    static constexpr int32_t OUT_LEFT = 1;
    static constexpr int32_t OUT_TOP = 2;
    static constexpr int32_t OUT_RIGHT = 4;
    static constexpr int32_t OUT_BOTTOM = 8;

    // The common part of two rectangles into `dest`; for a pair that neither overlaps nor
    // touches, `dest` gets a negative width or height and so is empty.
    static void intersect(const Rectangle2D& src1, const Rectangle2D& src2, Rectangle2D& dest);
    // The smallest rectangle holding both (no emptiness test) into `dest`.
    static void union_(const Rectangle2D& src1, const Rectangle2D& src2, Rectangle2D& dest);

    using RectangularShape::contains;
    using RectangularShape::intersects;
    using RectangularShape::setFrame;

    // Grow to take in a point or rectangle; no emptiness test.
    virtual void add(double x, double y);
    virtual void add(const Point2D& p);
    virtual void add(const Rectangle2D& r);
    virtual std::unique_ptr<Rectangle2D> createIntersection(const Rectangle2D& r) const = 0;
    virtual std::unique_ptr<Rectangle2D> createUnion(const Rectangle2D& r) const = 0;
    virtual bool intersectsLine(double x1, double y1, double x2, double y2) const;
    virtual int32_t outcode(double x, double y) const = 0;
    virtual int32_t outcode(const Point2D& p) const;
    virtual void setRect(double x, double y, double w, double h) = 0;
    virtual void setRect(const Rectangle2D& r);

    // Equal to any rectangle with the same four values read as doubles.
    bool equals(const core::Object& other) const override;
    // From the 64-bit patterns of the four doubles (one pattern for every not-a-number).
    int32_t hashCode() const override;
    void setFrame(double x, double y, double w, double h) override;
    bool contains(double x, double y) const override;
    bool contains(double x, double y, double w, double h) const override;
    bool intersects(double x, double y, double w, double h) const override;

protected:
    Rectangle2D() = default;
    Rectangle2D(const Rectangle2D&) = default;
    Rectangle2D& operator=(const Rectangle2D&) = default;
};

// A rectangle of four floats.
class Rectangle2D::Float : public Rectangle2D {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Float() = default;
    Float(float px, float py, float w, float h);

    using Rectangle2D::outcode;
    using Rectangle2D::setRect;
    virtual void setRect(float px, float py, float w, float h);

    double getX() const override { return x; }
    double getY() const override { return y; }
    double getWidth() const override { return width; }
    double getHeight() const override { return height; }
    // Width or height <= 0; a not-a-number size is not empty.
    bool isEmpty() const override;
    std::unique_ptr<Rectangle2D> getBounds2D() const override;
    // A Float when `r` is a Float, else a Double.
    std::unique_ptr<Rectangle2D> createIntersection(const Rectangle2D& r) const override;
    std::unique_ptr<Rectangle2D> createUnion(const Rectangle2D& r) const override;
    // The far edges are float sums.
    int32_t outcode(double px, double py) const override;
    void setRect(double px, double py, double w, double h) override;
    // The full type name, then "[x=1.0,y=2.0,w=3.0,h=4.0]".
    std::string toString() const override;
};

// A rectangle of four doubles.
class Rectangle2D::Double : public Rectangle2D {
public:
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Double() = default;
    Double(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    using Rectangle2D::outcode;
    using Rectangle2D::setRect;
    double getX() const override { return x; }
    double getY() const override { return y; }
    double getWidth() const override { return width; }
    double getHeight() const override { return height; }
    bool isEmpty() const override;
    std::unique_ptr<Rectangle2D> getBounds2D() const override;
    std::unique_ptr<Rectangle2D> createIntersection(const Rectangle2D& r) const override;
    std::unique_ptr<Rectangle2D> createUnion(const Rectangle2D& r) const override;
    int32_t outcode(double px, double py) const override;
    void setRect(double px, double py, double w, double h) override;
    std::string toString() const override;
};

}  // namespace kq::geom
