/*
 * Checks how a slider turns pointer positions and arrow keys into a value from 0 to 1, when it
 * sends its event, and what it draws. Input goes in through dispatch or process; a handled event
 * is consumed, and the slider's own event then reaches its parent, here a proxy that records it.
 * Animation changes the value without sending until finish is called. The drawing tests build
 * their sliders separately, without the proxy.
 */
#include "engine/vo/VSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/vo/VFramedSlider.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "support/RecordingEventProxy.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using event::KeyEvent;
using event::MouseEvent;
using Lines = std::vector<std::string>;

// The source is an empty weak reference, since these tests need no sender.
std::shared_ptr<MouseEvent> mouse(int32_t id, int32_t x, int32_t y) {
    return std::make_shared<MouseEvent>(core::ObjectWeak(), id, 0, 0, x, y, 1);
}

std::shared_ptr<KeyEvent> released(int32_t code) {
    return std::make_shared<KeyEvent>(core::ObjectWeak(), KeyEvent::KEY_RELEASED, code);
}

// A 200 x 10 slider at x = 50 with margins of 0.1 each side (20 pixels): the track runs from
// 70 to 230.
class VSliderTest : public testing::Test {
protected:
    void SetUp() override {
        slider->init(test::record({{"ax", "50"}, {"aw", "200"}, {"ah", "10"}, {"left", "0.1"},
                                   {"right", "0.1"}, {"eventid", "9"}}),
                     nullptr);
        // The slider reports to its parent, so the proxy must be attached before a test sends
        // input.
        slider->setParent(proxy);
    }

    std::shared_ptr<VSlider> slider = std::make_shared<VSlider>();
    std::shared_ptr<test::RecordingEventProxy> proxy = std::make_shared<test::RecordingEventProxy>();
};

// The value is the distance from the track's start over its length of 160: x 110 gives 40 / 160 =
// 0.25. Points on the margins are clamped, so 55 gives 0 and 249 gives 1.
TEST_F(VSliderTest, PointerPositionSetsTheValue) {
    const struct {
        int32_t id;
        int32_t x;
        float value;
    } cases[] = {
        {MouseEvent::MOUSE_PRESSED, 70, 0.0f},   {MouseEvent::MOUSE_PRESSED, 230, 1.0f},
        {MouseEvent::MOUSE_PRESSED, 150, 0.5f},  {MouseEvent::MOUSE_DRAGGED, 110, 0.25f},
        {MouseEvent::MOUSE_DRAGGED, 55, 0.0f},   {MouseEvent::MOUSE_DRAGGED, 249, 1.0f},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const auto e = mouse(c.id, c.x, 5);
        EXPECT_TRUE(slider->dispatch(e));
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        EXPECT_TRUE(e->isConsumed());
        EXPECT_EQ(proxy->count(), ++sent);  // every change sends the event
    }
    // What arrives is the slider's own event, not the mouse event that caused it.
    EXPECT_EQ(proxy->events().back(), slider->getEvent());
    // A move changes nothing.
    EXPECT_FALSE(slider->process(mouse(MouseEvent::MOUSE_MOVED, 100, 5)));
    // The value is still the 1.0 left by the last drag.
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
}

// A track without width would divide by zero: reported, value and event left alone.
TEST_F(VSliderTest, TrackWithoutWidthGivesNoValue) {
    slider->setValue(0.4f);
    // Margins of 0.5 and 0.5 leave a track of 0 pixels; 0.7 and 0.6 take 140 and 120 of the 200
    // and leave -60. Both have to be caught, so a test for zero alone would not do.
    for (const auto& [l, r] : {std::pair{0.5f, 0.5f}, std::pair{0.7f, 0.6f}}) {
        // A capture for each pair lets the count of one error apply to that pair.
        test::LogCapture log;
        slider->setMargins(l, r);
        const auto e = mouse(MouseEvent::MOUSE_PRESSED, 100, 5);
        EXPECT_FALSE(slider->process(e));
        EXPECT_FALSE(e->isConsumed());
        EXPECT_FLOAT_EQ(slider->getValue(), 0.4f);
        EXPECT_EQ(proxy->count(), 0u);
        EXPECT_EQ(log.lines('E').size(), 1u);
        test::RecordingRender render;
        slider->draw(render, 0, 0);  // draws without dividing either
    }
    slider->setMargins(0.0f, 0.0f);
    // With no margins the track is as wide as the slider, so a width of 0 leads to the same report
    // by another way.
    slider->setSize(0, 10);
    test::LogCapture log;
    EXPECT_FALSE(slider->process(mouse(MouseEvent::MOUSE_PRESSED, 50, 5)));
    EXPECT_EQ(log.lines('E').size(), 1u);
}

// 0.95 + 0.1 is clamped to 1.0, and the step back then starts from 1.0 and gives 0.9. The step
// happens on release, so the press of the same key does nothing and one stroke moves once.
TEST_F(VSliderTest, ArrowKeysMoveByATenth) {
    slider->setValue(0.95f);
    EXPECT_TRUE(slider->dispatch(released(KeyEvent::VK_RIGHT)));
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(proxy->count(), 1u);
    EXPECT_TRUE(slider->dispatch(released(KeyEvent::VK_LEFT)));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.9f);
    EXPECT_EQ(proxy->count(), 2u);
    const auto up = released(KeyEvent::VK_UP);
    EXPECT_FALSE(slider->process(up));
    // An unused key stays unconsumed, which leaves it free for another node.
    EXPECT_FALSE(up->isConsumed());
    EXPECT_FALSE(slider->process(std::make_shared<KeyEvent>(core::ObjectWeak(), KeyEvent::KEY_PRESSED,
                                                            KeyEvent::VK_RIGHT)));
    EXPECT_EQ(proxy->count(), 2u);
}

// The target is clamped like any other value, so 2.0 ends at 1.0. The parent hears once, from
// finish, and not for each step.
TEST_F(VSliderTest, AnimationMovesSilentlyAndSendsAtTheEnd) {
    slider->animate(0.3f);
    slider->animate(2.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(proxy->count(), 0u);
    slider->finish();
    EXPECT_EQ(proxy->count(), 1u);
}

// A two-column sheet: bar in column 0, the filled part cut from column 1; the pointer
// centred on the value's position.
TEST(VSliderDrawTest, BarFilledPartAndPointer) {
    test::PictureScope files;
    files.addSheet("s.png", 2, 2, 20, 10);
    files.addSheet("p.png", 1, 1, 6, 4);
    const auto slider = std::dynamic_pointer_cast<VSlider>(xml::VOFactory::Create(
        "slider",
        test::record({{"src", "s.png"}, {"cols", "2"}, {"rows", "2"}, {"aw", "100"}, {"ah", "4"},
                      {"value", "0.1"}, {"pointer", "p.png"}}),
        files.scope()));
    ASSERT_NE(slider, nullptr);
    // The given width of 100 stands although a frame is 20 wide; the height of 4 is less than the
    // frame's 10 and gives way.
    EXPECT_EQ(slider->getWidth(), 100);
    EXPECT_EQ(slider->getHeight(), 10);  // grown to the frame height
    test::RecordingRender render;
    slider->draw(render, 0, 0);
    // Active state: row 1.
    EXPECT_EQ(render.lines("drawImage"), (Lines{"drawImage s.png 0 0 20 10 0 10 20 20",
                                                "drawImage s.png 0 0 10 10 20 10 30 20",
                                                "drawImage p.png 7 3 13 7 0 0 6 4"}));
    EXPECT_EQ(render.depth(), 0u);
}

TEST(VSliderDrawTest, FramedSliderReadsTheSameAttributes) {
    VFramedSlider slider;
    slider.init(test::record({{"aw", "80"}, {"value", "0.75"}, {"left", "0.25"}}), nullptr);
    EXPECT_EQ(slider.getWidth(), 80);
    EXPECT_FLOAT_EQ(slider.getValue(), 0.75f);
    // Margins are fractions of the slider's width: 0.25 * 80 = 20. The right one isn't given and
    // stays 0.
    EXPECT_EQ(slider.getLeftMargin(), 20);
    EXPECT_EQ(slider.getRightMargin(), 0);
}

}  // namespace
}  // namespace kq::vo
