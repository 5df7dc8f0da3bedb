/*
 * Sends key and button events to menu screens and checks which ones close them. Each screen is
 * first made current through the screen manager; events then go in through dispatch, or process
 * directly, and the return value tells whether the screen took them. Event 0 goes back, -1
 * finishes the whole manager, and unknown ids are refused. The sound prompt adds two events of its
 * own, which switch the global mute and leave the screen open.
 */
#include "shell/screen/MenuScreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "shell/screen/EnableSounds.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/RegistryScope.h"

namespace game::screen {
namespace {

using kq::event::KeyEvent;

class MenuScreenTest : public ::testing::Test {
protected:
    // The registries member is declared last but is already constructed when SetUp runs, so it can
    // supply the manager here.
    void SetUp() override {
        manager = registries.manager();
        files = kq::test::MemoryDataManager::install();
    }
    // Returns the screen with its own type, so a test can make it current and keep it in one
    // expression.
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen) {
        manager->switchTo(screen, false, false);
        return screen;
    }
    // The source is an empty weak reference: these tests tell events apart by id alone.
    std::shared_ptr<kq::event::KQEvent> event(int32_t id) {
        return std::make_shared<kq::event::KQEvent>(kq::core::ObjectWeak{}, id);
    }
    static std::shared_ptr<KeyEvent> key(int32_t id, int32_t code) {
        return std::make_shared<KeyEvent>(kq::core::ObjectWeak{}, id, code);
    }

    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

TEST_F(MenuScreenTest, BackspaceOrEscapeReleasedGoesBack) {
    // Both the key and the kind of event matter: pressing Escape does nothing, and releasing it
    // closes.
    const struct {
        int32_t id;
        int32_t code;
        bool closes;
    } cases[] = {
        {KeyEvent::KEY_RELEASED, KeyEvent::VK_ESCAPE, true},
        {KeyEvent::KEY_RELEASED, KeyEvent::VK_BACK_SPACE, true},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_ESCAPE, false},
        {KeyEvent::KEY_PRESSED, KeyEvent::VK_BACK_SPACE, false},
        {KeyEvent::KEY_RELEASED, KeyEvent::VK_ENTER, false},
    };
    for (const auto& c : cases) {
        const auto menu = push(std::make_shared<MenuScreen>());
        const bool taken = menu->dispatch(key(c.id, c.code));
        // The return value is checked only where the screen closes. For other keys just the open
        // state is fixed.
        if (c.closes) {
            EXPECT_TRUE(taken) << c.id << " " << c.code;
        }
        EXPECT_EQ(menu->closed(), c.closes) << c.id << " " << c.code;
        // Runs for every case, so a menu that stayed open doesn't linger under the next one.
        menu->close();
    }
}

TEST_F(MenuScreenTest, ButtonEventsGoBackAndQuit) {
    const auto menu = push(std::make_shared<MenuScreen>("screens/menu.xml"));
    // Neither an unknown id nor a focus event is taken, and the menu stays open.
    EXPECT_FALSE(menu->process(event(5)));
    EXPECT_FALSE(menu->process(std::make_shared<kq::event::FocusEvent>(kq::core::ObjectWeak{},
                                                                        kq::event::FocusEvent::TYPE::GET)));
    EXPECT_FALSE(menu->closed());
    EXPECT_TRUE(menu->dispatch(event(0)));
    EXPECT_TRUE(menu->closed());
    // Going back closes this one screen; the manager is finished only by the -1 sent to the next
    // menu.
    EXPECT_FALSE(manager->finished());

    const auto other = push(std::make_shared<MenuScreen>());
    EXPECT_TRUE(other->dispatch(event(-1)));
    EXPECT_TRUE(manager->finished());
}

TEST_F(MenuScreenTest, TheSoundPromptSwitchesAllSoundAndStaysOpen) {
    const auto prompt = push(std::make_shared<EnableSounds>());
    EXPECT_EQ(*prompt->getXMLFileName(), "screens/sounds.select.xml");
    // Off comes first, then on, so the test also leaves the global mute switched off.
    EXPECT_TRUE(prompt->dispatch(event(EnableSounds::EVENT_ID_SOUND_OFF)));
    EXPECT_TRUE(kq::engine::AudioPlayer::muted());
    EXPECT_FALSE(prompt->closed());
    EXPECT_TRUE(prompt->dispatch(event(EnableSounds::EVENT_ID_SOUND_ON)));
    EXPECT_FALSE(kq::engine::AudioPlayer::muted());
    EXPECT_FALSE(prompt->closed());
    // Ids the prompt doesn't know are refused, while 0 still goes back as in a plain menu.
    EXPECT_FALSE(prompt->dispatch(event(3)));
    EXPECT_TRUE(prompt->dispatch(event(0)));
    EXPECT_TRUE(prompt->closed());
}

}  // namespace
}  // namespace game::screen
