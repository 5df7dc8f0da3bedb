/*
 * Checks the state handler behind interactive objects: how mouse, key and focus events move it
 * between states 0 (disabled), 1 (normal), 2 (highlighted) and 3 (selected), what it answers, and
 * whether it consumes the event. The fixture places two buttons in a selected list, and most of
 * its tests dispatch an event to a button, then read the state, the event's consumed flag and an
 * activation counter. The remaining tests drive a bare handler through its attributes, its state
 * mapping and its error log.
 */
#include "engine/ivo/IVOHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/CursorManager.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "headless/LogCapture.h"
#include "support/TestNodes.h"

namespace kq::ivo {
namespace {

using event::FocusEvent;
using event::KeyEvent;
using event::MouseEvent;
using test::TestButton;

// A true consumed flag plays the part of an object that was offered the event earlier and took it.
std::shared_ptr<MouseEvent> mouse(int32_t id, int32_t x, int32_t y, bool consumed = false) {
    auto e = std::make_shared<MouseEvent>(core::ObjectWeak(), id, 0, 0, x, y, 1);
    e->setConsumed(consumed);
    return e;
}

std::shared_ptr<KeyEvent> key(int32_t id, int32_t code) {
    return std::make_shared<KeyEvent>(core::ObjectWeak(), id, code);
}

// A button at (0, 0) 10 by 10 in a root list whose own state is SELECTED, so that the button
// counts as focused exactly when it is the list's focus.
class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<vo::VOList>();
        // The button's focus depends on the list's state as well, so without this line the rows
        // that need a focused button could not be set up.
        root->getHandler()->set(Stateable::State::SELECTED);
        button = std::make_shared<TestButton>("b", 0, 0, 0, 10, 10);
        other = std::make_shared<TestButton>("o", 50, 0, 0, 10, 10);
        root->add(button);
        root->add(other);
    }

    // Focus is taken from the button by giving it to the other one, so the list has a focused
    // object either way.
    void focus(bool on) { root->setFocus(on ? IVObjectPtr(button) : IVObjectPtr(other)); }

    std::shared_ptr<vo::VOList> root;
    std::shared_ptr<TestButton> button;
    std::shared_ptr<TestButton> other;
};

// One row: the starting state, the event and its surroundings, then the expected state, the value
// dispatch() returns and the event's consumed flag. The answer and the flag are separate: a move
// inside a highlighted button is consumed but answered with false.
struct Transition {
    int32_t state;
    int32_t id;
    bool consumed;
    bool inside;
    bool focused;
    int32_t stateAfter;
    bool answer;
    bool consumedAfter;
};

TEST_F(HandlerFixture, MouseTransitionTable) {
    constexpr int32_t MOVED = MouseEvent::MOUSE_MOVED;
    constexpr int32_t PRESSED = MouseEvent::MOUSE_PRESSED;
    constexpr int32_t RELEASED = MouseEvent::MOUSE_RELEASED;
    const std::vector<Transition> table = {
        // (state, event, consumed, inside, focused) -> (state, answer, consumed)
        {1, MOVED, false, true, false, 2, true, true},      // moves in: highlighted, routing ends
        {1, MOVED, true, true, false, 1, false, true},      // another object took the pointer
        {2, MOVED, false, true, false, 2, false, true},     // moves inside: consumed, routing goes on
        {2, MOVED, true, true, false, 1, true, true},       // taken by an object above
        {2, MOVED, true, true, true, 2, false, true},       // ... but focused: stays
        {3, MOVED, false, true, true, 2, false, true},      // selected object re-highlighted
        {2, MOVED, false, false, false, 1, true, false},    // leaves
        {2, MOVED, false, false, true, 3, true, false},     // leaves while focused
        {1, MOVED, false, false, false, 1, false, false},   // outside, not highlighted
        {2, PRESSED, false, false, false, 2, false, false}, // a press outside is not seen
        {1, PRESSED, false, true, false, 3, true, true},
        {2, PRESSED, true, true, false, 2, false, true},
        {2, RELEASED, false, true, false, 3, true, true},   // selects and activates
        {3, RELEASED, true, true, false, 3, false, true},   // consumed release: nothing
        {1, MouseEvent::MOUSE_DRAGGED, false, true, false, 1, false, false},
        {0, MOVED, false, true, false, 0, false, false},    // disabled objects take nothing
        {0, PRESSED, false, true, false, 0, false, false},
        {0, RELEASED, false, true, false, 0, false, false},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Transition& t = table[i];
        // Focus comes first and the state last, because a focus change can itself move the state
        // and would overwrite the row's starting value.
        focus(t.focused);
        button->getHandler()->set(t.state);
        button->activations = 0;
        // Checks that the setup took hold, so a failure here is not mistaken for a wrong
        // transition.
        ASSERT_EQ(button->getState(), t.state) << "row " << i;
        ASSERT_EQ(button->focused(), t.focused) << "row " << i;
        // x = 30 lies between the two buttons, which cover 0 to 10 and 50 to 60, so an outside
        // event hits neither.
        auto e = mouse(t.id, t.inside ? 5 : 30, 5, t.consumed);
        EXPECT_EQ(button->dispatch(e), t.answer) << "row " << i;
        EXPECT_EQ(button->getState(), t.stateAfter) << "row " << i;
        EXPECT_EQ(e->isConsumed(), t.consumedAfter) << "row " << i;
        // Only a release that the button answers activates it; presses and refused releases leave
        // the counter at 0.
        EXPECT_EQ(button->activations, t.id == RELEASED && t.answer ? 1 : 0) << "row " << i;
    }
}

TEST_F(HandlerFixture, PressThenReleaseActivatesOnce) {
    EXPECT_TRUE(button->dispatch(mouse(MouseEvent::MOUSE_PRESSED, 5, 5)));
    // The press already selects the button, but activation waits for the release.
    EXPECT_EQ(button->activations, 0);
    EXPECT_TRUE(button->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 5, 5)));
    EXPECT_EQ(button->activations, 1);
    EXPECT_TRUE(button->focused());
}

TEST_F(HandlerFixture, ChangeTableRefusesTheMoveToHighlighted) {
    xml::Attributes a;
    // The entry for state 1 lists 0 as its only target, so a request for 2 is refused while
    // disabling still works.
    a.set("states.1", "0");
    button->init(a, nullptr);
    auto e = mouse(MouseEvent::MOUSE_MOVED, 5, 5);
    EXPECT_FALSE(button->dispatch(e));
    // A refused move leaves the event free for other objects, unlike the accepted move from the
    // same state, which consumes it.
    EXPECT_FALSE(e->isConsumed());
    EXPECT_EQ(button->getState(), 1);
    button->disable();
    EXPECT_EQ(button->getState(), 0);
}

TEST_F(HandlerFixture, HotSpotLimitsTheReactingPart) {
    button->setSize(40, 10);
    // The spot is given as fractions of the size: on 40 pixels, 0.25 and 0.5 make a strip from x =
    // 10 to x = 30 over the full height. A pointer at 8 covers 7 to 9 and misses it; one at 12
    // covers 11 to 13 and hits.
    button->getHandler()->setSpot(0.25f, 0.0f, 0.5f, 1.0f);
    // The event spot is 2 pixels wide around the pointer: (x - 1, y - 1, 2, 2).
    EXPECT_FALSE(button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 8, 5)));
    EXPECT_TRUE(button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 12, 5)));
    EXPECT_TRUE(button->getHandler()->hitSpot(20, 5, button.get()));
    EXPECT_FALSE(button->getHandler()->hitSpot(35, 5, button.get()));

    // A spot of width 0 never reacts, even with the pointer on its edge.
    button->getHandler()->set(1);
    button->getHandler()->setSpot(0.25f, 0.0f, 0.0f, 1.0f);
    // The pointer covers 9 to 11, right across the empty spot at x = 10.
    EXPECT_FALSE(button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 10, 5)));
    EXPECT_EQ(button->getState(), 1);
}

TEST_F(HandlerFixture, FocusEventsFollowTheState) {
    IVOHandler& h = *button->getHandler();
    const auto lost = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::LOST);
    const auto get = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::GET);
    const auto check = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::CHECK);
    // Gaining focus selects the object, a check only asks, and losing focus returns it to normal.
    EXPECT_TRUE(h.process(get, button.get()));
    EXPECT_EQ(h.getState(), 3);
    EXPECT_TRUE(h.process(check, button.get()));
    EXPECT_TRUE(h.process(lost, button.get()));
    EXPECT_EQ(h.getState(), 1);
    // A disabled object refuses focus and denies having it. Losing focus is still answered with
    // true but must not lift it from state 0 to 1.
    h.set(0);
    EXPECT_FALSE(h.process(get, button.get()));
    EXPECT_FALSE(h.process(check, button.get()));
    EXPECT_TRUE(h.process(lost, button.get()));
    EXPECT_EQ(h.getState(), 0);
}

TEST_F(HandlerFixture, EnterReleasedActivates) {
    auto e = key(KeyEvent::KEY_RELEASED, KeyEvent::VK_ENTER);
    EXPECT_TRUE(button->dispatch(e));
    EXPECT_TRUE(e->isConsumed());
    EXPECT_EQ(button->activations, 1);
    // Pressing the key does nothing by itself, so holding Enter down cannot activate the button
    // repeatedly.
    EXPECT_FALSE(button->dispatch(key(KeyEvent::KEY_PRESSED, KeyEvent::VK_ENTER)));
    EXPECT_EQ(button->activations, 1);
}

TEST_F(HandlerFixture, HoverShowsTheNamedCursorOnce) {
    // Counts calls without looking at the object passed: "hand" is defined nowhere in this test,
    // and the call is still expected.
    struct Cursors : public engine::CursorManager {
        void setCursor(const VObjectPtr&) override { ++shown; }
        void setCursors(bool) override {}
        void setDefaultCursor() override {}
        int shown = 0;
    };
    engine::CursorManager::Reset();
    auto cursors = std::make_shared<Cursors>();
    engine::CursorManager::Init(cursors);
    xml::Attributes a;
    a.set("cursor", "hand");
    button->init(a, nullptr);
    EXPECT_TRUE(button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 5, 5)));
    EXPECT_EQ(cursors->shown, 1);
    // Leaves and enters again. The button becomes highlighted a second time, but the cursor name
    // has not changed since the last call.
    button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 30, 5));
    button->dispatch(mouse(MouseEvent::MOUSE_MOVED, 5, 5));
    EXPECT_EQ(cursors->shown, 1);  // the same name again changes nothing
    other->dispatch(mouse(MouseEvent::MOUSE_MOVED, 55, 5));
    EXPECT_EQ(cursors->shown, 1);  // no cursor named: nothing is set
    // Removes the local service so that later tests do not reach it.
    engine::CursorManager::Reset();
}

struct MapCase {
    std::string states;
    IVOHandler::Map stored;  // the state stored for requests 0..3
};

TEST(IVOHandlerTest, StatesAttributeMapsRequests) {
    // A single digit from 1 to 4 picks the default mapping for that many looks. A longer string is
    // read digit by digit, the digit at position i being the state stored for request i: "0112"
    // turns request 3 into 2. Positions it does not cover keep their own number, as 2 and 3 do for
    // "00", and digits past the fourth are ignored.
    const std::vector<MapCase> cases = {
        {"1", {0, 0, 0, 0}}, {"2", {0, 0, 1, 1}}, {"3", {0, 1, 1, 2}},   {"4", {0, 1, 2, 3}},
        {"0112", {0, 1, 1, 2}}, {"00", {0, 0, 2, 3}}, {"32100", {3, 2, 1, 0}},
    };
    for (const MapCase& c : cases) {
        IVOHandler h;
        xml::Attributes a;
        a.set("states", c.states);
        h.init(a, nullptr);
        for (int32_t s = 0; s < 4; ++s) {
            // The change table allows everything, so the stored state is the mapped request.
            IVOHandler fresh;
            fresh.init(a, nullptr);
            fresh.set(s);
            EXPECT_EQ(fresh.getState(), c.stored[s]) << c.states << " request " << s;
            EXPECT_EQ(h.getStateMapping(s), c.stored[s]) << c.states;
        }
    }
}

TEST(IVOHandlerTest, OutOfRangeStatesAreLoggedNotUsed) {
    test::LogCapture log;
    IVOHandler h;
    xml::Attributes a;
    a.set("states", "9");
    a.set("state", int32_t{7});
    h.init(a, nullptr);
    // Both attributes are refused, so the handler keeps its defaults: no map and state 1.
    EXPECT_FALSE(h.hasStateMap());
    EXPECT_EQ(h.getState(), 1);
    EXPECT_FALSE(h.set(-1));
    EXPECT_FALSE(h.set(4));
    EXPECT_EQ(h.getStateMapping(4), -1);
    // The bad entry is accepted here and only reported when a request reaches it: set(1) maps to
    // 9, fails and leaves the state at 1.
    h.setStateMap(0, 9, 2, 3);
    EXPECT_FALSE(h.set(1));
    EXPECT_EQ(h.getState(), 1);
    // One error for each refused value, in order.
    EXPECT_EQ(log.lines('E'), (std::vector<std::string>{
                                  "[E] : IVOHandler : Exception : states \"9\" names no state mapping",
                                  "[E] : IVOHandler : Exception : state 7 is not a state",
                                  "[E] : IVOHandler : Exception : state -1 is not a state",
                                  "[E] : IVOHandler : Exception : state 4 is not a state",
                                  "[E] : IVOHandler : Exception : no state mapping for state 4",
                                  "[E] : IVOHandler : Exception : state map gives 9, not a state",
                              }));
}

TEST(IVOHandlerTest, DefaultMappingTable) {
    // No looks, or a negative number of them, gives -1 for a state that is itself valid.
    EXPECT_EQ(IVOHandler::getDefaultMapping(0, 2), -1);
    EXPECT_EQ(IVOHandler::getDefaultMapping(-3, 2), -1);
    // The look of states 0..3 for one to four looks, written out.
    const IVOHandler::Map looks[4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 2}, {0, 1, 2, 3}};
    for (int32_t frames = 1; frames <= 4; ++frames) {
        for (int32_t s = 0; s < 4; ++s) {
            EXPECT_EQ(IVOHandler::getDefaultMapping(frames, s), looks[frames - 1][s])
                << frames << " looks, state " << s;
        }
    }
    // The capture starts here so that it holds just the two errors below: five looks, and a state
    // above 3.
    test::LogCapture log;
    EXPECT_EQ(IVOHandler::getDefaultMapping(5, 0), -1);
    EXPECT_EQ(IVOHandler::getDefaultMapping(2, 4), -1);
    EXPECT_EQ(log.lines('E').size(), 2u);
}

TEST(IVOHandlerTest, AttributesConfigureTheHandler) {
    IVOHandler h;
    xml::Attributes a;
    a.set("enabled", false);
    a.set("spotx", 0.5f);
    a.set("hit.alpha", int32_t{16});
    a.set("hit.childs", true);
    a.set("followmouse", true);
    a.set("cursor", "hand");
    h.init(a, nullptr);
    // With no "state" attribute given, "enabled" set to false puts the handler in state 0.
    EXPECT_EQ(h.getState(), 0);
    EXPECT_FLOAT_EQ(h.getSpot().x, 0.5f);
    // Only spotx was set; the other parts of the spot keep their defaults, so the width is still
    // the full 1.0.
    EXPECT_FLOAT_EQ(h.getSpot().width, 1.0f);
    EXPECT_EQ(h.getHitAlpha(), 16);
    EXPECT_TRUE(h.isHitChilds());
    EXPECT_TRUE(h.isFollowMouse());
    EXPECT_EQ(h.getCursor(), "hand");
    // A second init without those names keeps the state (the default follows it) and drops the
    // cursor.
    h.init(xml::Attributes(), nullptr);
    EXPECT_EQ(h.getState(), 0);
    EXPECT_FALSE(h.getCursor().has_value());
}

}  // namespace
}  // namespace kq::ivo
