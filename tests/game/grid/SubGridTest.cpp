/*
 * Checks how a record of attributes becomes a small occupancy grid with lettered service points,
 * and how those points are handed out. The shared masks() record gives the size and the rows;
 * tests add keys to it, build or re-read a SubGrid, and look at the grid text and the point list.
 * The last test covers the letter rules of a point by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/xml/Attributes.h"
#include "game/grid/SubGrid.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::grid {
namespace {

// Lists the points in their stored order, so a comparison checks the sorting as well as the
// letters and places.
std::string points(const SubGrid& s) {
    std::string out;
    for (int32_t i = 0; i < s.getPoints().size(); ++i) {
        const auto p = s.getPoints().get(i);
        if (!out.empty()) out += ' ';
        out += std::string(1, p->getState()) + "@" + std::to_string(static_cast<int>(p->x)) + "," +
               std::to_string(static_cast<int>(p->y));
    }
    return out;
}

// Case decides occupancy: a capital blocks its cell, a small letter leaves it walkable, and the
// point carries the capital either way. X and Y block their cells but give no point.
kq::xml::Attributes masks() {
    kq::xml::Attributes a;
    a.set("grid.w", 4);
    a.set("grid.h", 3);
    a.set("mask.0", "cB");   // C walkable, B occupied
    a.set("mask.1", "a.XYZ");  // cut at the width: Z falls off
    // mask.2 missing: the row stays free
    return a;
}

TEST(SubGrid, MasksGiveOccupancyAndPointsInLetterOrder) {
    const SubGrid s(5, 6, masks());
    ASSERT_TRUE(s.grid());
    EXPECT_EQ(s.grid()->toString(), ".#..\n..##\n....\n");
    // Reading by rows would meet C first; the list is sorted by letter instead.
    EXPECT_EQ(points(s), "A@0,1 B@1,0 C@0,0");
    EXPECT_EQ(s.cell().x, 5.0f);
    EXPECT_EQ(s.cell().y, 6.0f);
}

TEST(SubGrid, NothingWithoutASize) {
    kq::xml::Attributes a;
    a.set("mask.0", "ABC");
    a.set("ax", 3.0f);
    SubGrid s(1, 2, a);
    EXPECT_FALSE(s.grid());
    EXPECT_EQ(s.getPoints().size(), 0);
    EXPECT_EQ(s.cell().x, 1.0f);  // the origin is not read either
}

TEST(SubGrid, OriginSizeAndPolygonFromTheRecord) {
    kq::xml::Attributes a = masks();
    a.set("ax", 2.5f);
    a.set("B.overz", "");
    a.set("B.overz.x", "1 2  3");  // empty pieces are dropped
    a.set("B.overz.y", "4 5");
    a.set("C.overz.x", "1 2 3");   // no "C.overz": no polygon
    a.set("A.dz", 7);
    const SubGrid s(0, 1, a);
    // Only "ax" is in the record, so x is replaced by 2.5 while y keeps the constructor's 1.
    EXPECT_EQ(s.cell().x, 2.5f);
    EXPECT_EQ(s.cell().y, 1.0f);
    const auto a0 = s.getPoints().get(0);
    const auto b = s.getPoints().get(1);
    const auto c = s.getPoints().get(2);
    EXPECT_EQ(a0->getDZ(), 7);
    EXPECT_EQ(b->getDZ(), 0);
    ASSERT_TRUE(b->getOverZ());
    // Three x values meet two y values, and the shorter list sets the count. The second corner is
    // therefore (2, 5).
    EXPECT_EQ(b->getOverZ()->npoints, 2);
    EXPECT_EQ(b->getOverZ()->xpoints[1], 2);
    EXPECT_EQ(b->getOverZ()->ypoints[1], 5);
    EXPECT_FALSE(c->getOverZ());
    EXPECT_FALSE(a0->getOverZ());
}

TEST(SubGrid, ReadAgainKeepsItsPoints) {
    SubGrid s(0, 0, masks());
    const auto first = s.getPoints().get(0);
    kq::xml::Attributes again = masks();
    again.set("A.dz", 3);
    again.set("mask.2", "...d");  // one lettered cell more than before
    // Points are matched by letter: A, B and C stay the same objects, so whatever else holds them
    // still sees the live ones, and only D is created. Its small letter leaves the occupancy as it
    // was.
    s.init(again);
    EXPECT_EQ(s.getPoints().size(), 4);
    EXPECT_EQ(s.getPoints().get(0), first);
    EXPECT_EQ(points(s), "A@0,1 B@1,0 C@0,0 D@3,2");
    // Only the depth offset of a kept point is read again.
    EXPECT_EQ(first->getDZ(), 3);
    EXPECT_EQ(s.grid()->toString(), ".#..\n..##\n....\n");
}

TEST(SubGrid, FreePointIsTheLowestFreeLetter) {
    SubGrid s(0, 0, masks());
    EXPECT_EQ(s.getFreePoint()->getState(), 'A');
    const auto client = std::make_shared<vo::Client>();
    s.getPoints().get(0)->setClient(client);
    EXPECT_EQ(s.getFreePoint()->getState(), 'B');
    s.getPoints().get(1)->setClient(client);
    s.getPoints().get(2)->setClient(client);
    // With all three points taken the answer is null, so callers have to check it.
    EXPECT_EQ(s.getFreePoint(), nullptr);
    // Taking the client out hands it back and frees the point again, so B is offered next.
    EXPECT_EQ(s.getPoints().get(1)->popClient(), client);
    EXPECT_EQ(s.getFreePoint()->getState(), 'B');
}

TEST(ServicePoint, LettersAndOrder) {
    vo::ServicePoint p(1, 2, 'C', nullptr);
    // 'X' and '@' are the characters just outside the range A to W. Both are ignored and the old
    // letter stays.
    p.setState('X');
    EXPECT_EQ(p.getState(), 'C');
    p.setState('@');
    EXPECT_EQ(p.getState(), 'C');
    p.setState('W');
    EXPECT_EQ(p.getState(), 'W');
    const vo::ServicePoint a(0, 0, 'A', nullptr);
    // The order is the difference of the letters, here 22. Against a plain Cell, which has no
    // letter, the result is 0.
    EXPECT_EQ(p.compareTo(a), 'W' - 'A');
    EXPECT_LT(a.compareTo(p), 0);
    EXPECT_EQ(a.compareTo(Cell(0, 0)), 0);
    EXPECT_TRUE(a.isFree());
}

}  // namespace
}  // namespace game::vn::grid
