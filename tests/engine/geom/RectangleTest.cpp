/*
 * Tests the integer rectangle and how it deals with the float and double forms. Most tests are
 * tables: a case holds plain R values, make turns them into rectangles, and expectRect compares
 * the four fields. Two themes recur. The integer operations take empty rectangles as they are,
 * whereas contains, outcode and the double form of intersects treat them specially; and doubles
 * are converted to the smallest covering integer rectangle.
 */
#include "engine/geom/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/geom/Dimension.h"
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle2D.h"

namespace {

using kq::geom::Dimension;
using kq::geom::Point;
using kq::geom::Rectangle;
using kq::geom::Rectangle2D;

// A plain aggregate, so the tables can write {x, y, w, h} in nested braces. Zero and negative
// sizes are passed on as given, since several cases depend on them.
struct R {
    int32_t x, y, w, h;
    Rectangle make() const { return Rectangle(x, y, w, h); }
    // Used by the PrintTo friends below and by the messages streamed after a failed check.
    friend std::ostream& operator<<(std::ostream& os, const R& r) {
        return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
    }
};

// Reads the fields directly instead of calling equals, so a fault in equals cannot hide a wrong
// result.
void expectRect(const Rectangle& r, const R& e) {
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.width, e.w);
    EXPECT_EQ(r.height, e.h);
}

TEST(Rectangle, Constructors) {
    expectRect(Rectangle(), {0, 0, 0, 0});
    // Two integers mean a size at the origin, while a lone Point, further down, means a position
    // with zero size.
    expectRect(Rectangle(3, 4), {0, 0, 3, 4});
    expectRect(Rectangle(Dimension(5, 6)), {0, 0, 5, 6});
    expectRect(Rectangle(Point(1, 2)), {1, 2, 0, 0});
    expectRect(Rectangle(Point(1, 2), Dimension(5, 6)), {1, 2, 5, 6});
}

struct EmptyCase {
    R r;
    bool empty;
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.r; }
};

class RectangleEmpty : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(RectangleEmpty, WhenWidthOrHeightIsNotPositive) {
    EXPECT_EQ(GetParam().r.make().isEmpty(), GetParam().empty) << GetParam().r;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleEmpty,
                         ::testing::Values(EmptyCase{{0, 0, 0, 5}, true},
                                           EmptyCase{{0, 0, 5, 0}, true},
                                           EmptyCase{{0, 0, -1, 5}, true},
                                           EmptyCase{{-9, -9, 1, 1}, false}));

// The point is given as two integers and again as a Point, and both forms must grow the rectangle
// alike.
struct AddPointCase {
    R r;
    int32_t px, py;
    R expected;
    friend void PrintTo(const AddPointCase& c, std::ostream* os) { *os << c.r << " + " << c.px << "," << c.py; }
};

class RectangleAddPoint : public ::testing::TestWithParam<AddPointCase> {};

TEST_P(RectangleAddPoint, GrowsWithoutAnEmptinessTest) {
    const AddPointCase c = GetParam();
    Rectangle r = c.r.make();
    r.add(c.px, c.py);
    expectRect(r, c.expected);
    Rectangle viaPoint = c.r.make();
    viaPoint.add(Point(c.px, c.py));
    expectRect(viaPoint, c.expected);
}

// Growing moves an edge onto the point: adding (10, 10) sets the far edges to 10. As those edges
// are excluded from contains, the rectangle does not contain the point just added. An empty
// rectangle still contributes its position, so {5, 5, 0, 0} with (0, 0) spans 0..5.
INSTANTIATE_TEST_SUITE_P(Cases, RectangleAddPoint,
                         ::testing::Values(AddPointCase{{0, 0, 5, 5}, 10, 10, {0, 0, 10, 10}},
                                           AddPointCase{{0, 0, 0, 0}, 10, 10, {0, 0, 10, 10}},
                                           AddPointCase{{5, 5, 0, 0}, 0, 0, {0, 0, 5, 5}},
                                           AddPointCase{{0, 0, 5, 5}, 2, 3, {0, 0, 5, 5}}));

struct PairCase {
    R a, b, expected;
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.a << " and " << c.b; }
};

class RectangleAddRect : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectangleAddRect, AddAndUnionTakeEmptyRectanglesAsTheyAre) {
    const PairCase c = GetParam();
    const Rectangle a = c.a.make();
    expectRect(a.union_(c.b.make()), c.expected);
    // union_ returns a new rectangle and must leave its operand alone, whereas add changes its
    // target.
    expectRect(a, {c.a.x, c.a.y, c.a.w, c.a.h});
    Rectangle added = c.a.make();
    added.add(c.b.make());
    expectRect(added, c.expected);
}

// An empty operand is not skipped: {20, 20, 0, 0} pulls the far corner out to (20, 20). In the
// last case x runs from -5 to 4 and y from -4 to 2, which gives 9 x 6.
INSTANTIATE_TEST_SUITE_P(Cases, RectangleAddRect,
                         ::testing::Values(PairCase{{0, 0, 5, 5}, {20, 20, 0, 0}, {0, 0, 20, 20}},
                                           PairCase{{0, 0, 0, 0}, {5, 5, 5, 5}, {0, 0, 10, 10}},
                                           PairCase{{-5, 0, 2, 2}, {3, -4, 1, 1}, {-5, -4, 9, 6}}));

class RectangleIntersection : public ::testing::TestWithParam<PairCase> {};

// The operation must be symmetric, so both orders are checked against the same result.
TEST_P(RectangleIntersection, DisjointGivesAllZeroTouchingGivesTheEdge) {
    const PairCase c = GetParam();
    expectRect(c.a.make().intersection(c.b.make()), c.expected);
    expectRect(c.b.make().intersection(c.a.make()), c.expected);
}

// Touching rectangles keep the shared edge with a zero width or height. A gap on one axis is
// enough to clear the whole result: {12, 0, 5, 5} overlaps in y, yet the answer is all zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleIntersection,
    ::testing::Values(PairCase{{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
                      PairCase{{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},
                      PairCase{{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 10, 10, 0}},
                      PairCase{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
                      PairCase{{0, 0, 10, 10}, {12, 0, 5, 5}, {0, 0, 0, 0}}));

struct IntersectsCase {
    R a, b;
    bool expected;
    friend void PrintTo(const IntersectsCase& c, std::ostream* os) { *os << c.a << " and " << c.b; }
};

class RectangleIntersects : public ::testing::TestWithParam<IntersectsCase> {};

TEST_P(RectangleIntersects, NoEmptinessTest) {
    const IntersectsCase c = GetParam();
    EXPECT_EQ(c.a.make().intersects(c.b.make()), c.expected) << c.a << " " << c.b;
}

// An empty rectangle strictly inside counts as intersecting, because only the edges are compared.
// Touching does not: {-5, -5, 6, 6} reaches to 1 and overlaps, {-5, -5, 5, 5} reaches to 0 and
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleIntersects,
    ::testing::Values(IntersectsCase{{0, 0, 10, 10}, {5, 5, 0, 0}, true},
                      IntersectsCase{{0, 0, 10, 10}, {10, 0, 5, 5}, false},
                      IntersectsCase{{0, 0, 10, 10}, {-5, -5, 6, 6}, true},
                      IntersectsCase{{0, 0, 10, 10}, {-5, -5, 5, 5}, false},
                      IntersectsCase{{0, 0, 10, 10}, {0, 10, 10, 10}, false}));

TEST(Rectangle, DoubleFormOfIntersectsTestsEmptiness) {
    const Rectangle r(0, 0, 10, 10);
    // The static type of the reference makes the compiler choose among the base class overloads,
    // so the same pair of rectangles gives true through r and false through asBase.
    const Rectangle2D& asBase = r;
    EXPECT_TRUE(r.intersects(Rectangle(5, 5, 0, 0)));
    EXPECT_FALSE(asBase.intersects(Rectangle2D::Double(5, 5, 0, 0)));
}

struct ContainsPointCase {
    R r;
    int32_t px, py;
    bool expected;
    friend void PrintTo(const ContainsPointCase& c, std::ostream* os) { *os << c.r << " at " << c.px << "," << c.py; }
};

class RectangleContainsPoint : public ::testing::TestWithParam<ContainsPointCase> {};

// Four ways of asking the same question, the last one in doubles, must agree on integer
// coordinates.
TEST_P(RectangleContainsPoint, HalfOpen) {
    const ContainsPointCase c = GetParam();
    const Rectangle r = c.r.make();
    EXPECT_EQ(r.contains(c.px, c.py), c.expected);
    EXPECT_EQ(r.inside(c.px, c.py), c.expected);
    EXPECT_EQ(r.contains(Point(c.px, c.py)), c.expected);
    EXPECT_EQ(r.contains(static_cast<double>(c.px), static_cast<double>(c.py)), c.expected);
}

// The last row holds because {-5, -5, 3, 3} covers -5 up to but not including -2, so -3 is the
// last coordinate inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleContainsPoint,
    ::testing::Values(ContainsPointCase{{0, 0, 10, 10}, 9, 9, true},
                      ContainsPointCase{{0, 0, 10, 10}, 10, 5, false},
                      ContainsPointCase{{0, 0, 10, 10}, 5, 10, false},
                      ContainsPointCase{{0, 0, 10, 10}, 0, 0, true},
                      ContainsPointCase{{0, 0, 10, 10}, -1, 0, false},
                      ContainsPointCase{{0, 0, 0, 0}, 0, 0, false},
                      ContainsPointCase{{-5, -5, 3, 3}, -3, -3, true}));

struct ContainsRectCase {
    R outer, inner;
    bool expected;
    friend void PrintTo(const ContainsRectCase& c, std::ostream* os) { *os << c.outer << " holds " << c.inner; }
};

class RectangleContainsRect : public ::testing::TestWithParam<ContainsRectCase> {};

// The rectangle overload and the one taking four numbers must give the same answer.
TEST_P(RectangleContainsRect, FalseForEitherEmpty) {
    const ContainsRectCase c = GetParam();
    EXPECT_EQ(c.outer.make().contains(c.inner.make()), c.expected) << c.outer << " " << c.inner;
    EXPECT_EQ(c.outer.make().contains(c.inner.x, c.inner.y, c.inner.w, c.inner.h), c.expected);
}

// Sharing all edges still counts as contained. {5, 5, 6, 1} fails because its right edge, 11,
// passes 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleContainsRect,
    ::testing::Values(ContainsRectCase{{0, 0, 10, 10}, {2, 2, 0, 3}, false},
                      ContainsRectCase{{0, 0, 10, 10}, {0, 0, 10, 10}, true},
                      ContainsRectCase{{0, 0, 10, 10}, {5, 5, 6, 1}, false},
                      ContainsRectCase{{0, 0, 0, 10}, {0, 0, 1, 1}, false},
                      ContainsRectCase{{0, 0, 10, 10}, {-1, 0, 2, 2}, false}));

struct SetRectCase {
    double x, y, w, h;
    R expected;
    friend void PrintTo(const SetRectCase& c, std::ostream* os) { *os << c.x << "," << c.y << "," << c.w << "," << c.h; }
};

class RectangleSetRect : public ::testing::TestWithParam<SetRectCase> {};

TEST_P(RectangleSetRect, SmallestCoveringIntegerRectangle) {
    const SetRectCase c = GetParam();
    // The nines make a field that setRect fails to write stand out.
    Rectangle r(9, 9, 9, 9);
    r.setRect(c.x, c.y, c.w, c.h);
    expectRect(r, c.expected);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Edges are rounded, not sizes: -0.5..0.5 becomes -1..1, width 2. With x = NaN the right edge is
// NaN as well, so x and width both become 0, while y = 0.2 with height 0 still needs the row 0..1.
// For 1e20, x stops at kMax, and since 1e20 + 1 equals 1e20 in doubles the width comes out as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleSetRect,
    ::testing::Values(SetRectCase{0.5, 0.5, 1.0, 1.0, {0, 0, 2, 2}},
                      SetRectCase{-0.5, -0.5, 1.0, 1.0, {-1, -1, 2, 2}},
                      SetRectCase{1, 2, 3, 4, {1, 2, 3, 4}},
                      SetRectCase{std::nan(""), 0.2, 1.0, 0.0, {0, 0, 0, 1}},
                      SetRectCase{1e20, 0, 1, 1, {kMax, 0, 0, 1}}));

// x now spans 0..2.5, covered by 0..3, and y spans -0.5..1, covered by -1..1.
TEST(Rectangle, AddOfADoublePointCoversIt) {
    Rectangle r(0, 0, 1, 1);
    r.add(2.5, -0.5);
    expectRect(r, {0, -1, 3, 2});
}

struct OutcodeCase {
    R r;
    double px, py;
    int32_t expected;
    friend void PrintTo(const OutcodeCase& c, std::ostream* os) { *os << c.r << " at " << c.px << "," << c.py; }
};

class RectangleOutcode : public ::testing::TestWithParam<OutcodeCase> {};

TEST_P(RectangleOutcode, SidesAndEmptyAxes) {
    const OutcodeCase c = GetParam();
    EXPECT_EQ(c.r.make().outcode(c.px, c.py), c.expected) << c.r << " " << c.px << "," << c.py;
}

// The far corner (10, 10) gives 0 although contains excludes it. An axis whose size is zero or
// negative sets both of its bits wherever the point lies: 5 for an empty width, 10 for an empty
// height, 15 for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleOutcode,
    ::testing::Values(OutcodeCase{{0, 0, 10, 10}, -1, -1, Rectangle2D::OUT_LEFT | Rectangle2D::OUT_TOP},
                      OutcodeCase{{0, 0, 10, 10}, 11, 11, 12}, OutcodeCase{{0, 0, 10, 10}, 5, 5, 0},
                      OutcodeCase{{0, 0, 10, 10}, 10, 10, 0},
                      OutcodeCase{{0, 0, 0, 10}, 0, 5, 5}, OutcodeCase{{0, 0, 0, 10}, -1, 5, 5},
                      OutcodeCase{{0, 0, 0, 0}, 0, 0, 15},
                      OutcodeCase{{0, 0, 10, -1}, 5, 0, 10}));

// The values 1 to 4 are exact in float, double and integer form, so the three rectangles are equal
// in both directions, and equal objects must share a hash. Dimension and Point carry half of the
// same values but are other types.
TEST(Rectangle, EqualsOtherFormsWithTheSameValuesAndSharesTheirHash) {
    const Rectangle r(1, 2, 3, 4);
    const Rectangle2D::Float f(1, 2, 3, 4);
    const Rectangle2D::Double d(1, 2, 3, 4);
    EXPECT_TRUE(r.equals(f));
    EXPECT_TRUE(f.equals(r));
    EXPECT_TRUE(d.equals(r));
    EXPECT_TRUE(r.equals(Rectangle(1, 2, 3, 4)));
    EXPECT_FALSE(r.equals(Rectangle(1, 2, 3, 5)));
    EXPECT_FALSE(r.equals(Dimension(3, 4)));
    EXPECT_FALSE(r.equals(Point(1, 2)));
    // Pins the number itself, so a change of the hash formula shows up even if the three forms
    // still agree with each other.
    EXPECT_EQ(r.hashCode(), 70778880);
    EXPECT_EQ(f.hashCode(), r.hashCode());
    EXPECT_EQ(d.hashCode(), r.hashCode());
    EXPECT_EQ(r.toString(), "Rect[x=1,y=2,width=3,height=4]");
}

TEST(Rectangle, SettersAndGetters) {
    Rectangle r;
    r.setBounds(1, 2, 3, 4);
    r.setLocation(Point(5, 6));
    r.setSize(Dimension(7, 8));
    expectRect(r, {5, 6, 7, 8});
    // Moves the rectangle to (0, 0). grow then pushes each side outward, 2 left and right and 1
    // top and bottom, so 7 x 8 becomes 11 x 10 at (-2, -1).
    r.translate(-5, -6);
    r.grow(2, 1);
    expectRect(r, {-2, -1, 11, 10});
    const Point loc = r.getLocation();
    const Dimension size = r.getSize();
    EXPECT_EQ(loc.x, -2);
    EXPECT_EQ(size.height, 10);
    expectRect(r.getBounds(), {-2, -1, 11, 10});
    EXPECT_TRUE(r.getBounds2D()->equals(r));
    // The center keeps its fraction: -2 + 11 / 2 = 3.5.
    EXPECT_DOUBLE_EQ(r.getCenterX(), 3.5);
    EXPECT_DOUBLE_EQ(r.getMaxY(), 9.0);
}

TEST(Rectangle, CreateIntersectionAndUnionKeepTheIntegerFormOnlyForIntegerArguments) {
    const Rectangle r(0, 0, 10, 10);
    auto ri = r.createIntersection(Rectangle(20, 20, 5, 5));
    ASSERT_NE(dynamic_cast<Rectangle*>(ri.get()), nullptr);
    // Two integer rectangles follow the rule of intersection: apart means all zeros, position
    // included.
    EXPECT_TRUE(ri->equals(Rectangle(0, 0, 0, 0)));

    // The empty argument still extends the union to (20, 20), as it does in union_.
    auto ru = r.createUnion(Rectangle(20, 20, 0, 0));
    ASSERT_NE(dynamic_cast<Rectangle*>(ru.get()), nullptr);
    EXPECT_TRUE(ru->equals(Rectangle(0, 0, 20, 20)));

    auto di = r.createIntersection(Rectangle2D::Float(5, 5, 10, 10));
    ASSERT_NE(dynamic_cast<Rectangle2D::Double*>(di.get()), nullptr);
    // The values are whole numbers, but the float argument alone moves the result to double form.
    EXPECT_TRUE(di->equals(Rectangle2D::Double(5, 5, 5, 5)));

    // A disjoint pair in the double forms gives an empty result, not the gap between them.
    auto gap = r.createIntersection(Rectangle2D::Double(20, 30, 5, 5));
    EXPECT_TRUE(gap->isEmpty());
    // Being empty, the result must not intersect even a rectangle that covers the area between the
    // two.
    EXPECT_FALSE(gap->intersects(0, 0, 100, 100));
}

}  // namespace
