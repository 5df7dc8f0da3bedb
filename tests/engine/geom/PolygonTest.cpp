/*
 * Exercises the integer polygon mostly against one concave shape, the U from makeU, whose notch
 * tells a real inside test from a mere bounding box test. Two tables query it, one with points and
 * one with rectangles. The remaining tests build small polygons to cover vertex hits, too few
 * vertices, bounds after a move, transformation, and the public vertex lists falling out of step
 * with the count.
 */
#include "engine/geom/Polygon.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "engine/core/Exception.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"

namespace {

using kq::geom::Polygon;
using kq::geom::Rectangle;

// A "U": a 30 x 30 square with the notch x 10..20, y 10..30 cut out of its lower middle
// (y grows downward).
Polygon makeU() {
    // The outline runs (0,0), (30,0), (30,30), (20,30), (20,10), (10,10), (10,30), (0,30), and the
    // closing edge back to the start is implied rather than listed.
    return Polygon({0, 30, 30, 20, 20, 10, 10, 0}, {0, 0, 30, 30, 10, 10, 30, 30}, 8);
}

struct PointCase {
    int x, y;
    bool inside;
    const char* where;
    friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.where; }
};

class PolygonContainsU : public ::testing::TestWithParam<PointCase> {};

// Left and top edges belong to the shape, right and bottom edges do not. In row 20 this makes x =
// 20 inside, as the left edge of the right arm, but x = 10 outside, as the right edge of the left
// arm. The integer and double overloads must agree.
TEST_P(PolygonContainsU, EvenOddAndHalfOpenEdges) {
    const PointCase c = GetParam();
    const Polygon u = makeU();
    EXPECT_EQ(u.contains(c.x, c.y), c.inside) << c.where;
    EXPECT_EQ(u.contains(static_cast<double>(c.x), static_cast<double>(c.y)), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonContainsU,
    ::testing::Values(PointCase{5, 5, true, "left arm"}, PointCase{15, 5, true, "bridge"},
                      PointCase{25, 20, true, "right arm"}, PointCase{15, 20, false, "notch"},
                      PointCase{15, 9, true, "just above the notch"},
                      PointCase{15, 10, false, "lower edge of the bridge"},
                      PointCase{10, 20, false, "right edge of the left arm"},
                      PointCase{20, 20, true, "left edge of the right arm"},
                      PointCase{0, 0, true, "top left corner"},
                      PointCase{15, 0, true, "top edge"},
                      PointCase{30, 15, false, "right edge"},
                      PointCase{5, 30, false, "bottom edge"},
                      PointCase{-1, 5, false, "outside"}));

// Row 5 runs exactly through the vertices (0, 5) and (10, 5). Counting such a vertex once for both
// edges that meet there would be wrong twice over: counted double or not at all, it would flip the
// parity and put (2, 5) outside.
TEST(Polygon, RayThroughAVertexCountsOnce) {
    Polygon diamond;
    diamond.addPoint(5, 0);
    diamond.addPoint(10, 5);
    diamond.addPoint(5, 10);
    diamond.addPoint(0, 5);
    EXPECT_TRUE(diamond.contains(2, 5));
    EXPECT_TRUE(diamond.contains(0, 5));
    EXPECT_FALSE(diamond.contains(10, 5));
    EXPECT_FALSE(diamond.contains(1, 1));
    EXPECT_TRUE(diamond.contains(kq::geom::Point(5, 9)));
}

TEST(Polygon, FewerThanThreeVerticesHoldNothing) {
    Polygon p;
    EXPECT_FALSE(p.contains(0, 0));
    p.addPoint(0, 0);
    p.addPoint(10, 10);
    EXPECT_FALSE(p.contains(5, 5));
    // Two vertices enclose no area, so even a rectangle laid right over the segment does not
    // intersect it.
    EXPECT_FALSE(p.intersects(0, 0, 10, 10));
}

TEST(Polygon, BoundsAndTranslate) {
    Polygon u = makeU();
    EXPECT_TRUE(u.getBounds().equals(Rectangle(0, 0, 30, 30)));
    EXPECT_TRUE(u.getBounds2D()->equals(Rectangle(0, 0, 30, 30)));
    // The bounds were already read above, so a box kept from that call would show up as stale in
    // the next check.
    u.translate(-5, 100);
    EXPECT_TRUE(u.getBounds().equals(Rectangle(-5, 100, 30, 30)));
    EXPECT_TRUE(u.contains(0, 105));
    // Undoing the shift gives (10, 20), the excluded right edge of the left arm.
    EXPECT_FALSE(u.contains(5, 105 + 15));
    EXPECT_TRUE(Polygon().getBounds().equals(Rectangle()));
}

// Halving gives 1.5, 2.5 and -2.5 for x, which become 1, 2 and -2: fractions are dropped toward
// zero, not floored.
TEST(Polygon, TransformedTruncatesAndLeavesTheSourceAlone) {
    const Polygon p({3, 5, -5}, {-3, 7, 1}, 3);
    const Polygon q = p.transformed(kq::geom::AffineTransform::getScaleInstance(0.5, 0.5));
    ASSERT_EQ(q.npoints, 3);
    EXPECT_EQ(q.xpoints, (std::vector<int32_t>{1, 2, -2}));
    EXPECT_EQ(q.ypoints, (std::vector<int32_t>{-1, 3, 0}));
    EXPECT_EQ(p.xpoints, (std::vector<int32_t>{3, 5, -5}));

    kq::geom::AffineTransform shift;
    shift.translate(10, 20).rotate(0);
    const Polygon moved = p.transformed(shift);
    EXPECT_EQ(moved.xpoints, (std::vector<int32_t>{13, 15, 5}));
}

// The count may be smaller than the lists, which are then cut to it, but not negative or larger
// than either list.
TEST(Polygon, ConstructorChecksTheCount) {
    EXPECT_THROW(Polygon({1, 2}, {1, 2, 3}, 3), kq::core::IndexOutOfBoundsException);
    EXPECT_THROW(Polygon({1}, {1}, -1), kq::core::IndexOutOfBoundsException);
    const Polygon firstTwo({1, 2, 3}, {4, 5, 6}, 2);
    EXPECT_EQ(firstTwo.npoints, 2);
    EXPECT_EQ(firstTwo.xpoints.size(), 2u);
}

// With a count of 5, three x values and four y values, three vertices are usable: the triangle
// (0,0), (10,0), (10,10). Adding (0, 10) resets the count to 4 and completes the square, which is
// why (2, 8) is then inside.
TEST(Polygon, FieldsOutOfStepAreReadOnlyAsFarAsBothListsGo) {
    Polygon p;
    p.npoints = 5;
    p.xpoints = {0, 10, 10};
    p.ypoints = {0, 0, 10, 10};
    EXPECT_TRUE(p.getBounds().equals(Rectangle(0, 0, 10, 10)));
    EXPECT_TRUE(p.contains(8, 2));
    p.addPoint(0, 10);
    EXPECT_EQ(p.npoints, 4);
    EXPECT_TRUE(p.contains(2, 8));
}

struct RectCase {
    double x, y, w, h;
    bool intersects, contains;
    const char* where;
    friend void PrintTo(const RectCase& c, std::ostream* os) { *os << c.where; }
};

class PolygonRectangleTests : public ::testing::TestWithParam<RectCase> {};

TEST_P(PolygonRectangleTests, AgainstTheU) {
    const RectCase c = GetParam();
    const Polygon u = makeU();
    // Calling through the base reference picks the overloads declared by Shape.
    const kq::geom::Shape& shape = u;
    EXPECT_EQ(shape.intersects(c.x, c.y, c.w, c.h), c.intersects) << c.where;
    EXPECT_EQ(shape.contains(c.x, c.y, c.w, c.h), c.contains) << c.where;
}

// Sharing an edge is not intersecting: the notch itself touches the outline on three sides and
// still yields false. One row more than the bridge, height 11 instead of 10, reaches into the
// notch and ends containment.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonRectangleTests,
    ::testing::Values(RectCase{12, 12, 6, 6, false, false, "inside the notch"},
                      RectCase{10, 10, 10, 20, false, false, "the notch itself"},
                      RectCase{5, 12, 10, 5, true, false, "across arm and notch"},
                      RectCase{2, 2, 5, 5, true, true, "inside the left arm"},
                      RectCase{0, 0, 30, 10, true, true, "the whole bridge"},
                      RectCase{0, 0, 30, 11, true, false, "the bridge and a notch row"},
                      RectCase{40, 40, 5, 5, false, false, "apart"},
                      RectCase{-10, -10, 100, 100, true, false, "around it all"},
                      RectCase{2, 2, 0, 5, false, false, "empty"}));

}  // namespace
