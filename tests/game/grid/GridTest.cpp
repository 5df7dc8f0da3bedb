/*
 * Pins down how occupancy is written and read, which walk the breadth-first search picks, and how
 * the search's queue and the cells behave. Grids are drawn as text and results are compared with
 * literal strings, so a change in neighbour order or bounds handling shows up as a different
 * string. Where a call is refused or cut short, a LogCapture made beforehand counts the error
 * lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "game/grid/Cell.h"
#include "game/grid/CellPath.h"
#include "game/grid/Grid.h"
#include "game/grid/QueuePath.h"
#include "headless/LogCapture.h"

namespace game::vn::grid {
namespace {

// A grid from rows of text: '#' occupied, anything else free.
Grid gridOf(const std::vector<std::string>& rows) {
    // The first row fixes the width, so all rows should be equally long. No rows at all give a 0
    // by 0 grid without touching rows[0].
    Grid g(static_cast<int32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#') g.set(static_cast<int32_t>(x), static_cast<int32_t>(y), true);
        }
    }
    return g;
}

// Joins the cells as "x,y" with spaces, coordinates cut to whole numbers. An empty list gives an
// empty string, which the cases without a walk expect.
std::string text(const CellList& path) {
    std::string s;
    for (const Cell& c : path) {
        if (!s.empty()) s += ' ';
        s += std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y));
    }
    return s;
}

// One search on one drawn grid. The expected path leaves out the start cell, and found is true
// just when that path is not empty; it does not tell whether the target was reached.
struct PathCase {
    const char* what;
    std::vector<std::string> rows;
    Cell from;
    Cell to;
    bool found;
    const char* path;
};

class FindPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(FindPath, FollowsTheBreadthFirstOrder) {
    const PathCase& c = GetParam();
    Grid g = gridOf(c.rows);
    // A marker outside every grid drawn below. If findPath cleared the list or inserted at the
    // front, the marker would not come first afterwards.
    CellList out{Cell(9.0f, 9.0f)};
    EXPECT_EQ(g.findPath(c.from, c.to, out), c.found) << c.what;
    // The result is appended after what the list held.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().x, 9.0f);
    out.erase(out.begin());
    EXPECT_EQ(text(out), c.path) << c.what;
}

// Together the tie cases fix the neighbour order: row +1, row -1, column +1, column -1. In the
// last tie the cell below (1,0) is occupied and the one above lies outside, so the walk goes down
// the right side although the left is just as short.
INSTANTIATE_TEST_SUITE_P(
    Grid, FindPath,
    ::testing::Values(
        PathCase{"straight", {".....", ".....", "....."}, Cell(0, 0), Cell(3, 0), true, "1,0 2,0 3,0"},
        // Two equally short routes: the row step (+1) comes before the column step.
        PathCase{"tie goes down first", {"...", "...", "..."}, Cell(0, 0), Cell(1, 1), true, "0,1 1,1"},
        PathCase{"tie row -1 before column +1", {"...", "...", "..."}, Cell(0, 2), Cell(1, 1), true, "0,1 1,1"},
        PathCase{"tie column +1 before column -1", {"...", ".#.", "..."}, Cell(1, 0), Cell(1, 2), true,
                 "2,0 2,1 2,2 1,2"},
        PathCase{"around a wall", {"....", ".##.", "...."}, Cell(0, 1), Cell(3, 1), true, "0,2 1,2 2,2 3,2 3,1"},
        // An occupied target is reached but not entered.
        PathCase{"occupied target one short", {"....", "..#.", "...."}, Cell(0, 1), Cell(2, 1), true, "1,1"},
        PathCase{"occupied target next door", {"....", "..#.", "...."}, Cell(1, 1), Cell(2, 1), false, ""},
        PathCase{"from equals to", {"...", "...", "..."}, Cell(1, 1), Cell(1, 1), false, ""},
        // Unreachable: the walk leads to the last cell the search reached.
        PathCase{"unreachable", {".#.", ".#.", ".#."}, Cell(0, 0), Cell(2, 2), true, "0,1 0,2"},
        PathCase{"walled in", {".#.", "##.", "..."}, Cell(0, 0), Cell(2, 2), false, ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
        std::string n = info.param.what;
        // GoogleTest allows only letters, digits and underscores here, and the names must be
        // unique. Both "+1" and "-1" turn into "_1", so two cases may not differ in the sign
        // alone.
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(Grid, FindPathLeavesTheOccupancyAsItWas) {
    Grid g = gridOf({"....", "..#.", "...."});
    const std::string before = g.toString();
    CellList out;
    ASSERT_TRUE(g.findPath(Cell(0, 0), Cell(3, 2), out));
    EXPECT_EQ(g.toString(), before);
    // A second search gives the same walk (the scratch copy is fresh each time).
    CellList again;
    ASSERT_TRUE(g.findPath(Cell(0, 0), Cell(3, 2), again));
    EXPECT_EQ(text(out), text(again));
}

TEST(Grid, FindPathRefusesCellsOutsideTheGrid) {
    kq::test::LogCapture log;
    Grid g(3, 3);
    CellList out;
    // In a 3 by 3 grid the columns are 0 to 2, so x = 3 is the first one outside. A bad target and
    // a bad start each cost one error line and leave the list alone.
    EXPECT_FALSE(g.findPath(Cell(0, 0), Cell(3, 0), out));
    EXPECT_FALSE(g.findPath(Cell(-1, 0), Cell(1, 1), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.lines('E').size(), 2u);
}

TEST(Grid, OutsideCellsAreNeverWritten) {
    kq::test::LogCapture log;
    Grid g(2, 2);
    g.set(2, 0, true);
    g.set(0, -1, true);
    EXPECT_EQ(g.toString(), "..\n..\n");
    // Outside reads as occupied, so nothing walks there.
    EXPECT_TRUE(g.get(5, 5));
    EXPECT_EQ(log.lines('E').size(), 3u);
}

TEST(Grid, AddObjectIsALogicalOr) {
    Grid floor = gridOf({"#...", "....", "...."});
    const Grid piece = gridOf({"#.", ".#"});
    // (0,0) is occupied in both grids and must stay so; toggling would clear it. The second stamp
    // lands on (2,1) and (3,2).
    floor.addObject(Cell(0, 0), piece);
    floor.addObject(Cell(2.9f, 1.0f), piece);  // the origin is truncated to (2, 1)
    EXPECT_EQ(floor.toString(), "#...\n.##.\n...#\n");
}

TEST(Grid, AddObjectStampsOnlyWhatFits) {
    kq::test::LogCapture log;
    Grid floor(3, 2);
    // Of the four occupied cells only (2,1) lies on the 3 by 2 floor. The other three are reported
    // in a single line, not one line each.
    floor.addObject(Cell(2, 1), gridOf({"##", "##"}));
    EXPECT_EQ(floor.toString(), "...\n..#\n");
    ASSERT_EQ(log.lines('E').size(), 1u);
    EXPECT_NE(log.lines('E')[0].find("3 cells left out"), std::string::npos);
}

TEST(Grid, SizesAreChecked) {
    EXPECT_THROW(Grid(Grid::MAX_SIDE + 1, 1), kq::core::Exception);
    EXPECT_THROW(Grid(1, Grid::MAX_SIDE + 1), kq::core::Exception);
    // A negative side becomes 0 instead of throwing, and the other side keeps its value.
    const Grid g(-3, 2);
    EXPECT_EQ(g.width(), 0);
    EXPECT_EQ(g.height(), 2);
}

TEST(QueuePath, KeepsEveryNodeAndTracesTheLinks) {
    QueuePath q;
    EXPECT_TRUE(q.isEmpty());
    q.push(CellPath(0, 0, -1, 0));
    q.push(CellPath(1, 0, 0, 1));
    q.push(CellPath(Cell(2, 0), 1, 2));
    EXPECT_EQ(q.get(2).cur, 2);
    EXPECT_EQ(q.get(2).next, -1);
    // Popping only moves head forward. The node keeps its index, so links stored as indices stay
    // valid.
    EXPECT_EQ(q.pop().cur, 0);
    EXPECT_EQ(q.head, 1);
    EXPECT_EQ(q.tail, 3);
    EXPECT_EQ(q.get(0).x, 0.0f);  // popped nodes stay reachable
    q.get(0).next = 1;
    q.get(1).next = 2;
    EXPECT_EQ(text(q.path()), "1,0 2,0");
    EXPECT_THROW(q.get(3), kq::core::IndexOutOfBoundsException);
    // Two more pops bring head level with tail at 3, so the next one has nothing to give and
    // throws.
    q.pop();
    q.pop();
    EXPECT_THROW(q.pop(), kq::core::IndexOutOfBoundsException);
}

TEST(Cell, MovesAndTranslates) {
    Cell c(1.5f, 2.0f);
    c.translate(0.5f, -1.0f);
    EXPECT_EQ(c.x, 2.0f);
    EXPECT_EQ(c.y, 1.0f);
    // Unlike translate(), this returns a new cell and leaves c at 2.0, 1.0.
    const Cell moved = c.translated(Cell(1.0f, 1.0f));
    EXPECT_EQ(moved.x, 3.0f);
    EXPECT_EQ(moved.y, 2.0f);
    EXPECT_EQ(c.x, 2.0f);
    c.move(7.0f, 8.0f);
    EXPECT_EQ(c.toString(), "Cell[7.0, 8.0]");
}

}  // namespace
}  // namespace game::vn::grid
