// The end of the game over the packaged data: a club that has just won the last basic level
// comes back to the map, where the end-of-game picture shows alone (no hint over it) and a
// click on it leaves the player on the map.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/event/MouseEvent.h"
#include "game/screen/FinishGame.h"
#include "game/screen/Map.h"
#include "game/stats/StatsManager.h"
#include "tests/game/support/PackagedWorld.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

struct Case {
    const char* what;
    float mapLevelsOpened;  // the map hint fires in the same update when this is <= 1
    int clickX, clickY;     // where the player clicks the picture away
};

const Case cases[] = {
    {"the map hint due too, clicked in the middle", 1.0f, 512, 384},
    {"the map hint due too, clicked over the map's menu button", 0.0f, 60, 720},
    {"no hint due", 47.0f, 60, 720},
};

class EndOfGame : public test::PackagedWorld, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // What the screen manager holds, top first.
    std::string stack() const {
        std::string out;
        for (auto s = env.manager->top(); s; s = std::dynamic_pointer_cast<kq::screen::Screen>(s->getParent())) {
            out += std::string(typeid(*s).name()) + " ";
        }
        return out;
    }
};

TEST_P(EndOfGame, ThePictureShowsAloneAndAClickLeavesThePlayerOnTheMap) {
    {
        const Case& c = cases[GetParam()];
        SCOPED_TRACE(c.what);
        env.storage->put("map", "levels.opened", "47");
        for (int i = 1; i <= 46; ++i) env.storage->put("map", "levels.level" + std::to_string(i), "3");
        StatsManager::set("stats", "levels_done", 46.0f);
        StatsManager::set("stats", "map_levels_opened", c.mapLevelsOpened);
        StatsManager::set("stats", "hint_opened", 0.0f);
        StatsManager::set("stats", "trophy_opened", 0.0f);
        const auto map = std::make_shared<Map>();
        env.manager->switchTo(map, true, false);
        step(400);
        const auto picture = topAs<FinishGame>();
        ASSERT_NE(picture, nullptr) << stack();
        const auto hint = StatsManager::getTutorialHint();
        EXPECT_TRUE(!hint || hint->closed()) << "a hint over the picture: " << stack();
        step(400);
        EXPECT_EQ(topAs<FinishGame>(), picture) << stack();
        EXPECT_TRUE(!hint || hint->closed()) << "a hint over the picture later: " << stack();

        for (const int id : {kq::event::MouseEvent::MOUSE_PRESSED, kq::event::MouseEvent::MOUSE_RELEASED, kq::event::MouseEvent::MOUSE_CLICKED}) {
            env.manager->top()->dispatch(std::make_shared<kq::event::MouseEvent>(env.manager->top(), id, 0, 0, c.clickX, c.clickY, 1));
        }
        step(400);
        EXPECT_TRUE(picture->closed());
        EXPECT_TRUE(std::dynamic_pointer_cast<Map>(env.manager->top()) != nullptr ||
                    (hint && env.manager->top() == hint && hint->getParent() == map))
            << "back on the map: " << stack();
        map->closeAll();
        step(100);
        log.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Clubs, EndOfGame, ::testing::Range(0, 3));

}  // namespace
}  // namespace game::vn::screen
