// A tutorial hint over the play screen: the level waits under it and runs on after the click.

#include <gtest/gtest.h>

#include <memory>

#include "engine/event/MouseEvent.h"
#include "game/screen/Play.h"
#include "tests/game/GameEnvironment.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/LogCapture.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::game {
namespace {

using stats::StatsManager;

// Runs the real play screen on level 1 with one tutorial trigger, which fires when the bar has
// been wished and no hint is open.
class TutorialHintPlayTest : public ::testing::Test {
protected:
    // The files and the stored level have to be in place before the play screen is made and
    // switched to, and the stored level must be the one whose file is added.
    void SetUp() override {
        env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values hint_opened="0" first_wish_bar="0"/>
<trigger name="tut_bar" condition="first_wish_bar>=1 hint_opened=0" placement="top"/>)");
        env.files->addFile("screen/upgrades/stats.xml", test::GameEnvironment::kUpgradeFile);
        env.files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
        env.files->addFile("screen/game/stats.xml", test::GameEnvironment::kLevelStatsFile);
        env.files->addFile("screen/tutorial-hint.xml", R"(<list id="frame_top" visible="false"/><localetext id="msg_top"/>
<list id="frame" visible="false"/><localetext id="msg"/>)");
        StatsManager::Init();
        env.files->addFile(screen::Play::levelFile(1), test::gameData("level.1.xml"));
        env.storage->put("play", "level", "1");
        play = std::make_shared<screen::Play>();
        env.manager->switchTo(play, false, false);
    }

    // Events queued during a frame are dispatched before the next frame, including those that a
    // handler adds while the queue is being emptied.
    void step(int64_t ms, int64_t dt = 20) {
        for (int64_t t = 0; t < ms; t += dt) {
            env.manager->update(dt);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env.manager);
            }
        }
    }

    // The log is declared first, so it is built before the environment and outlives it and the
    // play screen, which is released first.
    kq::test::LogCapture log;
    test::GameEnvironment env;
    std::shared_ptr<screen::Play> play;
};

TEST_F(TutorialHintPlayTest, TheLevelWaitsUnderTheHintAndRunsOnAfterTheClick) {
    step(200);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    ASSERT_TRUE(play->started());
    // Raising this value is what makes the trigger's condition true, as hint_opened is still 0.
    StatsManager::set("stats", "first_wish_bar", 1.0f);
    step(120);
    const auto hint = std::dynamic_pointer_cast<TutorialHint>(env.manager->top());
    ASSERT_NE(hint, nullptr);
    // The focus moving to the hint and back does not wake the level while the hint is shown.
    step(2000);
    // The 2000 ms without a click are twice the closing time of a clicked hint, so the hint does
    // not close by itself.
    EXPECT_TRUE(play->paused());
    EXPECT_EQ(env.manager->top(), hint);

    EXPECT_TRUE(hint->dispatch(
        std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1)));
    EXPECT_TRUE(play->started()) << "the level runs on while the hint fades";
    // The hint closes one second after the click; 1100 ms leaves a few frames for it to go from
    // the top and for hint_opened to return to 0.
    step(1100);
    EXPECT_EQ(env.manager->top(), play);
    EXPECT_TRUE(play->started());
    EXPECT_EQ(StatsManager::getValue("stats", "hint_opened"), 0.0f);
}

}  // namespace
}  // namespace game::vn::game
