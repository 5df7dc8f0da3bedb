/*
 * Stores integer vertices and answers hit and overlap questions about the area they enclose. The
 * vertex fields are public, so each operation that reads vertices first asks `count` how many are
 * usable and looks no further. Point tests reject by bounds, then count edge crossings. Rectangle
 * tests first ask `edgeCutsInterior` about every edge and fall back on the point test at the
 * rectangle's centre when none cuts through.
 */
#include "engine/geom/Polygon.h"

#include <algorithm>
#include <string>

#include "engine/core/Exception.h"
#include "engine/geom/AffineTransform.h"
#include "engine/util/Numbers.h"

namespace kq::geom {

Polygon::Polygon(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int32_t n) {
    // Checked before any copying, since stepping an iterator past the end of either list would be
    // undefined behaviour.
    if (n < 0 || static_cast<std::size_t>(n) > xs.size() ||
        static_cast<std::size_t>(n) > ys.size()) {
        throw core::IndexOutOfBoundsException("Polygon of " + std::to_string(n) +
                                              " points from lists of " +
                                              std::to_string(xs.size()) + " and " +
                                              std::to_string(ys.size()));
    }
    npoints = n;
    xpoints.assign(xs.begin(), xs.begin() + n);
    ypoints.assign(ys.begin(), ys.begin() + n);
}

// The smallest of `npoints` and the two vector lengths, never negative. With `npoints` 5, four x
// values and three y values it gives 3.
int32_t Polygon::count() const {
    const std::size_t held = std::min(xpoints.size(), ypoints.size());
    if (npoints <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(npoints) < held ? npoints : static_cast<int32_t>(held);
}

// Both vectors are cut to the usable count first, so the new x and y land at the same index. If
// `npoints` was lowered to 2 while five pairs were stored, the three leftovers are dropped and the
// new vertex gets index 2.
void Polygon::addPoint(int32_t x, int32_t y) {
    const int32_t n = count();
    xpoints.resize(static_cast<std::size_t>(n));
    ypoints.resize(static_cast<std::size_t>(n));
    xpoints.push_back(x);
    ypoints.push_back(y);
    npoints = n + 1;
}

void Polygon::reset() {
    npoints = 0;
    xpoints.clear();
    ypoints.clear();
}

void Polygon::translate(int32_t dx, int32_t dy) {
    const int32_t n = count();
    for (int32_t i = 0; i < n; ++i) {
        xpoints[i] = util::Numbers::wrapAdd(xpoints[i], dx);
        ypoints[i] = util::Numbers::wrapAdd(ypoints[i], dy);
    }
}

Polygon Polygon::transformed(const AffineTransform& t) const {
    Polygon result;
    const int32_t n = count();
    result.xpoints.reserve(static_cast<std::size_t>(n));
    result.ypoints.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Point2D::Double p = t.transform(xpoints[i], ypoints[i]);
        result.addPoint(util::Numbers::toInt(p.x), util::Numbers::toInt(p.y));
    }
    return result;
}

// The far edges run through the largest coordinates: (0,0), (4,0), (4,3) give x 0, y 0, width 4,
// height 3. The early return matters because an empty range has no minimum to dereference.
Rectangle Polygon::getBounds() const {
    const int32_t n = count();
    if (n == 0) {
        return Rectangle();
    }
    const auto [minX, maxX] = std::minmax_element(xpoints.begin(), xpoints.begin() + n);
    const auto [minY, maxY] = std::minmax_element(ypoints.begin(), ypoints.begin() + n);
    return Rectangle(*minX, *minY, util::Numbers::wrapSub(*maxX, *minX),
                     util::Numbers::wrapSub(*maxY, *minY));
}

std::unique_ptr<Rectangle2D> Polygon::getBounds2D() const {
    return std::make_unique<Rectangle>(getBounds());
}

// A double holds each 32-bit integer exactly, so the integer forms lose nothing by sharing the
// double test.
bool Polygon::contains(int32_t x, int32_t y) const {
    return contains(static_cast<double>(x), static_cast<double>(y));
}

bool Polygon::contains(const Point& p) const { return contains(p.x, p.y); }

bool Polygon::contains(double x, double y) const {
    const int32_t n = count();
    // A cheap way out before the edge loop. Points on the far edges of the bounds are refused here
    // just as the crossing test would refuse them.
    if (n <= 2 || !getBounds().Rectangle2D::contains(x, y)) {
        return false;
    }
    // Count the edges crossed by the ray from the point toward +x. Each edge holds its lower
    // end and not its upper one, so a ray through a vertex counts once; a crossing counts
    // only when the point lies strictly left of the edge.
    bool inside = false;
    // Starting from the last vertex makes the closing edge the first one tested.
    double x1 = xpoints[n - 1];
    double y1 = ypoints[n - 1];
    for (int32_t i = 0; i < n; ++i) {
        const double x2 = xpoints[i];
        const double y2 = ypoints[i];
        // A level edge cannot cross a level ray; skipping it also keeps `yb - ya` positive below.
        if (y1 != y2) {
            const bool up = y1 < y2;
            const double xa = up ? x1 : x2;
            const double ya = up ? y1 : y2;
            const double xb = up ? x2 : x1;
            const double yb = up ? y2 : y1;
            // Cross-multiplied instead of divided; the direction of the comparison holds because
            // `yb - ya` is positive. For the edge (4,0)-(0,4) and the point (1,1) it reads -12 <
            // -4, a crossing.
            if (y >= ya && y < yb && (x - xa) * (yb - ya) < (y - ya) * (xb - xa)) {
                inside = !inside;
            }
        }
        x1 = x2;
        y1 = y2;
    }
    return inside;
}

// Needs at least one vertex and i in 0..n-1; the modulo joins the last vertex to the first.
bool Polygon::edgeCutsInterior(int32_t i, double x, double y, double w, double h) const {
    const int32_t n = count();
    const double x1 = xpoints[i];
    const double y1 = ypoints[i];
    const double x2 = xpoints[(i + 1) % n];
    const double y2 = ypoints[(i + 1) % n];
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Clip the edge to the closed rectangle, then look at the middle of what is left: it is
    // in the open inside exactly when some part of the edge is.
    const double p[4] = {-dx, dx, -dy, dy};
    // A point at fraction t along the edge is within side k when p[k] * t <= q[k]; the sides run
    // left, right, top, bottom.
    const double q[4] = {x1 - x, x + w - x1, y1 - y, y + h - y1};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int k = 0; k < 4; ++k) {
        // The edge is parallel to this side: either wholly beyond it, or not limited by it.
        // Handling this apart also avoids a division by zero.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
        } else if (p[k] < 0.0) {
            // A negative p means the edge enters across this side, so the start moves up; a
            // positive one means it leaves, so the end moves down.
            t0 = std::max(t0, q[k] / p[k]);
        } else {
            t1 = std::min(t1, q[k] / p[k]);
        }
    }
    if (t0 > t1) {
        return false;
    }
    // For the edge (0,5)-(10,5) and the rectangle (2,2,4,6), the kept part is 0.2 to 0.6 and its
    // middle (4,5) is inside.
    const double tm = (t0 + t1) / 2.0;
    const double mx = x1 + dx * tm;
    const double my = y1 + dy * tm;
    // Strict comparisons, so an edge running along a side or touching a corner does not count as a
    // cut.
    return mx > x && mx < x + w && my > y && my < y + h;
}

bool Polygon::contains(double x, double y, double w, double h) const {
    const int32_t n = count();
    // Written as a negated `>` so that a not-a-number size is refused too.
    if (n <= 2 || !(w > 0.0) || !(h > 0.0)) {
        return false;
    }
    // With no edge through its inside, the rectangle lies wholly inside or wholly outside.
    for (int32_t i = 0; i < n; ++i) {
        if (edgeCutsInterior(i, x, y, w, h)) {
            return false;
        }
    }
    return contains(x + w / 2.0, y + h / 2.0);
}

bool Polygon::intersects(double x, double y, double w, double h) const {
    const int32_t n = count();
    if (n <= 2 || !(w > 0.0) || !(h > 0.0)) {
        return false;
    }
    // A polygon lying wholly within the rectangle is also found here, through its own edges.
    for (int32_t i = 0; i < n; ++i) {
        if (edgeCutsInterior(i, x, y, w, h)) {
            return true;
        }
    }
    // With no cut, the two overlap just when the polygon surrounds the rectangle, and the centre
    // settles that.
    return contains(x + w / 2.0, y + h / 2.0);
}

}  // namespace kq::geom
