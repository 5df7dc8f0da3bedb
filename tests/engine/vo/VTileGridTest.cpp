/*
 * Checks a node that holds one tile and repeats it over an area. The area is either given in
 * pixels or worked out from column and row counts times the tile size, so it stays empty until a
 * tile is added. Drawing steps through the area by the tile size inside a clip. The tile comes
 * from add, from the constructor or from a named definition in the scope.
 */
#include "engine/vo/VTileGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "headless/RecordingRender.h"
#include "support/TestNodes.h"

namespace kq::vo {
namespace {

using test::Journal;
using test::TestBox;
using Lines = std::vector<std::string>;

TEST(VTileGridTest, ColsAndRowsFollowTheTile) {
    // The counts are known but there is no tile yet, so the width is 0. Adding one of 32 by 10
    // gives 4 * 32 = 128 and 2 * 10 = 20.
    const auto grid = std::make_shared<VTileGrid>(ZPoint(0, 0, 0), 4, 2, nullptr);
    EXPECT_EQ(grid->getWidth(), 0);
    grid->add(std::make_shared<TestBox>("t", 0, 0, 0, 32, 10));
    EXPECT_EQ(grid->getWidth(), 128);
    EXPECT_EQ(grid->getHeight(), 20);
    // A count of -1 leaves the width as it was, so the next call changes the height alone.
    grid->setCols(-1);
    grid->setRows(3);
    EXPECT_EQ(grid->getWidth(), 128);
    EXPECT_EQ(grid->getHeight(), 30);
}

// Columns outer, rows inner; the last column and row are cut by the clip.
TEST(VTileGridTest, DrawsTheTileOverTheAreaInsideAClip) {
    // Columns start while x is below 100, at 0, 32, 64 and 96, and rows while y is below 30, at 0
    // and 20. The positions are relative to the grid, so its own (5, 6) doesn't appear in them.
    const Journal journal = test::makeJournal();
    const auto tile = std::make_shared<TestBox>("t", 0, 0, 0, 32, 20, journal);
    const auto grid = std::make_shared<VTileGrid>(tile, 5, 6, 0, 100, 30);
    test::RecordingRender render;
    grid->draw(render, 5, 6);
    EXPECT_EQ(*journal, (Lines{"draw t 0 0", "draw t 0 20", "draw t 32 0", "draw t 32 20",
                               "draw t 64 0", "draw t 64 20", "draw t 96 0", "draw t 96 20"}));
    const Lines& lines = render.lines();
    // The checks below index up to 4 and back from the end, so a shorter list has to stop the test
    // here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "save CLIP");
    EXPECT_EQ(lines[4], "clipRect 0 0 100 30");
    // The clip is closed just before the last line, so it nests inside the node's own save and
    // restore.
    EXPECT_EQ(lines[lines.size() - 2], "restore CLIP");
    EXPECT_EQ(render.depth(), 0u);
    EXPECT_EQ(render.faults(), 0);
}

// The loops step by the tile size: an empty tile must end them at once.
TEST(VTileGridTest, EmptyTileDrawsNothingAndIsReportedOnce) {
    // Either side being 0 would keep its loop in place, and a negative size would step backwards.
    for (const auto& [w, h] : {std::pair{0, 20}, std::pair{32, 0}, std::pair{-4, -4}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::LogCapture log;
        const Journal journal = test::makeJournal();
        const auto grid = std::make_shared<VTileGrid>(
            std::make_shared<TestBox>("t", 0, 0, 0, w, h, journal), 0, 0, 0, 100, 30);
        test::RecordingRender render;
        grid->draw(render, 0, 0);
        // The second draw must stay silent, or a broken tile would log on each frame. A new grid
        // and tile in the next round report again.
        grid->draw(render, 0, 0);
        EXPECT_TRUE(journal->empty());
        EXPECT_EQ(log.lines('E').size(), 1u);
        EXPECT_EQ(render.depth(), 0u);
    }
}

TEST(VTileGridTest, HoldsOneObject) {
    const auto grid = std::make_shared<VTileGrid>();
    const auto a = std::make_shared<TestBox>("a", 0, 0, 0, 5, 5);
    const auto b = std::make_shared<TestBox>("b", 0, 0, 0, 5, 5);
    a->setID("a");
    grid->add(a);
    EXPECT_TRUE(a->hasParent(grid.get()));
    EXPECT_EQ(grid->getByName("a"), a);
    EXPECT_EQ(grid->getByID(util::Utf16::hash("b")), nullptr);
    // Adding a second object replaces the first, as the grid has room for one.
    grid->add(b);
    EXPECT_EQ(grid->last(), b);
    EXPECT_TRUE(grid->remove(a));  // drops the tile whatever is named
    EXPECT_EQ(grid->last(), nullptr);
    // The parent link has to be cleared on removal, or the tile would still point to a grid that
    // no longer holds it.
    EXPECT_FALSE(b->hasParent(grid.get()));
    EXPECT_EQ(grid->getFocus(), nullptr);
}

TEST(VTileGridTest, TileFromAReferenceDefinition) {
    test::PictureScope files;
    auto def = std::make_shared<xml::Attributes>(test::record({{"class", "rect"}, {"aw", "10"}, {"ah", "4"}}));
    // Stored as "Brick" and asked for as "brick": the lookup ignores case. The definition's class
    // entry says which node to build.
    files.scope()->setRefData("Brick", def);

    const auto grid = std::dynamic_pointer_cast<VTileGrid>(xml::VOFactory::Create(
        "tiles", test::record({{"tile", "brick"}, {"cols", "3"}, {"rows", "2"}}), files.scope()));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->last(), nullptr);
    // The tile's 10 by 4 times three columns and two rows.
    EXPECT_EQ(grid->getWidth(), 30);
    EXPECT_EQ(grid->getHeight(), 8);

    // The capture starts after the good grid is made, so the one error belongs to the unknown
    // name. The grid is still created, just without a tile.
    test::LogCapture log;
    const auto none = std::dynamic_pointer_cast<VTileGrid>(
        xml::VOFactory::Create("tiles", test::record({{"tile", "missing"}}), files.scope()));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->last(), nullptr);
    EXPECT_EQ(log.lines('E').size(), 1u);
}

}  // namespace
}  // namespace kq::vo
