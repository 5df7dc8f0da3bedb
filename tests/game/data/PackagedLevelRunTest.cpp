// The packaged first levels played to their end, headless on a fake clock: the play screen loads
// data/screen/game/level.<n>.xml from the data folder (pictures as blank images of their size,
// every font answered by one fake font), a scripted player sends every client where it
// wishes, clicks the paying ones and every bill, until the scene ends the level and the
// results screen opens. The statistics tree is the tests' small one (the packaged statistics
// files are the statistics' own concern).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine/CursorManager.h"
#include "engine/engine/FontManager.h"
#include "engine/event/Events.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Finish.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "tests/game/support/PackagedFloor.h"
#include "headless/QuickPlayer.h"
#include "headless/FakeFont.h"
#include "headless/FolderDataManager.h"
#include "headless/LogCapture.h"
#include "headless/RecordingCursors.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::screen {
namespace {

class PackagedLevelRun : public test::PackagedFloor {
protected:
    // One look at the floor, as a quick player: waiting clients go where they wish, paying
    // ones are clicked, bills are picked up (no swaps: the first evenings have none). A hint or
    // an announcement opened over the level is clicked away first.
    void playOnce(const std::shared_ptr<vo::Scene>& scene) {
        if (const auto top = env.manager->top(); top && !std::dynamic_pointer_cast<Play>(top)) {
            top->dispatch(std::make_shared<kq::event::MouseEvent>(top, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
            return;
        }
        player.look(scene, nullptr);
    }

    test::QuickPlayer player;
};

// The first evenings teach one thing each (a bar, the cash desk, bills, the queue's patience, the
// café): a player who serves everybody at once reaches their goals.
TEST_P(PackagedLevelRun, AnEarlyLevelPlaysToItsResults) {
    const int level = GetParam();
    // The club as a player owns it after winning the levels before.
    const auto play = openLevel(level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    const auto hud = play->getHud();
    ASSERT_NE(hud, nullptr);
    // The whole night from one seed (the clients' and the floor's draws too), so it plays alike
    // whatever ran before it in the process.
    scene->seedNight(5);
    EXPECT_EQ(hud->getGoalScore(), play->params()->get("level.goal", int32_t{0}));
    const auto tips = hud->getByName("progress.tips");
    const int32_t tipsHomeX = tips ? tips->x : 0;
    const int32_t tipsHomeY = tips ? tips->y : 0;

    std::shared_ptr<Finish> results;
    int64_t t = 0;
    // The evening lasts 90 to 110 s; the last clients leave after the bell.
    for (; t < 240000 && !results; t += 100) {
        playOnce(scene);
        frames(100);
        results = std::dynamic_pointer_cast<Finish>(env.manager->top());
    }
    ASSERT_NE(results, nullptr) << "the level ended (" << t << " ms)\n" << log.text();
    EXPECT_GT(t, 90000) << "not before the level time";
    SCOPED_TRACE("level " + std::to_string(level));

    const auto& r = results->getLevelStats();
    EXPECT_GE(scene->statsClientsSpawned, 8) << "about one client every 4 to 7 s";
    EXPECT_EQ(r[0], scene->statsClientsSpawned - scene->statsClientsLost);
    EXPECT_EQ(r[1], 0) << "a quick player loses nobody on the first evening";
    EXPECT_GT(r[2], 0);
    EXPECT_EQ(r[7], hud->getEndScore());
    // Fees, bills, tips and the chain tips that flew to the score: the lines add up to it.
    EXPECT_EQ(r[7], r[2] + r[4] + r[6])
        << "cash " << r[2] << " tips " << r[4] << " chains " << r[6];
    EXPECT_GT(r[6], 0) << "a quick player completes chains";
    // Every flight of the chain tips landed: the amount is back in its coin.
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->x, tipsHomeX);
    EXPECT_EQ(tips->y, tipsHomeY);
    EXPECT_GE(results->getAward(), vo::Hud::Award::GOAL) << "score " << r[7];
    EXPECT_GT(player.clicks["bar"], 0);
    EXPECT_GT(player.clicks["pay"], 0);
    EXPECT_GT(player.clicks["cash bill"], 0);
    EXPECT_EQ(vo::Client::CountClients(), 0);
    EXPECT_EQ(env.sounds("sound.BreakBell") + env.sounds("sounds/break_bell.wav"), 1) << [&] {
        std::string all;
        for (const auto& n : env.audio->requested()) all += n + " ";
        return all;
    }();
    // Nothing the level or its definitions need is missing on the way.
    std::string troubles;
    for (char level : {'W', 'E'}) {
        for (const auto& l : log.lines(level)) {
            // The results screen's own description belongs to the results screen.
            if (l.find("screen/finish/") == std::string::npos) troubles += l + "\n";
        }
    }
    EXPECT_TRUE(troubles.empty()) << troubles;
}

INSTANTIATE_TEST_SUITE_P(FirstEvenings, PackagedLevelRun, ::testing::Range(1, 7));

}  // namespace
}  // namespace game::vn::screen
