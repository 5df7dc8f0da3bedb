/*
 * Checks how an animation over a framed sheet picks its current frame, from elapsed time, from a
 * rate between 0 and 1 or from a direct request. Time is turned into a phase of the period, and
 * phase or rate times the frame count, truncated, gives the frame. The later tests cover drawing
 * that frame's cell, and how lists treat animated children: a VOList drops finished ones that have
 * autokill on, and a VOAnimationList passes rate and finish on to them.
 */
#include "engine/vo/VOAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/image/FramedImage.h"
#include "engine/vo/VOAnimationList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "support/RecordingAnimated.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using Lines = std::vector<std::string>;

// Ten 8 x 4 frames in a 5 x 2 sheet.
class VOAnimationTest : public testing::Test {
protected:
    // The extra attributes are added to the three common ones, so a test names just what it is
    // about. A failed creation is reported here, but null is still returned.
    std::shared_ptr<VOAnimation> make(std::initializer_list<std::pair<const char*, const char*>> extra) {
        auto a = test::record({{"src", "anim.png"}, {"cols", "5"}, {"rows", "2"}});
        for (const auto& [name, value] : extra) {
            a.set(name, value);
        }
        auto made = std::dynamic_pointer_cast<VOAnimation>(xml::VOFactory::Create("animation", a, files.scope()));
        EXPECT_NE(made, nullptr);
        return made;
    }

    test::PictureScope files;
    // Must stay below files, whose addSheet it calls while the fixture is being initialised. The
    // sheet then exists before make asks for it.
    std::shared_ptr<test::FakeImage> sheet = files.addSheet("anim.png", 5, 2, 8, 4);
};

TEST_F(VOAnimationTest, PeriodLoopsTheFrames) {
    const auto anim = make({{"time", "1000"}});
    EXPECT_EQ(anim->getWidth(), 8);
    EXPECT_EQ(anim->getHeight(), 4);
    // The phase 0.25 of ten frames is 2.5, so frame 2. In the same way 0.95 gives frame 9, and
    // 0.05 in the third round gives frame 0.
    for (int i = 0; i < 5; ++i) {
        anim->update(250);  // 1250 ms: phase 0.25
    }
    EXPECT_EQ(anim->getFrame(), 2);
    anim->update(700);  // 1950 ms: phase 0.95
    EXPECT_EQ(anim->getFrame(), 9);
    anim->update(100);  // 2050 ms: around again
    EXPECT_EQ(anim->getFrame(), 0);
    EXPECT_FALSE(anim->finished());
    // Had it kept running, 2550 ms would show frame 5; after finish the update leaves frame 0.
    anim->finish();
    anim->update(500);
    EXPECT_EQ(anim->getFrame(), 0);
    anim->reset();
    EXPECT_FALSE(anim->finished());
}

TEST_F(VOAnimationTest, WithoutAPeriodFramesChangeOnlyWhenAsked) {
    // Without time, update leaves the frame alone. The rate is frame / count, here 3 / 10, and
    // animate(0.5f) goes the other way to frame 5.
    const auto anim = make({{"frame", "3"}});
    anim->update(5000);
    EXPECT_EQ(anim->getFrame(), 3);
    EXPECT_FLOAT_EQ(anim->getFrameRate(), 0.3f);
    anim->animate(0.5f);
    EXPECT_EQ(anim->getFrame(), 5);
    // Frame 5 is already showing, so setFrame answers false; it answers true when the frame
    // changes.
    EXPECT_FALSE(anim->setFrame(5));
    EXPECT_TRUE(anim->setFrame(6));
    const auto rated = make({{"frame.rate", "1.0"}});
    // A rate of 1.0 would give frame 10, one past the end, and is held at the last frame.
    EXPECT_EQ(rated->getFrame(), 9);
}

TEST_F(VOAnimationTest, FramesOutsideTheSheetAreRefused) {
    test::LogCapture log;
    const auto anim = make({{"frame", "10"}});
    EXPECT_EQ(anim->getFrame(), 0);
    EXPECT_FALSE(anim->setFrame(-1));
    EXPECT_EQ(anim->getFrame(), 0);
    // One error for the attribute, one for the call with -1. Frame 0 remains in both cases.
    EXPECT_EQ(log.lines('E').size(), 2u);
}

// The current frame's cell of the sheet is drawn at the origin.
TEST_F(VOAnimationTest, DrawsTheCurrentFrame) {
    const auto anim = make({{"frame", "6"}});
    test::RecordingRender render;
    anim->draw(render, 0, 0);
    // With five columns, frame 6 is column 1 of row 1, so the source spans x 8 to 16 and y 4 to 8.
    EXPECT_EQ(render.lines("drawImage"), (Lines{"drawImage anim.png 0 0 8 4 8 4 16 8"}));
    EXPECT_TRUE(anim->hitAlpha(0, 0, 0));
    EXPECT_FALSE(anim->hitAlpha(8, 0, -1));
}

// Finished and autokill: the list drops the animation at its next update.
TEST_F(VOAnimationTest, FinishedAutokillIsDroppedByItsList) {
    const auto list = std::make_shared<VOList>();
    // No autokill attribute is given here, and the object is dropped once finished, so autokill is
    // on by default.
    const auto anim = make({{"time", "100"}});
    const auto kept = make({{"time", "100"}, {"autokill", "false"}});
    list->add(anim);
    list->add(kept);
    list->update(10);
    EXPECT_EQ(list->size(), 2);
    anim->finish();
    kept->finish();
    list->update(10);
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(list->get(0), kept);
}

TEST(VOAnimationListTest, PassesTheRateToAnimatedChildrenInOrder) {
    const auto list = std::make_shared<VOAnimationList>();
    const auto frames = std::make_shared<image::FramedImage>(test::FakeImage::create(40, 4), 10, 1);
    const auto low = std::make_shared<VOAnimation>(frames, 0, 0, 1);
    const auto high = std::make_shared<VOAnimation>(frames, 0, 0, 2);
    list->add(high);
    list->add(low);
    list->add(std::make_shared<VOList>());  // not animated: skipped
    // 0.45 of ten frames is 4.5, so both children show frame 4.
    list->animate(0.45f);
    EXPECT_EQ(low->getFrame(), 4);
    EXPECT_EQ(high->getFrame(), 4);
    list->finish();
    EXPECT_TRUE(low->finished());
    EXPECT_TRUE(high->finished());
}

}  // namespace
}  // namespace kq::vo
