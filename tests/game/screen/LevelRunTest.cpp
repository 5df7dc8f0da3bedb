// One level played from its file to its results, headless on a fake clock: the play screen
// loads the fixture club, a scripted player assigns every client to the service it wishes,
// clicks the paying ones and every bill, until the scene ends the level and the results
// screen opens with the eight figures.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/event/Events.h"
#include "game/screen/Finish.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "tests/game/GameEnvironment.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/QuickPlayer.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override { env.initStats(); }

    void frames(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            env.manager->update(20);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env.manager);
            }
        }
    }

    kq::test::LogCapture log;
    test::GameEnvironment env;
    test::QuickPlayer player;
};

TEST_F(LevelRunTest, AFixtureLevelPlaysToItsResults) {
    // The fixture club with a 12 s evening, a tips progression and the HUD's effects.
    std::string level = ::game::vn::test::gameData("level.1.xml");
    level.replace(level.find("level.time=\"60\""), 15, "level.time=\"12\"");
    level.insert(level.find("<scene "), R"(<param progression.tips.a1="10" progression.tips.d="1.5"
 progression.clicks.b1="2" progression.clicks.q="1.5" progression.length="2" progression.overtips="5"/>
<ref.effect-1s class="list"/><ref.hud-sign class="list"/><ref.dot class="list"/>
<ref.trail_fx class="particles" item="dot" time="1000"/>
<ref.gear-alarm1 class="list"/><ref.gear-alarm2 class="list"/><ref.gear-alarm3 class="list"/>
)");
    level.replace(level.find("<ref.hud class=\"hud\"/>"), 22, R"(<ref.hud class="hud">
  <list id="score"><int id="value"/></list>
  <list id="goal"><int id="value"/><localestring id="label"/></list>
  <int id="progress.tips"/><slider id="progress.bar" aw="100"/>
</ref.hud>)");
    // The swap control is open (the ship levels were won), so stuck clients can change places.
    StatsManager::set("stats", "bonus.ship-levels", 1.0f);
    StatsManager::set("stats", "ship_levels_on_gold", 3.0f);
    env.files->addFile(Play::levelFile(1), level);
    env.storage->put("play", "level", "1");
    auto play = std::make_shared<Play>();
    env.manager->switchTo(play, false, false);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    const auto hud = play->getHud();
    scene->random().setSeed(11);

    std::shared_ptr<Finish> results;
    int64_t t = 0;
    for (; t < 120000 && !results; t += 100) {
        player.look(scene, hud);
        frames(100);
        results = std::dynamic_pointer_cast<Finish>(env.manager->top());
    }
    ASSERT_NE(results, nullptr) << "the level ended (" << t << " ms)\n" << log.text();
    EXPECT_GT(t, 12000) << "not before the level time";

    const auto& r = results->getLevelStats();
    const int32_t spawned = scene->statsClientsSpawned;
    EXPECT_GE(spawned, 3) << "the two starting clients and some spawned ones";
    EXPECT_EQ(r[0], spawned - scene->statsClientsLost);
    EXPECT_EQ(r[1], 0) << "every client was served in time";
    EXPECT_EQ(r[3], 0) << "every bill was picked up";
    EXPECT_EQ(r[5], 0);
    EXPECT_GT(r[2], 0);
    EXPECT_EQ(r[2], scene->statsCashReceived);
    EXPECT_EQ(r[4], scene->statsTipsReceived);
    EXPECT_EQ(r[6], scene->statsChainBonus);
    EXPECT_GT(r[6], 0) << "completed chains paid tips";
    EXPECT_EQ(r[7], hud->getEndScore());
    // Every booking reached the score: fees and bills (cash), tips bills, completed chains.
    EXPECT_EQ(r[7], r[2] + r[4] + r[6]);
    EXPECT_EQ(results->getAward(), vo::Hud::Award::GOLD) << "far above the master threshold 30";
    EXPECT_TRUE(hud->isScoreIncremented());
    EXPECT_EQ(results->getAward(), hud->isLevelDone());
    EXPECT_GT(player.clicks["pay"], 0);
    EXPECT_GT(player.clicks["cash bill"], 0);
    EXPECT_EQ(vo::Client::CountClients(), 0) << "the client list is emptied when the level is left";

    // The level's figures are booked once.
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats", "total-score"), static_cast<float>(r[7]));
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats", "cash-earned"), static_cast<float>(r[2]));
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats", "game_starts"), 1.0f);
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats", "club_finish"), 1.0f);
    EXPECT_GT(StatsManager::getValue("stats", "time-played"), 12.0f);
    EXPECT_EQ(env.sounds("sound.BreakBell"), 1);
    // The results screen recorded the grade and the score.
    EXPECT_EQ(env.storage->read("map", "level1.last").value_or(""), std::to_string(r[7]));
    EXPECT_EQ(env.storage->read("map", "levels.level1").value_or("0"), std::to_string(results->getAward()));
    // The results' mood bars count the clients that left, by their mood: every paying
    // client is counted once, and the level's set holds the counts the results read.
    int32_t left = 0;
    const auto moods = StatsManager::load(StatsManager::LEVEL_FILE, nullptr);
    ASSERT_NE(moods, nullptr);
    for (size_t i = 0; i < scene->statsMoods.size(); ++i) {
        left += scene->statsMoods[i];
        EXPECT_FLOAT_EQ(moods->get("joy" + std::to_string(i + 1))->value, static_cast<float>(scene->statsMoods[i]))
            << "joy" << i + 1;
    }
    EXPECT_GT(left, 0) << "clients left, and the bars would show none of them";
    EXPECT_LE(left, spawned);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST(SceneMood, TheJoyRangeIsCutIntoFiveEqualMoods) {
    const struct {
        float joy;
        int32_t mood;
    } cases[] = {{-1.0f, 1}, {-0.61f, 1}, {-0.59f, 2}, {-0.21f, 2}, {-0.19f, 3}, {0.0f, 3}, {0.19f, 3},
                 {0.21f, 4}, {0.59f, 4},  {0.61f, 5},  {1.0f, 5},   {-7.0f, 1}, {7.0f, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(vo::Scene::moodOf(c.joy), c.mood) << c.joy;
    }
}

}  // namespace
}  // namespace game::vn::screen
