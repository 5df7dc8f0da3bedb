/*
 * Keeps a clip region as the intersection of one or more polygons and applies it to a cairo
 * context. An added outline is tidied, then cut against the stored parts if one side is convex;
 * otherwise it is stored as a further part, and apply intersects the parts by clipping to each in
 * turn. The outline method flattens the parts into one polygon using convex hulls, so it can cover
 * more than apply lets through. The methods keep at least one entry in parts_, and a single empty
 * outline means an empty region.
 */
#include "desktop/core/ClipArea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kq::desktop::core {

namespace {

// Twice the signed area of triangle o, a, b; the sign tells the side of line o-a on which b lies,
// and zero means collinear. For (0,0), (1,0), (0,1) it is 1.
double cross(const ClipArea::Point& o, const ClipArea::Point& a, const ClipArea::Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops repeated points, so that degenerate input does not upset the convexity test.
ClipArea::Outline tidy(ClipArea::Outline in) {
    ClipArea::Outline out;
    out.reserve(in.size());
    for (const auto& p : in) {
        // One NaN or infinite coordinate empties the whole outline, as it would spoil every later
        // cross product.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return {};
        }
        if (out.empty() || !(out.back() == p)) {
            out.push_back(p);
        }
    }
    // Edges wrap from last point to first, so an explicit closing point would add a zero-length
    // edge.
    while (out.size() > 1 && out.front() == out.back()) {
        out.pop_back();
    }
    if (out.size() < 3) {
        out.clear();
    }
    return out;
}

}  // namespace

ClipArea::ClipArea(Outline outline) { parts_.push_back(tidy(std::move(outline))); }

ClipArea::Outline ClipArea::rectangle(double x, double y, double w, double h) {
    if (w < 0 || h < 0) {
        return {};
    }
    // A zero width or height passes here, but tidy then merges the coinciding corners, leaves two
    // points and empties the outline.
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

void ClipArea::intersect(Outline outline) {
    outline = tidy(std::move(outline));
    // Once empty, the region stays empty whatever is added later.
    if (isEmpty() || outline.empty()) {
        parts_.assign(1, Outline{});
        return;
    }
    if (isConvex(outline)) {
        for (auto& part : parts_) {
            part = tidy(clipTo(part, outline));
        }
    } else if (parts_.size() == 1 && isConvex(parts_.front())) {
        // The clipper needs only its second argument convex, so the roles swap: the new outline is
        // cut by the stored part.
        parts_.front() = tidy(clipTo(outline, parts_.front()));
    } else {
        parts_.push_back(std::move(outline));
    }
    if (std::any_of(parts_.begin(), parts_.end(), [](const Outline& p) { return p.empty(); })) {
        parts_.assign(1, Outline{});
    }
}

// The area is signed by winding, hence the abs; slivers below 1e-9 count as empty too.
bool ClipArea::isEmpty() const { return std::abs(area(outline())) < 1e-9; }

ClipArea::Outline ClipArea::outline() const {
    Outline result = parts_.front();
    for (std::size_t i = 1; i < parts_.size() && !result.empty(); ++i) {
        // The hull fills the notches of a non-convex part, so the result may be too large but
        // loses nothing of the true region.
        result = tidy(clipTo(result, convexHull(parts_[i])));
    }
    return result;
}

void ClipArea::apply(cairo_t* cr) const {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    // Replaces the context's former clip and, below, its current path; matrix, antialiasing and
    // fill rule are restored at the end. The points are used under the identity matrix, so they
    // are device coordinates.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    for (const auto& part : parts_) {
        if (part.empty()) {
            // A zero-size rectangle clips everything away.
            cairo_rectangle(cr, 0, 0, 0, 0);
        } else {
            cairo_move_to(cr, part.front().x, part.front().y);
            for (std::size_t i = 1; i < part.size(); ++i) {
                cairo_line_to(cr, part[i].x, part[i].y);
            }
            cairo_close_path(cr);
        }
        // Narrows the clip by this part and clears the path for the next one.
        cairo_clip(cr);
    }
    cairo_set_fill_rule(cr, rule);
    cairo_set_antialias(cr, antialias);
    cairo_set_matrix(cr, &user);
}

bool ClipArea::isConvex(const Outline& outline) {
    const std::size_t n = outline.size();
    if (n < 4) {
        return true;
    }
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double c = cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
        const int s = c > 1e-12 ? 1 : (c < -1e-12 ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) {
                return false;
            }
            sign = s;
        }
    }
    // A convex outline turns once; a star with all turns one way winds more than once.
    double turned = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        const Point& c = outline[(i + 2) % n];
        const double a1 = std::atan2(b.y - a.y, b.x - a.x);
        const double a2 = std::atan2(c.y - b.y, c.x - b.x);
        double d = a2 - a1;
        while (d > std::numbers::pi) d -= 2 * std::numbers::pi;
        while (d < -std::numbers::pi) d += 2 * std::numbers::pi;
        turned += d;
    }
    // A five-pointed star turns 144 degrees the same way at each of 5 points, 720 in all, so it
    // fails here despite equal signs. Outlines with all points on one line pass through sign == 0.
    return std::abs(std::abs(turned) - 2 * std::numbers::pi) < 1e-6 || sign == 0;
}

double ClipArea::area(const Outline& outline) {
    double sum = 0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

ClipArea::Outline ClipArea::clipTo(const Outline& subject, const Outline& clip) {
    if (subject.size() < 3 || clip.size() < 3) {
        return {};
    }
    // Makes the inside test work for either winding of the clip polygon.
    const double orientation = area(clip) >= 0 ? 1.0 : -1.0;
    Outline output = subject;
    const std::size_t n = clip.size();
    for (std::size_t e = 0; e < n && !output.empty(); ++e) {
        const Point& a = clip[e];
        const Point& b = clip[(e + 1) % n];
        if (a == b) {
            continue;
        }
        const auto inside = [&](const Point& p) { return cross(a, b, p) * orientation >= 0; };
        const auto cut = [&](const Point& p, const Point& q) {
            const double dp = cross(a, b, p);
            const double dq = cross(a, b, q);
            // Called only when p and q lie on different sides, so the divisor is not zero. With
            // edge (0,0)-(10,0), p (5,-2) and q (5,6), dp is -20 and dq 60, so t is 0.25 and the
            // cut (5,0).
            const double t = dp / (dp - dq);
            return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        Outline input = std::move(output);
        output.clear();
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Point& cur = input[i];
            const Point& prev = input[(i + input.size() - 1) % input.size()];
            const bool curIn = inside(cur);
            const bool prevIn = inside(prev);
            if (curIn) {
                if (!prevIn) {
                    output.push_back(cut(prev, cur));
                }
                output.push_back(cur);
            } else if (prevIn) {
                output.push_back(cut(prev, cur));
            }
        }
    }
    return output;
}

// Builds one chain left to right over the sorted points, then the other right to left, popping
// points that do not turn strictly left; collinear points drop out.
ClipArea::Outline ClipArea::convexHull(Outline points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) {
                  return a.x < b.x || (a.x == b.x && a.y < b.y);
              });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return points;
    }
    Outline hull(2 * points.size());
    std::size_t k = 0;
    for (const auto& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The bound t keeps the second chain from popping points of the first.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second chain ends on the starting point again, so that duplicate is cut off.
    hull.resize(k - 1);
    return hull;
}

}  // namespace kq::desktop::core
