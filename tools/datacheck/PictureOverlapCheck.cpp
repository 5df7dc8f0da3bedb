#include "tools/datacheck/PictureOverlapCheck.h"

#include <algorithm>
#include <cmath>

namespace datacheck {

namespace {

constexpr float kHalfW = 24.0f, kHalfH = 12.0f;

PictureOverlapCheck::Point cellPx(float c, float r, float z) { return {kHalfW * (c - r), -kHalfH * (c + r) - z}; }

float cross(const PictureOverlapCheck::Point& o, const PictureOverlapCheck::Point& a, const PictureOverlapCheck::Point& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

}  // namespace

float PictureOverlapCheck::heightOf(int32_t anchorY, int32_t w, int32_t h) {
    return static_cast<float>(anchorY) - kHalfH * static_cast<float>(w + h) + kHalfH - static_cast<float>(kPad);
}

std::vector<PictureOverlapCheck::Point> PictureOverlapCheck::outline(const Piece& p) {
    const float c0 = static_cast<float>(p.column) - 0.5f, r0 = static_cast<float>(p.row) - 0.5f;
    const float c1 = c0 + static_cast<float>(p.w), r1 = r0 + static_cast<float>(p.h);
    std::vector<Point> pts;
    for (const float z : {0.0f, std::max(0.0f, p.height)}) {
        for (const auto& [c, r] : {std::pair{c0, r0}, {c1, r0}, {c1, r1}, {c0, r1}}) pts.push_back(cellPx(c, r, z));
    }
    // The convex hull (monotone chain).
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    std::vector<Point> hull(2 * pts.size());
    std::size_t k = 0;
    for (const auto& q : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], q) <= 0) --k;
        hull[k++] = q;
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

float PictureOverlapCheck::area(const std::vector<Point>& poly) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return std::fabs(twice) / 2.0f;
}

std::vector<PictureOverlapCheck::Point> PictureOverlapCheck::common(const std::vector<Point>& a, const std::vector<Point>& b) {
    std::vector<Point> out = a;
    for (std::size_t i = 0; i < b.size() && !out.empty(); ++i) {
        const Point e0 = b[i], e1 = b[(i + 1) % b.size()];
        const auto inside = [&](const Point& p) { return cross(e0, e1, p) >= 0; };
        const auto cut = [&](const Point& p, const Point& q) {
            const float dx = e1.first - e0.first, dy = e1.second - e0.second;
            const float den = dx * (q.second - p.second) - dy * (q.first - p.first);
            const float t = den != 0.0f ? (dx * (e0.second - p.second) - dy * (e0.first - p.first)) / den : 0.0f;
            return Point{p.first + t * (q.first - p.first), p.second + t * (q.second - p.second)};
        };
        const std::vector<Point> src = out;
        out.clear();
        for (std::size_t j = 0; j < src.size(); ++j) {
            const Point& p = src[j];
            const Point& q = src[(j + 1) % src.size()];
            if (inside(q)) {
                if (!inside(p)) out.push_back(cut(p, q));
                out.push_back(q);
            } else if (inside(p)) {
                out.push_back(cut(p, q));
            }
        }
    }
    return out;
}

std::vector<std::string> PictureOverlapCheck::problems(const std::vector<Piece>& pieces,
                                                       const std::vector<std::pair<std::string, std::string>>& together) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const auto& a = pieces[i];
            const auto& b = pieces[j];
            const bool set = std::any_of(together.begin(), together.end(), [&](const auto& t) {
                return (t.first == a.name && t.second == b.name) || (t.first == b.name && t.second == a.name);
            });
            if (set) continue;
            const auto oa = outline(a), ob = outline(b);
            const auto both = common(oa, ob);
            if (both.size() >= 3 && area(both) > kCover * std::min(area(oa), area(ob))) {
                out.push_back("the pictures of " + a.name + " and " + b.name + " overlap");
            }
        }
    }
    return out;
}

}  // namespace datacheck
