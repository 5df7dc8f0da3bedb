/*
 * Checks how PlayScreen passes input on: to its own process() handlers first, then to the objects
 * on the screen, and in which states it takes nothing. CountingPlay counts what reaches each
 * handler and can be told to take mouse or game events, while InputProbe holds the focus and notes
 * what is left over for the objects. Comparing the two shows the order and where an event stopped.
 */
#include "shell/screen/PlayScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/GameEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/RegistryScope.h"

namespace game::screen {
namespace {

using kq::event::GameEvent;
using kq::event::KeyEvent;
using kq::event::KQEvent;
using kq::event::MouseEvent;

// An object on the play screen that records the input it is offered and takes none.
class InputProbe : public kq::ivo::IVObject {
public:
    InputProbe() : IVObject(0, 0, 0, 800, 600) {}
    void draw(kq::core::Render&, int, int) override {}
    // Returning false means an event offered here is not used up, so the screen's answer depends
    // on its own handlers.
    bool dispatch(const std::shared_ptr<kq::event::Event>& e) override {
        seen.push_back(e->getID());
        return false;
    }
    std::vector<int32_t> seen;
};

// A game's play screen that counts what reaches its handlers.
class CountingPlay : public PlayScreen {
public:
    using PlayScreen::process;
    void pause() override {
        ++pauses;
        PlayScreen::pause();
    }
    bool process(const std::shared_ptr<KeyEvent>& e) override {
        ++keys;
        return PlayScreen::process(e);
    }
    bool process(const std::shared_ptr<MouseEvent>& e) override {
        ++mice;
        // With takeMouse set the base class is not asked at all and the event counts as taken.
        return takeMouse || PlayScreen::process(e);
    }
    // Unlike the key and mouse handlers this one does not call the base class; takeGame alone
    // decides the answer.
    bool process(const std::shared_ptr<GameEvent>& e) override {
        games.push_back(e->getID());
        return takeGame;
    }
    int pauses = 0, keys = 0, mice = 0;
    std::vector<int32_t> games;
    bool takeGame = false, takeMouse = false;
};

class PlayScreenTest : public ::testing::Test {
protected:
    // The probe is added after switchTo(), once the screen has been started, and gets the focus so
    // that key events are offered to it.
    void SetUp() override {
        manager = registries.manager();
        files = kq::test::MemoryDataManager::install();
        audio = kq::test::FakeAudioPlayer::install();
        play = std::make_shared<CountingPlay>();
        manager->switchTo(play, false, false);
        probe = std::make_shared<InputProbe>();
        play->add(probe);
        play->setFocus(probe);
    }

    static std::shared_ptr<KeyEvent> key(int32_t id, int32_t code) {
        return std::make_shared<KeyEvent>(kq::core::ObjectWeak{}, id, code);
    }
    static std::shared_ptr<MouseEvent> mouse(int32_t id) {
        return std::make_shared<MouseEvent>(kq::core::ObjectWeak{}, id, 0, 0, 10, 10, 1);
    }
    std::shared_ptr<GameEvent> game(int32_t id) { return std::make_shared<GameEvent>(kq::core::ObjectWeak{}, id); }

    kq::test::LogCapture log;  // no cursor service here
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio;
    std::shared_ptr<CountingPlay> play;
    std::shared_ptr<InputProbe> probe;
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

TEST_F(PlayScreenTest, InitLetsTheScreensSoundsPlayAsynchronously) {
    ASSERT_NE(play->player(), nullptr);
    EXPECT_TRUE(play->player()->isAsyncMode());
    EXPECT_TRUE(play->started());
}

TEST_F(PlayScreenTest, EscapeReleasedPausesOnceAndGoesNoFurther) {
    probe->seen.clear();
    // Goes in through the manager to cover the whole path. One release must count as one key and
    // one pause, and the probe stays empty because the event was taken.
    EXPECT_TRUE(manager->dispatch(key(KeyEvent::KEY_RELEASED, KeyEvent::VK_ESCAPE)));
    EXPECT_EQ(play->pauses, 1);
    EXPECT_EQ(play->keys, 1);
    EXPECT_TRUE(play->paused());
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(PlayScreenTest, OtherKeysReachTheHandlerOnceAndThenTheObjects) {
    probe->seen.clear();
    // Escape pauses on its release only, so pressing it passes through like another key and the
    // probe sees both events in order.
    EXPECT_FALSE(play->dispatch(key(KeyEvent::KEY_PRESSED, KeyEvent::VK_ESCAPE)));
    EXPECT_FALSE(play->dispatch(key(KeyEvent::KEY_RELEASED, KeyEvent::VK_SPACE)));
    EXPECT_EQ(play->keys, 2);
    EXPECT_EQ(play->pauses, 0);
    EXPECT_EQ(probe->seen, (std::vector<int32_t>{KeyEvent::KEY_PRESSED, KeyEvent::KEY_RELEASED}));
}

TEST_F(PlayScreenTest, MouseInputGoesToTheHandlerBeforeTheObjects) {
    probe->seen.clear();
    play->dispatch(mouse(MouseEvent::MOUSE_PRESSED));
    EXPECT_EQ(play->mice, 1);
    EXPECT_EQ(probe->seen, std::vector<int32_t>{MouseEvent::MOUSE_PRESSED});

    // Now the handler takes the click: its count rises to 2, but the probe still has just the one
    // earlier press.
    play->takeMouse = true;
    EXPECT_TRUE(play->dispatch(mouse(MouseEvent::MOUSE_CLICKED)));
    EXPECT_EQ(play->mice, 2);
    EXPECT_EQ(probe->seen.size(), 1u);
}

TEST_F(PlayScreenTest, HiddenDisabledOrClosedScreensTakeNothing) {
    struct Case {
        const char* what;
        std::function<void(CountingPlay&)> makeIdle;
    };
    const Case cases[] = {
        {"hidden", [](CountingPlay& s) { s.hide(); }},
        {"disabled", [](CountingPlay& s) { s.disable(); }},
        {"closed", [](CountingPlay& s) { s.deleteScreen(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a screen of its own, as hiding, disabling or deleting would carry over.
        // It is made current first, so that only makeIdle() can be the reason for the silence.
        auto screen = std::make_shared<CountingPlay>();
        manager->switchTo(screen, false, false);
        c.makeIdle(*screen);
        EXPECT_FALSE(screen->dispatch(key(KeyEvent::KEY_RELEASED, KeyEvent::VK_ESCAPE)));
        EXPECT_FALSE(screen->dispatch(mouse(MouseEvent::MOUSE_CLICKED)));
        EXPECT_FALSE(screen->dispatch(game(kq::screen::Screen::EVENT_ID_CLOSE)));
        EXPECT_EQ(screen->pauses, 0);
        EXPECT_EQ(screen->keys, 0);
        EXPECT_EQ(screen->mice, 0);
        EXPECT_TRUE(screen->games.empty());
    }
}

TEST_F(PlayScreenTest, GameEventsGoToTheGameHandlerFirst) {
    play->takeGame = true;
    // The conversion to KQEvent picks the general overload at compile time, which must find out
    // that the object is a GameEvent and offer it to the game handler. As that handler takes it,
    // the close id does not close the screen.
    EXPECT_TRUE(play->process(std::shared_ptr<KQEvent>(game(kq::screen::Screen::EVENT_ID_CLOSE))));
    EXPECT_FALSE(play->closed());

    play->takeGame = false;
    EXPECT_FALSE(play->process(std::shared_ptr<KQEvent>(game(7))));
    EXPECT_FALSE(play->closed());
    EXPECT_TRUE(play->dispatch(game(kq::screen::Screen::EVENT_ID_CLOSE)));
    EXPECT_TRUE(play->closed());
    EXPECT_EQ(play->games, (std::vector<int32_t>{0, 7, 0}));
}

TEST_F(PlayScreenTest, PlainEngineEventsCloseAndQuitWithoutTheGameHandler) {
    PlayScreen& base = *play;
    // These events are of plain KQEvent type, so the screen acts on the exit and close ids itself
    // and games stays empty; the id 5, which it does not know, gives false.
    EXPECT_FALSE(base.process(std::make_shared<KQEvent>(kq::core::ObjectWeak{}, 5)));
    EXPECT_TRUE(base.process(std::make_shared<KQEvent>(kq::core::ObjectWeak{}, kq::screen::Screen::EVENT_ID_EXIT)));
    EXPECT_TRUE(manager->finished());
    EXPECT_TRUE(base.process(std::make_shared<KQEvent>(kq::core::ObjectWeak{}, kq::screen::Screen::EVENT_ID_CLOSE)));
    EXPECT_TRUE(play->closed());
    EXPECT_TRUE(play->games.empty());
}

TEST_F(PlayScreenTest, EveryProcessVariantIsReachableByItsEventType) {
    // Through the base type the overloads pick by the event's static type.
    PlayScreen& base = *play;
    // Each helper returns the exact pointer type, and an exact match beats the conversion to
    // KQEvent; the virtual call then lands in CountingPlay.
    base.process(game(9));
    base.process(key(KeyEvent::KEY_PRESSED, 65));
    base.process(mouse(MouseEvent::MOUSE_MOVED));
    EXPECT_EQ(play->games, std::vector<int32_t>{9});
    EXPECT_EQ(play->keys, 1);
    EXPECT_EQ(play->mice, 1);
}

}  // namespace
}  // namespace game::screen
