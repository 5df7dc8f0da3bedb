/*
 * Checks the integer point together with the float and double points it has to work with. The
 * cases cover the two ways an integer coordinate can leave its range: integer translation wraps,
 * while a move from doubles truncates and saturates. The rest covers equality between precisions,
 * the printed text and distances.
 */
#include "engine/geom/Point.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/geom/Dimension.h"
#include "engine/geom/Point2D.h"

namespace kq::test {
// Adds no toString of its own, yet the text test expects this type's qualified name in the output,
// so the name has to come from the dynamic type. Renaming or moving it means changing that
// expected string.
struct DerivedPoint : geom::Point {
    using Point::Point;
};
}  // namespace kq::test

namespace {

using kq::geom::Point;
using kq::geom::Point2D;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Point, TranslatedIsANewPointAndLeavesTheSourceAlone) {
    const Point p(3, 4);
    const Point q = p.translated(1, 1);
    EXPECT_EQ(q.x, 4);
    EXPECT_EQ(q.y, 5);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    const Point r = p.translated(Point(-3, 6));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 10);

    const Point2D::Float f(1.5f, 2.0f);
    const Point2D::Float g = f.translated(0.25f, -1.0f);
    EXPECT_FLOAT_EQ(g.x, 1.75f);
    EXPECT_FLOAT_EQ(g.y, 1.0f);
    EXPECT_FLOAT_EQ(f.x, 1.5f);
}

// One step past either end comes out at the other: kMax + 1 gives kMin and kMin - 1 gives kMax.
TEST(Point, TranslateWrapsIn32Bits) {
    Point p(kMax, kMin);
    p.translate(1, -1);
    EXPECT_EQ(p.x, kMin);
    EXPECT_EQ(p.y, kMax);
}

struct MoveCase {
    double x, y;
    int32_t ex, ey;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.x << "," << c.y; }
};

class PointMoveDouble : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PointMoveDouble, TruncatesTowardZeroAndSaturates) {
    const MoveCase c = GetParam();
    // Starting from 7, a value no case expects, shows up a coordinate that move leaves unwritten.
    Point p(7, 7);
    p.move(c.x, c.y);
    EXPECT_EQ(p.x, c.ex);
    EXPECT_EQ(p.y, c.ey);
}

// NaN goes to 0, and values beyond the range stop at the nearest limit. -2147483648.9 needs no
// clamping, since dropping its fraction already gives kMin.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointMoveDouble,
    ::testing::Values(MoveCase{-2.7, 2.7, -2, 2}, MoveCase{0.999, -0.999, 0, 0},
                      MoveCase{std::nan(""), 1e20, 0, kMax}, MoveCase{-1e20, 3.0, kMin, 3},
                      MoveCase{std::numeric_limits<double>::infinity(), -2147483648.9, kMax,
                               kMin}));

TEST(Point, MoveFromAnotherPointGoesThroughTheDoubleForm) {
    Point p;
    p.move(Point2D::Double(-2.5, 9.9));
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, 9);

    Point2D::Float f;
    f.move(Point(3, -4));
    EXPECT_EQ(f.x, 3.0f);
    EXPECT_EQ(f.y, -4.0f);
}

TEST(Point, EqualityAcrossPrecisions) {
    const Point p(1, 2);
    const Point2D::Float f(1.0f, 2.0f);
    const Point2D::Double d(1.0, 2.0);
    EXPECT_TRUE(p.equals(f));
    EXPECT_TRUE(f.equals(p));
    EXPECT_TRUE(d.equals(p));
    EXPECT_TRUE(p.equals(Point(1, 2)));
    EXPECT_FALSE(p.equals(Point(2, 1)));
    // 0.1f widened to double is not the double nearest 0.1, so these differ, whereas 1 and 2 are
    // exact in both precisions.
    EXPECT_FALSE(Point2D::Float(0.1f, 0.0f).equals(Point2D::Double(0.1, 0.0)));
    EXPECT_FALSE(p.equals(kq::geom::Dimension(1, 2)));
}

TEST(Point, Texts) {
    EXPECT_EQ(Point(1, -2).toString(), "kq::geom::Point[x=1,y=-2]");
    EXPECT_EQ(kq::test::DerivedPoint(5, 6).toString(), "kq::test::DerivedPoint[x=5,y=6]");
    EXPECT_EQ(Point2D::Float(1.5f, -2.0f).toString(), "Point2D.Float[1.5, -2.0]");
    EXPECT_EQ(Point2D::Double(1.5, -2).toString(), "Point2D.Double[1.5, -2.0]");
    EXPECT_EQ(Point2D::Double().toString(), "Point2D.Double[0.0, 0.0]");
    // 0.1f prints as the short decimal, without the digits that widening to double would expose,
    // and 1e7 switches to exponent form.
    EXPECT_EQ(Point2D::Float(0.1f, 1e7f).toString(), "Point2D.Float[0.1, 1.0E7]");
}

TEST(Point, Distances) {
    const Point p(1, 1);
    // The offsets are 3 and 4, so the distance is 5 and its square 25.
    EXPECT_DOUBLE_EQ(p.distance(Point2D::Float(4.0f, 5.0f)), 5.0);
    EXPECT_DOUBLE_EQ(p.distanceSq(4, 5), 25.0);
    EXPECT_DOUBLE_EQ(Point2D::distance(0, 0, -3, 4), 5.0);
    EXPECT_DOUBLE_EQ(Point2D::distanceSq(1, 2, 1, 2), 0.0);
}

}  // namespace
