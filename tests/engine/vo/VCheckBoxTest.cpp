/*
 * Checks how a check box picks a frame from its state and its checked flag, and how activation
 * flips the flag and sends an event. Frames are set directly from a fake sheet for the mapping
 * tests, while the activation test goes through xml::VOFactory and a picture scope. The frame is
 * twice the look chosen for the state, plus one when checked. A look of -1 stands for having no
 * pair, which makes the result negative and draws nothing.
 */
#include "engine/vo/VCheckBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/image/FramedImage.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "support/RecordingEventProxy.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using Lines = std::vector<std::string>;

std::shared_ptr<image::FramedImage> sheetOf(int frames) {
    return std::make_shared<image::FramedImage>(test::FakeImage::create(4 * frames, 4, "cb"), frames, 1);
}

// Frames come in (unchecked, checked) pairs, one pair per state look.
TEST(VCheckBoxTest, FramePairsByStateLook) {
    // Four frames are two looks: states 0 and 1 use look 0, states 2 and 3 look 1, so state 3
    // checked is 2 * 1 + 1 = 3. Six frames are three looks, mapped 0, 1, 1, 2, so state 3 checked
    // is 5. With one frame or none the look is -1, giving -2 unchecked and -1 checked.
    const struct {
        int frames;
        int32_t state;
        bool checked;
        int32_t frame;
    } cases[] = {
        {4, 1, false, 0}, {4, 1, true, 1}, {4, 2, false, 2}, {4, 3, true, 3}, {4, 0, true, 1},
        {2, 3, true, 1},  {6, 2, false, 2}, {6, 3, true, 5}, {8, 3, true, 7}, {8, 0, false, 0},
        {1, 1, false, -2}, {1, 1, true, -1}, {0, 3, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, state " + std::to_string(c.state) +
                     (c.checked ? " checked" : ""));
        test::LogCapture quiet;
        VCheckBox box;
        // For zero frames setFrames is not called, so the box is tested with no sheet.
        if (c.frames > 0) {
            box.setFrames(sheetOf(c.frames));
        }
        box.getHandler()->set(c.state);
        box.setValue(c.checked);
        EXPECT_EQ(box.getStateValue(), c.frame);
    }
}

// Pairs beyond the fourth have no row in the mapping: reported, and never shown.
TEST(VCheckBoxTest, MoreFramesThanLooksAreReportedAndUnused) {
    test::LogCapture log;
    VCheckBox box;
    // Ten frames are five pairs, one more than there are states. The checked frames reached are 1,
    // 3, 5 and 7.
    box.setFrames(sheetOf(10));
    EXPECT_EQ(log.lines('W').size(), 1u);
    box.setValue(true);
    for (int32_t s = 0; s < 4; ++s) {
        box.getHandler()->set(s);
        EXPECT_EQ(box.getStateValue(), 2 * s + 1);
    }
    EXPECT_TRUE(log.lines('E').empty());
}

TEST(VCheckBoxTest, WithoutAPairNothingIsDrawn) {
    test::LogCapture log;
    VCheckBox box;
    box.setFrames(sheetOf(1));
    test::RecordingRender render;
    box.draw(render, 0, 0);
    EXPECT_TRUE(render.lines("drawImage").empty());
    EXPECT_EQ(render.depth(), 0u);
}

TEST(VCheckBoxTest, ActivationTogglesThenSends) {
    test::PictureScope files;
    files.addSheet("cb.png", 4, 1, 4, 4);
    const auto proxy = std::make_shared<test::RecordingEventProxy>();
    const auto box = std::dynamic_pointer_cast<VCheckBox>(xml::VOFactory::Create(
        "checkbox", test::record({{"src", "cb.png"}, {"cols", "4"}, {"value", "true"}, {"eventid", "5"}}),
        files.scope()));
    ASSERT_NE(box, nullptr);
    // The proxy is set as the direct parent, so each activation's event arrives there without a
    // list in between.
    box->setParent(proxy);
    EXPECT_TRUE(box->getValue());

    EXPECT_TRUE(box->activate());
    EXPECT_FALSE(box->getValue());
    EXPECT_TRUE(box->activate());
    EXPECT_TRUE(box->getValue());
    // Must be an ASSERT, since the next line indexes into the events.
    ASSERT_EQ(proxy->count(), 2u);
    EXPECT_EQ(proxy->events()[0], box->getEvent());

    // Selected and checked: frame 3.
    test::RecordingRender render;
    box->draw(render, 0, 0);
    EXPECT_EQ(render.lines("drawImage"), (Lines{"drawImage cb.png 0 0 4 4 12 0 16 4"}));
    // The box was checked, so false is the value after the switch.
    EXPECT_FALSE(box->switchValue());
}

}  // namespace
}  // namespace kq::vo
