/*
 * Maps the states 0 to 3 onto groups of frames from one sheet and checks which source rectangles
 * are drawn. The states attribute sets the number of groups, and each group gets the frame count
 * divided by it. setState returns true when the new state leads to another group, so two states
 * that share a group draw the same frames.
 */
#include "engine/ivo/VStateImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "headless/RecordingRender.h"

namespace kq::ivo {
namespace {

using Lines = std::vector<std::string>;

// Six 4 x 4 frames in a row.
class VStateImageTest : public testing::Test {
protected:
    std::shared_ptr<VStateImage> make(const char* states) {
        auto made = std::dynamic_pointer_cast<VStateImage>(xml::VOFactory::Create(
            "stateimage", test::record({{"src", "s.png"}, {"cols", "6"}, {"states", states}, {"aw", "12"}}),
            files.scope()));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return one.
        EXPECT_NE(made, nullptr);
        return made;
    }

    static Lines drawn(VStateImage& image) {
        test::RecordingRender render;
        image.draw(render, 0, 0);
        return render.lines("drawImage");
    }

    test::PictureScope files;
    std::shared_ptr<test::FakeImage> sheet = files.addSheet("s.png", 6, 1, 4, 4);
};

TEST_F(VStateImageTest, TwoGroupsOfThreeDrawnAsRows) {
    const auto image = make("2");
    EXPECT_EQ(image->getStateFrames(), 3);
    EXPECT_EQ(image->getWidth(), 12);
    EXPECT_EQ(image->getHeight(), 4);
    const Lines first{"drawImage s.png 0 0 4 4 0 0 4 4", "drawImage s.png 4 0 8 4 4 0 8 4",
                      "drawImage s.png 8 0 12 4 8 0 12 4"};
    // The first four numbers are the target and the last four the source. State 2 picks group 2 *
    // 2 / 4 = 1, so the source starts at x 3 * 4 = 12 while the target stays.
    const Lines second{"drawImage s.png 0 0 4 4 12 0 16 4", "drawImage s.png 4 0 8 4 16 0 20 4",
                       "drawImage s.png 8 0 12 4 20 0 24 4"};
    EXPECT_EQ(drawn(*image), first);
    EXPECT_FALSE(image->setState(0));  // 1 -> 0: same group
    EXPECT_EQ(drawn(*image), first);
    EXPECT_TRUE(image->setState(2));
    EXPECT_EQ(drawn(*image), second);
    EXPECT_FALSE(image->setState(3));
    EXPECT_FALSE(image->setState(3));
    EXPECT_EQ(drawn(*image), second);
}

// states 0 would divide the frame count by zero: reported, one group used.
TEST_F(VStateImageTest, StatesBelowOneAreReported) {
    test::LogCapture log;
    const auto image = make("0");
    EXPECT_EQ(log.lines('E').size(), 1u);
    EXPECT_EQ(image->getStates(), 1);
    EXPECT_EQ(image->getStateFrames(), 6);
    EXPECT_EQ(drawn(*image), (Lines{"drawImage s.png 0 0 4 4 0 0 4 4"}));
    // 9 is lowered to 4, one group per state, with 6 / 4 = 1 frame each. State 3 then draws frame
    // 3, at x 12.
    const auto many = make("9");
    EXPECT_EQ(many->getStates(), 4);
    EXPECT_EQ(many->getStateFrames(), 1);
    many->setState(3);
    EXPECT_EQ(drawn(*many), (Lines{"drawImage s.png 0 0 4 4 12 0 16 4"}));
}

TEST_F(VStateImageTest, StatesOutsideTheTableAreRefused) {
    const auto image = make("4");
    // Started after make, so just the two refusals are counted.
    test::LogCapture log;
    EXPECT_FALSE(image->setState(4));
    EXPECT_FALSE(image->setState(-1));
    EXPECT_EQ(image->getState(), 1);
    EXPECT_EQ(log.lines('E').size(), 2u);
}

}  // namespace
}  // namespace kq::ivo
