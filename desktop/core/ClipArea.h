#pragma once

#include <cairo.h>

#include <vector>

namespace kq::desktop::core {

// A clip in device pixels: the intersection of polygons (rectangles are polygons too),
// filled by the even-odd rule. Kept in device space so that a saved clip comes back exactly,
// whatever the transform did in between. Intersecting with a convex part is folded into one
// outline at once (the usual case: rectangles, and a polygon cut by the screen rectangle);
// two concave parts stay separate parts, all applied to cairo.
class ClipArea {
public:
    struct Point {
        double x;
        double y;
        bool operator==(const Point&) const = default;
    };
    using Outline = std::vector<Point>;

    // The whole of one outline (an outline of fewer than 3 points is empty).
    explicit ClipArea(Outline outline);

    // The outline of a rectangle; empty when the width or height is negative.
    static Outline rectangle(double x, double y, double w, double h);

    void intersect(Outline outline);
    // Whether no area is left.
    bool isEmpty() const;
    // The intersection as one outline: exact unless two parts are concave, where the first
    // is cut to the others' convex hulls.
    Outline outline() const;
    const std::vector<Outline>& parts() const { return parts_; }

    // Replaces cairo's clip by this one (hard edged, device space); the user matrix is kept.
    void apply(cairo_t* cr) const;

    static bool isConvex(const Outline& outline);
    static double area(const Outline& outline);
    // The part of `subject` inside the convex outline `clip` (Sutherland-Hodgman).
    static Outline clipTo(const Outline& subject, const Outline& clip);
    static Outline convexHull(Outline points);

private:
    std::vector<Outline> parts_;
};

}  // namespace kq::desktop::core
