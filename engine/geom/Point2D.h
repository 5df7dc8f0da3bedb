#pragma once

#include <string>

#include "engine/core/Object.h"

namespace kq::geom {

// A location read as two doubles. Points are moved, not set: every form stores what `move`
// gives it in its own precision (the integer point truncates toward zero).
class Point2D : public core::Object {
public:
    class Float;
    class Double;

    static double distance(double x1, double y1, double x2, double y2);
    static double distanceSq(double x1, double y1, double x2, double y2);

    virtual double distance(double px, double py) const;
    virtual double distance(const Point2D& p) const;
    virtual double distanceSq(double px, double py) const;
    virtual double distanceSq(const Point2D& p) const;
    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual void move(double x, double y) = 0;
    virtual void move(const Point2D& p);

    // Any two points at the same place are equal, whatever their precision; there is no value
    // hash (the identity hash of Object stays, which the visual objects built on points need).
    bool equals(const core::Object& other) const override;

protected:
    Point2D() = default;
    Point2D(const Point2D&) = default;
    Point2D& operator=(const Point2D&) = default;
};

// A point of two floats, for fractions and anchors.
class Point2D::Float : public Point2D {
public:
    float x = 0.0f;
    float y = 0.0f;

    Float() = default;
    Float(float px, float py) : x(px), y(py) {}

    using Point2D::move;
    virtual void move(float px, float py);
    virtual Float translated(float dx, float dy) const;
    virtual Float translated(const Float& p) const;

    double getX() const override { return x; }
    double getY() const override { return y; }
    void move(double px, double py) override;
    // "Point2D.Float[1.5, -2.0]"
    std::string toString() const override;
};

// A point of two doubles.
class Point2D::Double : public Point2D {
public:
    double x = 0.0;
    double y = 0.0;

    Double() = default;
    Double(double px, double py) : x(px), y(py) {}

    using Point2D::move;
    double getX() const override { return x; }
    double getY() const override { return y; }
    void move(double px, double py) override;
    // "Point2D.Double[1.5, -2.0]"
    std::string toString() const override;
};

}  // namespace kq::geom
