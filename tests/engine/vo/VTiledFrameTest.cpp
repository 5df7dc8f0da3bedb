/*
 * Checks a tiled frame that the factory makes from an attribute record, with its image coming from
 * a picture scope and its drawing read back as recorded calls. One test lays the pieces of a 3 by
 * 3 sheet over the object; the other leaves the image out and expects one logged error and an
 * object that can still be drawn.
 */
#include "engine/vo/VTiledFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using Lines = std::vector<std::string>;

TEST(VTiledFrameTest, NinePartsOverTheObject) {
    test::PictureScope files;
    // Nine cells of 4 by 4 pixels: with aw 12 the middle column is 12 - 4 - 4 = 4 wide, so one
    // middle piece fills it.
    files.addSheet("frame.png", 3, 3, 4, 4);
    const auto frame = xml::VOFactory::Create("tiledframe", test::record({{"src", "frame.png"}, {"aw", "12"}}),
                                              files.scope());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 12);
    EXPECT_EQ(frame->getHeight(), 4);  // one frame's, no h given
    test::RecordingRender render;
    frame->draw(render, 0, 0);
    // One row of the nine: left, middle, right pieces of the top row.
    EXPECT_EQ(render.lines("drawImage"),
              (Lines{"drawImage frame.png 0 0 4 4 0 0 4 4", "drawImage frame.png 4 0 8 4 4 0 8 4",
                     "drawImage frame.png 8 0 12 4 8 0 12 4"}));
}

TEST(VTiledFrameTest, WithoutSrcItIsReportedAndDrawsNothing) {
    test::LogCapture log;
    const auto frame = xml::VOFactory::Create("tiledframe", test::record({{"aw", "12"}}), nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(log.lines('E').size(), 1u);
    EXPECT_NE(log.lines('E')[0].find("src attribute not defined"), std::string::npos);
    test::RecordingRender render;
    frame->draw(render, 0, 0);
    EXPECT_TRUE(render.lines("drawImage").empty());
}

}  // namespace
}  // namespace kq::vo
