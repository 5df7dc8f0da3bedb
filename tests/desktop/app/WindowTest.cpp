/*
 * Feeds hand-built SDL events to a Window and checks what comes out: the input events it puts on
 * the global event queue, the calls it makes on its host, and what it does to an open text field
 * and the cursor. The fixture wires a real Window and Screens to a recording fake host. Each test
 * sends events through processEvent(), then empties the queue with drain() and compares ids,
 * positions or key codes. The queue and the screen manager are shared by the whole process, so the
 * fixture clears the queue before and after each test.
 */
#include "desktop/app/Window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "desktop/app/EditOverlay.h"
#include "desktop/app/Screens.h"
#include "desktop/app/WindowHost.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/VOEditBox.h"

namespace kq::desktop::app {
namespace {

using event::KeyEvent;
using event::MouseEvent;

// Stands in for the program around the window: it hands out the real screen manager and its lock,
// and writes down each window callback by name so that a test can compare their order.
class FakeHost : public WindowHost {
public:
    std::shared_ptr<kq::engine::ScreenManager> getScreenManager() override {
        return kq::engine::ScreenManager::getInstance();
    }
    // The mutex is recursive, so a thread that already holds the screens may ask for them again
    // without blocking itself.
    std::unique_lock<std::recursive_mutex> lockScreens() override {
        return std::unique_lock(getScreenManager()->lock());
    }
    bool isCurrentWindow(const Window*) override { return true; }
    void onClose() override { calls.push_back("close"); }
    void onMinimize() override { calls.push_back("minimize"); }
    void onRestore() override { calls.push_back("restore"); }
    void onActivate() override { calls.push_back("activate"); }
    void onDeactivate() override { calls.push_back("deactivate"); }
    // Claims F10 alone as a debug key, which lets the key test show that a claimed key is still
    // queued.
    bool processDebugKeys(const KeyEvent& e) override { return e.getKeyCode() == KeyEvent::VK_F10; }
    std::vector<std::string> calls;
};

// A text-entry field over a fixed window rectangle that records how it was closed.
class FakeField : public EditOverlay {
public:
    explicit FakeField(SDL_Rect area) : area(area) {}
    BoxPtr getBox() const override { return nullptr; }
    bool isActive() const override { return active; }
    void activate() override { active = true; }
    void deactivate(bool keep, bool notify) override {
        active = false;
        // Keeps both flags of each close, in call order, so a test sees how often the field was
        // closed as well as how.
        closes.push_back({keep, notify});
    }
    void paint(core::Graphics&) override {}
    bool handleEvent(const SDL_Event&) override { return false; }
    bool covers(int32_t x, int32_t y) const override {
        // The right and bottom edges lie outside: with x = 100 and w = 200, 299 is covered and 300
        // is not.
        return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
    }
    SDL_Rect area;
    bool active = false;
    std::vector<std::pair<bool, bool>> closes;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set on the manager's class, not on this fixture, and comes before the
        // Screens and the Window are built. The letterbox test's numbers depend on 800 by 600.
        kq::engine::ScreenManager::setScreenSize(800, 600);
        drain();
        screens = std::make_shared<Screens>(kq::engine::ScreenManager::getInstance());
        window = std::make_shared<Window>(host, screens, "t");
        window->init();
        // With no mode as the first argument, window positions reach the game unchanged: a press
        // at 10,20 is reported at 10,20.
        window->setMode(std::nullopt, DisplayMode{1280, 1024, 32, 60});
    }
    void TearDown() override { drain(); }
    // Takes events out oldest first until none is left. A second call therefore sees only what was
    // queued since the first.
    static std::vector<std::shared_ptr<event::Event>> drain() {
        std::vector<std::shared_ptr<event::Event>> out;
        while (event::Events::hasItems()) {
            out.push_back(event::Events::next());
        }
        return out;
    }
    // The state holds the mouse buttons down during the move; the default 0 is a plain move,
    // SDL_BUTTON_LMASK a drag.
    static SDL_Event motion(int x, int y, uint32_t state = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        return e;
    }
    static SDL_Event button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.clicks = 1;
        return e;
    }
    static std::vector<int32_t> ids(const std::vector<std::shared_ptr<event::Event>>& events) {
        std::vector<int32_t> out;
        for (const auto& e : events) {
            out.push_back(e->getID());
        }
        return out;
    }
    // Declared before the window so that it is destroyed after it, since the window calls back
    // into it.
    FakeHost host;
    std::shared_ptr<Screens> screens;
    std::shared_ptr<Window> window;
};

// The click (500) is an extra event queued after the press (501) and the release (502), and
// carries their position.
TEST_F(WindowTest, PressAndReleaseInPlaceAddAClick) {
    window->processEvent(button(true, 10, 20));
    window->processEvent(button(false, 10, 20));
    auto events = drain();
    // An ASSERT, so that a shorter list ends the test before events[2] is read.
    ASSERT_EQ(ids(events), (std::vector<int32_t>{501, 502, 500}));
    auto click = std::dynamic_pointer_cast<MouseEvent>(events[2]);
    EXPECT_EQ(click->getX(), 10);
    EXPECT_EQ(click->getY(), 20);
    EXPECT_EQ(click->getButton(), MouseEvent::BUTTON1);
    // Masked to the one bit, so other modifiers that may be set don't matter.
    EXPECT_EQ(click->getModifiers() & event::InputEvent::BUTTON1_MASK, event::InputEvent::BUTTON1_MASK);
}

TEST_F(WindowTest, APressOnTheOpenFieldKeepsItOpenAndAPressElsewhereClosesItKeepingTheText) {
    struct Case {
        int x, y;
        bool staysOpen;
    };
    // The field covers x 100..299, y 50..89 of the window.
    const Case cases[] = {
        {100, 50, true},  {200, 70, true},  {299, 89, true},  {99, 70, false},
        {300, 70, false}, {200, 49, false}, {200, 90, false}, {10, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::shared_ptr<FakeField> field;
        // The factory refers to this pass's local field, so it must be set again on each pass
        // before edit() calls it.
        screens->setEditFactory([&field](const EditOverlay::BoxPtr&, const geom::AffineTransform&) {
            field = std::make_shared<FakeField>(SDL_Rect{100, 50, 200, 40});
            return field;
        });
        ASSERT_TRUE(screens->edit(std::make_shared<ivo::VOEditBox>()));
        ASSERT_TRUE(field && field->isActive());
        window->processEvent(button(true, c.x, c.y));
        EXPECT_EQ(field->isActive(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_TRUE(field->closes.empty());
        } else {
            // Exactly one close, with keep true and notify false.
            EXPECT_EQ(field->closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
        }
        // Either way the press reaches the game.
        window->processEvent(button(false, c.x, c.y));
        // Draining here also leaves the queue empty for the next case.
        EXPECT_EQ(ids(drain()), (std::vector<int32_t>{501, 502, 500}));
    }
}

// Two pixels of movement are enough to drop the click. The drag (506) is queued between press and
// release although updateMouse() is never called.
TEST_F(WindowTest, MovingBetweenPressAndReleaseGivesNoClick) {
    window->processEvent(button(true, 10, 20));
    window->processEvent(motion(12, 20, SDL_BUTTON_LMASK));
    window->processEvent(button(false, 12, 20));
    EXPECT_EQ(ids(drain()), (std::vector<int32_t>{501, 506, 502}));
}

TEST_F(WindowTest, ClicksAreMappedThroughTheLetterbox) {
    window->setMode(DisplayMode{1280, 1024, 32, 60}, DisplayMode{1280, 1024, 32, 60});
    // The 800 by 600 picture is scaled by min(1280/800, 1024/600) = 1.6 to 1280 by 960, leaving
    // bars of 32 above and below. So x is 160 / 1.6 = 100 and y is (192 - 32) / 1.6 = 100.
    window->processEvent(button(true, 160, 192));
    auto press = std::dynamic_pointer_cast<MouseEvent>(drain().at(0));
    EXPECT_EQ(press->getX(), 100);
    EXPECT_EQ(press->getY(), 100);
}

TEST_F(WindowTest, MovesWithinAFrameQueueOneEventWithTheLastPosition) {
    window->processEvent(motion(5, 5));
    window->processEvent(motion(7, 9));
    window->processEvent(motion(30, 40));
    EXPECT_TRUE(drain().empty());  // moves are only recorded
    window->updateMouse();
    auto events = drain();
    ASSERT_EQ(events.size(), 1u);
    auto me = std::dynamic_pointer_cast<MouseEvent>(events[0]);
    // Compares pointers: the queued event is the very object that getMoveEvent() returns.
    EXPECT_EQ(me, window->getMoveEvent());
    EXPECT_EQ(me->getID(), 503);
    EXPECT_EQ(me->getX(), 30);
    EXPECT_EQ(me->getY(), 40);
    window->updateMouse();  // no movement: nothing
    EXPECT_TRUE(drain().empty());
}

TEST_F(WindowTest, TypedTextBecomesKeyTypedWithCodeZero) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Three bytes but two characters: C3 A9 is the UTF-8 form of U+00E9, so two events are
    // expected, not three.
    std::strcpy(e.text.text, "a\xC3\xA9");
    window->processEvent(e);
    auto events = drain();
    ASSERT_EQ(events.size(), 2u);
    auto a = std::dynamic_pointer_cast<KeyEvent>(events[0]);
    auto eacute = std::dynamic_pointer_cast<KeyEvent>(events[1]);
    EXPECT_EQ(a->getID(), KeyEvent::KEY_TYPED);
    EXPECT_EQ(a->getKeyCode(), 0);
    EXPECT_EQ(a->getKeyChar(), U'a');
    EXPECT_EQ(eacute->getKeyChar(), U'\u00e9');
}

// Right shift shares its code with the other shift and is told apart by location alone; keypad 5
// has both its own code and the keypad location.
TEST_F(WindowTest, KeysAreTranslatedAndQueuedEvenWhenTheDebugKeysSawThem) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scan;
        int32_t code;
        int32_t location;
    };
    const Case cases[] = {
        {SDLK_F10, SDL_SCANCODE_F10, KeyEvent::VK_F10, KeyEvent::KEY_LOCATION_STANDARD},
        {SDLK_q, SDL_SCANCODE_Q, KeyEvent::VK_Q, KeyEvent::KEY_LOCATION_STANDARD},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KeyEvent::VK_SHIFT, KeyEvent::KEY_LOCATION_RIGHT},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KeyEvent::VK_NUMPAD5, KeyEvent::KEY_LOCATION_NUMPAD},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyEvent::VK_LEFT, KeyEvent::KEY_LOCATION_STANDARD},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = c.sym;
        e.key.keysym.scancode = c.scan;
        window->processEvent(e);
        auto events = drain();
        ASSERT_EQ(events.size(), 1u);
        auto k = std::dynamic_pointer_cast<KeyEvent>(events[0]);
        EXPECT_EQ(k->getID(), KeyEvent::KEY_RELEASED);
        EXPECT_EQ(k->getKeyCode(), c.code);
        EXPECT_EQ(k->getKeyLocation(), c.location);
    }
}

TEST_F(WindowTest, WindowEventsReachTheHandlers) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (auto id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_CLOSE}) {
        // One event object is reused, with only its window event id changed between sends.
        e.window.event = static_cast<uint8_t>(id);
        window->processEvent(e);
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"deactivate", "minimize", "restore", "activate", "close"}));
    // Leave is sent before enter, so the second check sees the cursor come back rather than a
    // state that never changed.
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    window->processEvent(e);
    EXPECT_FALSE(screens->isCursorVisible());
    e.window.event = SDL_WINDOWEVENT_ENTER;
    window->processEvent(e);
    EXPECT_TRUE(screens->isCursorVisible());
}

}  // namespace
}  // namespace kq::desktop::app
