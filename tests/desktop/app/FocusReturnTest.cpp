// Leaving the window and coming back, through the window's own focus events, over a night of the
// packaged game: the window pauses the top screen when it loses the focus and resumes it when it
// gets it back. With the night on top that is the night's pause menu, every time; with a hint
// on top it is the hint, which holds the night, so the night goes on once the hint is clicked
// away and no pause menu comes; the same whether the hint is still shown or already fading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/app/Screens.h"
#include "desktop/app/Window.h"
#include "desktop/app/WindowHost.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Pause.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "shell/stats/Stats.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Trigger.h"
#include "tests/game/support/PackagedWorld.h"
#include "tools/datacheck/DataCheck.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::test {
namespace {

using kq::desktop::app::Window;

// The window's host as the program's: losing the focus pauses the screen manager (and so its
// top screen), getting it back resumes it.
class PausingHost : public kq::desktop::app::WindowHost {
public:
    std::shared_ptr<kq::engine::ScreenManager> getScreenManager() override {
        return kq::engine::ScreenManager::getInstance();
    }
    std::unique_lock<std::recursive_mutex> lockScreens() override {
        return std::unique_lock(getScreenManager()->lock());
    }
    bool isCurrentWindow(const Window*) override { return true; }
    void onClose() override {}
    void onMinimize() override {}
    void onRestore() override {}
    void onActivate() override { getScreenManager()->resume(); }
    void onDeactivate() override { getScreenManager()->pause(); }
    bool processDebugKeys(const kq::event::KeyEvent&) override { return false; }
};

class FocusReturnTest : public PackagedWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("en"));
        screens = std::make_shared<kq::desktop::app::Screens>(env.manager);
        window = std::make_shared<Window>(host, screens, "t");
        window->init();
        env.storage->put("play", "level", "3");
        for (const auto& [kind, owned] : datacheck::DataCheck::ownedBefore(kq::test::FolderDataManager::packagedData(), 3)) {
            env.storage->put("upgrades", kind, std::to_string(owned));
        }
        play = std::make_shared<screen::Play>();
        env.manager->switchTo(play, false, false);
        ASSERT_FALSE(play->isLevelBroken()) << log.text();
        frames(4000);  // past the night's sign
        ASSERT_EQ(top(), play);
    }
    // Frames as the program's loop runs them: none while the screen manager is paused.
    void frames(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            if (!env.manager->paused()) step(20);
        }
    }
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<uint8_t>(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
        window->processEvent(e);
    }
    // The focus lost for a second and back, then a second of play.
    void awayAndBack() {
        focus(false);
        frames(1000);
        focus(true);
        frames(1000);
    }
    void clickOn(const kq::screen::ScreenPtr& s) {
        s->dispatch(std::make_shared<kq::event::MouseEvent>(s, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 512, 700, 1));
    }
    void openHint(const std::string& name) {
        for (const auto& t : stats::StatsManager::getRoot()->getTriggers()) {
            if (t->getName() == name) {
                const auto handler =
                    std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(stats::StatsManager::getRoot()->getHandler());
                ASSERT_NE(handler, nullptr);
                handler->process(std::make_shared<kq::game::stats::StatsEvent>(t, 1));
            }
        }
        frames(100);
        ASSERT_NE(topAs<game::TutorialHint>(), nullptr) << name;
    }

    PausingHost host;
    std::shared_ptr<kq::desktop::app::Screens> screens;
    std::shared_ptr<Window> window;
    std::shared_ptr<screen::Play> play;
};

TEST_F(FocusReturnTest, TheNightOnTopShowsItsPauseMenuEveryTime) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(top(), play);
        awayAndBack();
        const auto pause = topAs<screen::Pause>();
        ASSERT_NE(pause, nullptr) << "the pause menu over the night";
        EXPECT_TRUE(play->paused());
        // Back to the night with Escape, as a player does.
        pause->dispatch(std::make_shared<kq::event::KeyEvent>(pause, kq::event::KeyEvent::KEY_RELEASED,
                                                              kq::event::KeyEvent::VK_ESCAPE));
        frames(500);
        EXPECT_EQ(top(), play);
        EXPECT_FALSE(play->paused());
    }
}

TEST_F(FocusReturnTest, AHintOnTopHoldsTheNightAndNoPauseMenuComes) {
    const struct {
        const char* what;
        bool clickedBeforeLeaving;  // the hint already fading when the window loses the focus
    } cases[] = {{"a hint shown", false}, {"a hint fading", true}};
    const char* hints[] = {"tut_cash", "tut_chain"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_NO_FATAL_FAILURE(openHint(hints[i]));
        const auto hint = top();
        EXPECT_TRUE(play->paused()) << "the hint holds the night";
        if (cases[i].clickedBeforeLeaving) clickOn(hint);
        awayAndBack();
        if (!cases[i].clickedBeforeLeaving) {
            EXPECT_EQ(top(), hint) << "the hint stays on top";
            EXPECT_TRUE(play->paused());
            clickOn(hint);
        }
        frames(1500);
        EXPECT_EQ(top(), play) << "no pause menu";
        EXPECT_FALSE(play->paused()) << "the night goes on";
    }
}

}  // namespace
}  // namespace game::vn::test
