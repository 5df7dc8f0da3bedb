/*
 * Builds a list button from attributes and checks how state, activation and focus pass between it
 * and its children. State goes down: a new state is handed to the children, and the button reports
 * a change when a child's look changes. Events go up: the state event and the button's own event
 * reach the recording proxy set as its parent, where the tests count them.
 */
#include "engine/ivo/VListButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/image/FramedImage.h"
#include "engine/ivo/VStateImage.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "support/PictureScope.h"
#include "support/RecordingEventProxy.h"
#include "support/TestNodes.h"

namespace kq::ivo {
namespace {

using test::Journal;
using test::TestButton;

// A state image with one frame per state look.
std::shared_ptr<VStateImage> look(int32_t states) {
    // The sheet is one row of 4 x 4 frames, so look(4) is 16 x 4 with four columns, one frame for
    // each look.
    auto image = std::make_shared<VStateImage>();
    image->setFrames(std::make_shared<image::FramedImage>(test::FakeImage::create(4 * states, 4), states, 1),
                     true, true);
    image->setStates(states);
    return image;
}

class VListButtonTest : public testing::Test {
protected:
    void SetUp() override {
        button = std::dynamic_pointer_cast<VListButton>(xml::VOFactory::Create(
            "listbutton", test::record({{"id", "svc"}, {"state.eventid", "77"}}), nullptr));
        ASSERT_NE(button, nullptr);
        button->setParent(proxy);
    }

    // Compares pointers, not ids, so n is how often this very event object arrived, whatever else
    // the proxy has recorded.
    std::size_t sent(const std::shared_ptr<event::KQEvent>& e) const {
        std::size_t n = 0;
        for (const auto& got : proxy->events()) {
            n += got == e ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<test::RecordingEventProxy> proxy = std::make_shared<test::RecordingEventProxy>();
    std::shared_ptr<VListButton> button;
};

TEST_F(VListButtonTest, ChildrenFollowItsState) {
    const auto two = look(2);
    const auto four = look(4);
    button->add(two);
    button->add(four);
    EXPECT_EQ(two->getState(), Stateable::State::ACTIVE);

    // 1 -> 0: the four-look child changes, the two-look one keeps look 0; a disabled
    // button sends nothing.
    EXPECT_TRUE(button->getHandler()->set(0, button.get()));
    EXPECT_EQ(four->getState(), 0);
    EXPECT_EQ(two->getState(), 0);
    EXPECT_EQ(sent(button->getStateEvent()), 0u);

    // 0 -> 2: both looks change and the state event climbs.
    EXPECT_TRUE(button->getHandler()->set(2, button.get()));
    // State 2 moves the two-look child to look 1 and the four-look child to look 2, yet the button
    // sends a single event.
    EXPECT_EQ(sent(button->getStateEvent()), 1u);
    EXPECT_EQ(button->getStateEvent()->getID(), 77);

    // A child added now takes the current state.
    const auto late = look(4);
    button->add(late);
    EXPECT_EQ(late->getState(), 2);

    // No look changes: no state event.
    const auto only = std::make_shared<VListButton>();
    // A child with one look shows the same frame for states 1 and 3, so nothing changes.
    only->add(look(1));
    EXPECT_FALSE(only->setState(3));
}

TEST_F(VListButtonTest, ActivationActivatesChildrenThenSendsItsEvent) {
    const Journal journal = test::makeJournal();
    button->add(std::make_shared<TestButton>("b", 0, 0, 2, 5, 5, journal));
    // Added second but activated first: the child with the lower fourth argument, 1 against 2,
    // comes earlier in the list.
    button->add(std::make_shared<TestButton>("a", 0, 0, 1, 5, 5, journal));
    EXPECT_TRUE(button->activate());
    EXPECT_EQ(*journal, (std::vector<std::string>{"activate a", "activate b"}));
    ASSERT_NE(button->getEvent(), nullptr);
    // With no eventid attribute, the event's id is the hash of the button's own id.
    EXPECT_EQ(button->getEvent()->getID(), util::Utf16::hash("svc"));
    EXPECT_EQ(sent(button->getEvent()), 1u);
}

// Without focusable children the container button holds the focus itself.
TEST_F(VListButtonTest, HoldsTheFocusItself) {
    button->add(look(2));
    const auto check = std::make_shared<event::FocusEvent>(core::ObjectWeak(), event::FocusEvent::TYPE::CHECK);
    EXPECT_TRUE(button->process(check));
    button->disable();
    EXPECT_FALSE(button->process(check));
}

}  // namespace
}  // namespace kq::ivo
