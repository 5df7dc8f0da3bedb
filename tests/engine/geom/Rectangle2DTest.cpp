/*
 * Tests the floating-point rectangles, in float and double form, along with the frame operations
 * they share with the integer one. Much of it concerns where the precisions part ways: edges
 * rounded to float, the type chosen for a created result, and NaN or signed zero passing through
 * unions. Results are mostly read back through expectFrame, and the bounds and line tests take
 * their cases from tables.
 */
#include "engine/geom/Rectangle2D.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/geom/Dimension.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"

namespace {

using kq::geom::Rectangle;
using kq::geom::Rectangle2D;
using D = Rectangle2D::Double;
using F = Rectangle2D::Float;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares exactly, without tolerance, so the inputs need results that are exact in binary. NaN
// would fail here even against NaN, and -0.0 passes as 0.0, so those cases are checked separately
// with isnan and signbit.
void expectFrame(const Rectangle2D& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.getX(), x);
    EXPECT_EQ(r.getY(), y);
    EXPECT_EQ(r.getWidth(), w);
    EXPECT_EQ(r.getHeight(), h);
}

struct BoundsCase {
    double x, y, w, h;
    int32_t bx, by, bw, bh;
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.x << "," << c.y << "," << c.w << "," << c.h; }
};

class RectangularShapeBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RectangularShapeBounds, CoveringIntegerRectangle) {
    const BoundsCase c = GetParam();
    const Rectangle b = D(c.x, c.y, c.w, c.h).getBounds();
    EXPECT_TRUE(b.equals(Rectangle(c.bx, c.by, c.bw, c.bh))) << b.toString();
}

// The near edges round down and the far edges round up: 0.5 to 1.5 is covered by 0 to 2, and y
// from -1.5 to -1.25 by -2 to -1, height 1. A negative size gives the all-zero rectangle, but a
// zero size keeps its position.
INSTANTIATE_TEST_SUITE_P(Cases, RectangularShapeBounds,
                         ::testing::Values(BoundsCase{0.5, 0.5, 1.0, 1.0, 0, 0, 2, 2},
                                           BoundsCase{0.5, 0.5, -1.0, 1.0, 0, 0, 0, 0},
                                           BoundsCase{3.0, 4.0, 1.0, -0.5, 0, 0, 0, 0},
                                           BoundsCase{2.0, 3.0, 0.0, 0.0, 2, 3, 0, 0},
                                           BoundsCase{-0.5, -1.5, 1.0, 0.25, -1, -2, 2, 1}));

TEST(RectangularShape, FrameSetters) {
    D r;
    // The corners may come in either order; the smaller coordinates become the origin.
    r.setFrameFromDiagonal(10, 10, 0, 0);
    expectFrame(r, 0, 0, 10, 10);
    r.setFrameFromDiagonal(kq::geom::Point2D::Double(-1, 5), kq::geom::Point(3, 2));
    expectFrame(r, -1, 2, 4, 3);
    // The first pair is the center, the second a corner. The half sizes are |8 - 5| = 3 and |1 -
    // 5| = 4, so the frame starts at (2, 1) and measures 6 x 8.
    r.setFrameFromCenter(5, 5, 8, 1);
    expectFrame(r, 2, 1, 6, 8);
    r.setFrame(kq::geom::Point2D::Float(1.5f, 2.5f), kq::geom::Dimension(3, 4));
    expectFrame(r, 1.5, 2.5, 3, 4);
    r.setFrame(Rectangle(7, 8, 9, 10));
    expectFrame(r, 7, 8, 9, 10);
    auto frame = F(1, 2, 3, 4).getFrame();
    // A float rectangle still hands out its frame in double form.
    ASSERT_NE(dynamic_cast<D*>(frame.get()), nullptr);
    expectFrame(*frame, 1, 2, 3, 4);
}

// The right edge is excluded, and an empty rectangle on either side makes contains false. Meeting
// at x = 10 is not an intersection.
TEST(Rectangle2D, ContainsAndIntersectsOfTheDoubleForms) {
    const D r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(9.99, 0));
    EXPECT_FALSE(r.contains(10.0, 0));
    EXPECT_TRUE(r.contains(kq::geom::Point2D::Float(0, 9.5f)));
    EXPECT_TRUE(r.contains(0, 0, 10, 10));
    EXPECT_FALSE(r.contains(2, 2, 0, 3));
    EXPECT_FALSE(D(0, 0, 0, 10).contains(0, 0, 0.5, 0.5));
    EXPECT_TRUE(r.intersects(9.5, 9.5, 5, 5));
    EXPECT_FALSE(r.intersects(10, 0, 5, 5));
    EXPECT_FALSE(r.intersects(5, 5, 0, 0));
    EXPECT_TRUE(r.intersects(F(-1, -1, 2, 2)));
}

// A comparison with NaN is false, so a size of NaN does not count as zero or less. Writing the
// test as "not greater than zero" would turn these two results around.
TEST(Rectangle2D, EmptinessAndNotANumber) {
    EXPECT_TRUE(F(0, 0, 0, 1).isEmpty());
    EXPECT_TRUE(D(0, 0, 1, -1).isEmpty());
    EXPECT_FALSE(D(0, 0, kNaN, 1).isEmpty());
    EXPECT_FALSE(F(0, 0, 1, std::numeric_limits<float>::quiet_NaN()).isEmpty());
}

TEST(Rectangle2D, FloatFormNarrowsAndComparesAgainstFloatEdges) {
    F f;
    f.setRect(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(f.x, 0.1f);
    EXPECT_EQ(f.height, 0.4f);
    // 1 + 2^-24 rounds to 1 in floats, so the right edge of the float form is x itself.
    const float tiny = std::ldexp(1.0f, -24);
    const double justRight = 1.0 + std::ldexp(1.0, -24);
    // The point lies 2^-24 beyond the rounded edge at 1 and is outside on the right. In double
    // form the same sum is exact, the point sits on the edge, and the edge still counts as inside.
    EXPECT_EQ(F(1.0f, 0.0f, tiny, 1.0f).outcode(justRight, 0.5), Rectangle2D::OUT_RIGHT);
    EXPECT_EQ(D(1.0, 0.0, tiny, 1.0).outcode(justRight, 0.5), 0);
}

TEST(Rectangle2D, OutcodeOfAPointObject) {
    EXPECT_EQ(D(0, 0, 10, 10).outcode(kq::geom::Point(-1, -1)), 3);
    // A width of zero sets both horizontal bits whatever x is, even though 3 lies to the right.
    EXPECT_EQ(F(0, 0, 0, 10).outcode(kq::geom::Point(3, 3)),
              Rectangle2D::OUT_LEFT | Rectangle2D::OUT_RIGHT);
}

// The empty start counts as the point (0, 0), so adding (10, -5) spans both. The empty rectangle
// at (20, 20) then stretches the frame to x 0..20 and y -5..20, height 25.
TEST(Rectangle2D, AddTakesInPointsAndRectanglesWithoutEmptinessTest) {
    D r(0, 0, 0, 0);
    r.add(kq::geom::Point2D::Double(10, -5));
    expectFrame(r, 0, -5, 10, 5);
    r.add(D(20, 20, 0, 0));
    expectFrame(r, 0, -5, 20, 25);
    F f(0, 0, 1, 1);
    f.add(0.5, 0.5);
    expectFrame(f, 0, 0, 1, 1);
}

TEST(Rectangle2D, StaticUnionAndIntersect) {
    D dest;
    Rectangle2D::union_(D(0, 0, 1, 1), F(5, 5, 1, 2), dest);
    expectFrame(dest, 0, 0, 6, 7);
    Rectangle2D::intersect(D(0, 0, 4, 4), Rectangle(2, 1, 4, 4), dest);
    expectFrame(dest, 2, 1, 2, 3);
    // Touching: a zero-width common edge.
    Rectangle2D::intersect(D(0, 0, 4, 4), D(4, 0, 4, 4), dest);
    expectFrame(dest, 4, 0, 0, 4);
    // Apart: an empty rectangle.
    Rectangle2D::intersect(D(0, 0, 1, 1), D(5, 5, 1, 1), dest);
    // For separated inputs just the emptiness is promised here, not particular coordinates.
    EXPECT_TRUE(dest.isEmpty());
}

// -0.0 and 0.0 compare equal and comparisons with NaN are false, so a minimum built on a bare <
// would return whichever argument its order favors. Both orders must give -0.0, and NaN must win
// from either side.
TEST(Rectangle2D, MinAndMaxOfUnionDoNotDependOnOrder) {
    D dest;
    Rectangle2D::union_(D(-0.0, 0, 1, 1), D(0.0, 0, 1, 1), dest);
    EXPECT_TRUE(std::signbit(dest.x));
    Rectangle2D::union_(D(0.0, 0, 1, 1), D(-0.0, 0, 1, 1), dest);
    EXPECT_TRUE(std::signbit(dest.x));
    Rectangle2D::union_(D(0, 0, 1, 1), D(kNaN, 0, 1, 1), dest);
    EXPECT_TRUE(std::isnan(dest.x));
    Rectangle2D::union_(D(kNaN, 0, 1, 1), D(0, 0, 1, 1), dest);
    EXPECT_TRUE(std::isnan(dest.x));
}

// Float combined with float stays float; a double or integer rectangle on the other side makes the
// result double.
TEST(Rectangle2D, CreatedFormsFollowTheArguments) {
    const F f(0, 0, 2, 2);
    EXPECT_NE(dynamic_cast<F*>(f.createUnion(F(1, 1, 2, 2)).get()), nullptr);
    EXPECT_NE(dynamic_cast<D*>(f.createUnion(D(1, 1, 2, 2)).get()), nullptr);
    EXPECT_NE(dynamic_cast<D*>(f.createIntersection(Rectangle(1, 1, 2, 2)).get()), nullptr);
    EXPECT_NE(dynamic_cast<F*>(f.createIntersection(F(1, 1, 2, 2)).get()), nullptr);
    EXPECT_NE(dynamic_cast<D*>(D(0, 0, 1, 1).createUnion(F(1, 1, 2, 2)).get()), nullptr);
    auto i = f.createIntersection(F(1, 1, 2, 2));
    expectFrame(*i, 1, 1, 1, 1);
    auto b = f.getBounds2D();
    EXPECT_NE(dynamic_cast<F*>(b.get()), nullptr);
    EXPECT_TRUE(b->equals(f));
}

struct LineCase {
    double x1, y1, x2, y2;
    bool expected;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2; }
};

class Rectangle2DIntersectsLine : public ::testing::TestWithParam<LineCase> {};

// Swapping the ends of a segment must not change the answer, and the integer rectangle must agree
// with the double one.
TEST_P(Rectangle2DIntersectsLine, AgainstASquare) {
    const LineCase c = GetParam();
    const D square(0, 0, 10, 10);
    EXPECT_EQ(square.intersectsLine(c.x1, c.y1, c.x2, c.y2), c.expected);
    EXPECT_EQ(square.intersectsLine(c.x2, c.y2, c.x1, c.y1), c.expected);
    EXPECT_EQ(Rectangle(0, 0, 10, 10).intersectsLine(c.x1, c.y1, c.x2, c.y2), c.expected);
}

// The diagonals are lines of constant x + y. The corner (0, 0) has sum 0, so -1 misses it and 1
// cuts it; the corner (10, 10) has sum 20, so 21 misses and 20 touches. Touching the far edge or
// corner counts here, unlike in contains.
INSTANTIATE_TEST_SUITE_P(Cases, Rectangle2DIntersectsLine,
                         ::testing::Values(LineCase{-5, 5, 15, 5, true},    // straight across
                                           LineCase{-5, -5, 15, -5, false}, // above
                                           LineCase{-5, 4, 4, -5, false},   // misses a corner
                                           LineCase{-5, 6, 6, -5, true},    // cuts a corner
                                           LineCase{2, 2, 3, 3, true},      // inside
                                           LineCase{5, 5, 50, 20, true},    // one end inside
                                           LineCase{10, -5, 10, 15, true},  // along an edge
                                           LineCase{11, -5, 11, 15, false},
                                           LineCase{0, 21, 21, 0, false},   // passes a corner
                                           LineCase{0, 20, 20, 0, true}));

// Both segments cross the place where the rectangle has collapsed to a line, and the answer is
// still false.
TEST(Rectangle2D, IntersectsLineOfAnEmptyRectangleIsFalse) {
    EXPECT_FALSE(D(0, 0, 0, 10).intersectsLine(-5, 5, 5, 5));
    EXPECT_FALSE(Rectangle(0, 0, 10, 0).intersectsLine(5, -5, 5, 5));
}

TEST(Rectangle2D, IntersectsLineEndsWhenFloatEdgesRoundBelowTheDoubleEdge) {
    // The right edge of this float rectangle is 1 + 2^-24 in doubles but 1 in floats: an end
    // moved onto it still reads as outside on the right.
    const F thin(1.0f, 0.0f, std::ldexp(1.0f, -24), 1.0f);
    // Clipping that waits for the end's outcode to clear would never finish on this segment, so
    // returning at all is part of the check.
    EXPECT_TRUE(thin.intersectsLine(2.0, 0.5, 0.5, 0.5));
    // Runs at y = 2, beyond the bottom edge at 1.
    EXPECT_FALSE(thin.intersectsLine(2.0, 2.0, 0.5, 2.0));
}

TEST(Rectangle2D, EqualsAndHash) {
    const D d(1, 2, 3, 4);
    EXPECT_TRUE(d.equals(F(1, 2, 3, 4)));
    EXPECT_FALSE(d.equals(D(1, 2, 3, 4.5)));
    EXPECT_FALSE(d.equals(kq::geom::Point2D::Double(1, 2)));
    const D withNaN(kNaN, 0, 1, 1);
    // An object equals itself although NaN differs from NaN; a second rectangle with the same
    // values does not.
    EXPECT_TRUE(withNaN.equals(withNaN));
    EXPECT_FALSE(withNaN.equals(D(kNaN, 0, 1, 1)));
    // Every not-a-number hashes as the one canonical pattern.
    const double otherNaN = std::bit_cast<double>(UINT64_C(0x7ff0000000000001));
    EXPECT_EQ(withNaN.hashCode(), -94896128);
    EXPECT_EQ(D(otherNaN, 0, 1, 1).hashCode(), -94896128);
    EXPECT_EQ(D(-kNaN, 0, 1, 1).hashCode(), -94896128);
}

TEST(Rectangle2D, Texts) {
    // The float form prints 0.1f in its own short form, and the double form keeps the sign of
    // -0.0.
    EXPECT_EQ(F(1, 2.5f, -3, 0.1f).toString(),
              "kq::geom::Rectangle2D::Float[x=1.0,y=2.5,w=-3.0,h=0.1]");
    EXPECT_EQ(D(0.1, 2, 1e7, -0.0).toString(),
              "kq::geom::Rectangle2D::Double[x=0.1,y=2.0,w=1.0E7,h=-0.0]");
}

}  // namespace
