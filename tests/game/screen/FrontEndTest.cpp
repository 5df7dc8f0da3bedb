// The results screen, the level map and the main menu: what they record in the profile and
// where they lead.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOString.h"
#include "game/screen/Confirmation.h"
#include "game/screen/Finish.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "tests/game/GameEnvironment.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;
using kq::event::KQEvent;

// A cut-down results layout. The segments of both joy lines start with visible="false", so a
// visible one in a test must have been switched on by the screen. The two lines reuse the ids 1 to
// 4, which is why segments are looked up through their line.
constexpr const char* kFinishFile = R"(<listbutton id="finish.ok" enabled="false"/>
<localestring id="finish.sign"/><localestring id="finish.next"/>
<string id="clients.served"/><string id="cash.earned"/><string id="finish.score"/>
<list id="line-1"><rect id="1" visible="false"/><rect id="2" visible="false"/><rect id="3" visible="false"/><rect id="4" visible="false"/></list>
<list id="line-2"><rect id="1" visible="false"/><rect id="2" visible="false"/><rect id="3" visible="false"/><rect id="4" visible="false"/></list>
<ref.award-0 class="list"/><ref.award-1 class="list"/><ref.award-2 class="list"/><ref.award-3 class="list"/>
)";

// A small map: levels 1 to 4 are basic, 5 lies beyond them, and 55 to 57 are the ship levels. The
// buttons of levels 1 to 5 have different x values, so the arrow's x alone tells which button it
// points at.
constexpr const char* kMapFile = R"(<param levels="5" basiclevels="4"/>
<listbutton id="level.1" x="10"/><listbutton id="level.2" x="20"/><listbutton id="level.3" x="30"/>
<listbutton id="level.4" x="40"/><listbutton id="level.5" x="50"/>
<listbutton id="level.55"/><listbutton id="level.56"/><listbutton id="level.57"/>
<ref.maparrow class="list" id="maparrow"/>
<ref.open class="list" id="pic-open"/><ref.goal class="list" id="pic-goal"/><ref.silver class="list" id="pic-silver"/>
<ref.gold class="list" id="pic-gold"/><ref.locked class="list" id="pic-locked"/>
)";

class FrontEndTest : public ::testing::Test {
protected:
    // Statistics are set up first, then the files the screens load. Level 4 gets the data of the
    // level 1 fixture because the tests that reach the play screen start level 4.
    void SetUp() override {
        env.initStats();
        env.files->addFile("screen/finish/finish.xml", kFinishFile);
        env.files->addFile("screen/map/map.xml", kMapFile);
        env.files->addFile("screen/menu.xml", "<param/>");
        env.files->addFile("screen/game/level.4.xml", ::game::vn::test::gameData("level.1.xml"));
    }
    // Runs the game in frames of 20 ms and empties the event queue after each one, including
    // events queued while dispatching. A time that is no multiple of 20 is rounded up to a whole
    // frame: step(50) runs three.
    void step(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            env.manager->update(20);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env.manager);
            }
        }
    }
    // A missing key reads as "<absent>", so a test can tell "nothing was recorded" from a recorded
    // value.
    std::string stored(const std::string& section, const std::string& key) {
        return env.storage->read(section, key).value_or("<absent>");
    }
    // Opens a results screen with fixed figures; a test varies the award and the last figure, the
    // score. The screen reads the level from the profile and records its results during the
    // switch, so "play"/"level" and any earlier records must be stored before this call.
    std::shared_ptr<Finish> finish(int32_t award, int32_t score = 50) {
        auto f = std::make_shared<Finish>(Finish::LevelStats{4, 1, 30, 2, 5, 1, 8, score}, award);
        env.manager->switchTo(f, true, false);
        return f;
    }
    bool visible(const std::shared_ptr<kq::screen::Screen>& s, const std::string& list, const std::string& child) {
        return std::dynamic_pointer_cast<kq::vo::VOList>(s->getByName(list))->getByName(child)->visible();
    }
    // Null when the screen on top is of another type, so a comparison with nullptr checks which
    // kind of screen is showing.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(env.manager->top());
    }

    // Declared before the environment, so the capture is constructed first and destroyed last, and
    // spans the environment's whole life.
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

// A storedGrade of -1 means that no grade is written before the screen opens. The two expected
// values are strings because they are compared with the stored text.
struct FinishCase {
    const char* what;
    int32_t level, opened, storedGrade, award;
    const char* openedAfter;
    const char* gradeAfter;
};

// The cases cover the rules for recording: only a win on the newest level opens another one (3
// becomes 4), a worse grade does not replace a better one (3 stays when 1 is won), a failure
// writes no grade, and ship level 56 stores its grade but leaves the opened count at 10.
TEST_F(FrontEndTest, TheResultsScreenRecordsTheGradeAndOpensTheNextLevel) {
    const FinishCase cases[] = {
        {"winning the newest level", 3, 3, -1, 2, "4", "2"},
        {"winning an older level again", 2, 4, 3, 1, "4", "3"},
        {"failing", 3, 3, -1, 0, "3", "<absent>"},
        {"a ship level", 56, 10, -1, 3, "10", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A profile for each case keeps their records apart. The first and third case both use
        // level 3, and the third expects no grade although the first stored a 2.
        env.storage->setProfile(c.what);
        env.storage->put("play", "level", std::to_string(c.level));
        env.storage->put("map", "levels.opened", std::to_string(c.opened));
        if (c.storedGrade >= 0) {
            env.storage->put("map", "levels.level" + std::to_string(c.level), std::to_string(c.storedGrade));
        }
        const auto f = finish(c.award);
        EXPECT_EQ(stored("map", "levels.opened"), c.openedAfter);
        EXPECT_EQ(stored("map", "levels.level" + std::to_string(c.level)), c.gradeAfter);
        const auto ok = std::dynamic_pointer_cast<kq::ivo::IVObject>(f->getByName("finish.ok"));
        // With award 0 the button that leads on stays hidden.
        EXPECT_EQ(ok->visible(), c.award > 0);
        EXPECT_EQ(StatsManager::getValue("stats", "finish_screen_opened"), 1.0f);
        env.manager->clear();
    }
}

// Records are kept per level: "last" is overwritten, "best" changes only for a higher score, and
// "total" adds up, here 100 + 50 = 150.
TEST_F(FrontEndTest, TheResultsShowTheFiguresAndKeepTheRecords) {
    env.storage->put("play", "level", "2");
    env.storage->put("map", "level2.best", "70");
    env.storage->put("map", "level2.total", "100");
    // The results screen reads its joy bars from this same level set, so the values have to be in
    // place before finish() opens it.
    const auto level = StatsManager::load(StatsManager::LEVEL_FILE, nullptr);
    level->get("joy1")->value = 4.0f;
    level->get("joy2")->value = 1.5f;
    const auto f = finish(1, 50);
    EXPECT_EQ(stored("map", "level2.last"), "50");
    EXPECT_EQ(stored("map", "level2.best"), "70") << "a lower score is no record";
    EXPECT_EQ(stored("map", "level2.total"), "150");
    // Joy bars: 4 of 4 segments for the largest value, ceil(1.5 / 4 x 4) = 2 for the other.
    EXPECT_TRUE(visible(f, "line-1", "4"));
    EXPECT_TRUE(visible(f, "line-2", "2"));
    EXPECT_FALSE(visible(f, "line-2", "3"));
    // The cash is the third of the figures passed by finish(), the clients served the first.
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(f->getByName("cash.earned"))->getString().value_or(""), "30$");
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(f->getByName("clients.served"))->getString().value_or(""), "4");
}

TEST_F(FrontEndTest, NextGoesOnToTheFollowingLevelOrBackToTheMap) {
    env.storage->put("play", "level", "3");
    env.storage->put("map", "levels.opened", "3");
    auto f = finish(2);
    // Raises the button's event directly, with no pointer involved. The win has already opened
    // level 4, and this makes it the level to play.
    f->dispatch(std::make_shared<KQEvent>(f, Finish::EVENT_OK));
    EXPECT_NE(top<Play>(), nullptr);
    EXPECT_EQ(stored("play", "level"), "4");
    // The marker set while the results screen shows is taken back once the screen is left.
    EXPECT_EQ(StatsManager::getValue("stats", "finish_screen_opened"), 0.0f);
    env.manager->clear();

    // The last basic level leads back to the map.
    env.storage->put("play", "level", "46");
    env.storage->put("map", "levels.opened", "46");
    f = finish(2);
    f->dispatch(std::make_shared<KQEvent>(f, Finish::EVENT_OK));
    // The map is looked for after two frames, whereas the play screen above was on top straight
    // after the dispatch.
    step(40);
    EXPECT_NE(top<Map>(), nullptr);
}

TEST_F(FrontEndTest, TheMapShowsGradesAndLocksTheLevelsNotYetOpen) {
    env.storage->put("map", "levels.opened", "2");
    env.storage->put("map", "levels.level1", "2");
    const auto map = std::make_shared<Map>();
    env.manager->switchTo(map, true, false);
    // Buttons are fetched as lists because the map puts the grade and lock pictures inside them as
    // children.
    const auto button = [&](int n) {
        return std::dynamic_pointer_cast<kq::vo::VOList>(map->getByName("level." + std::to_string(n)));
    };
    // Stored grade 2 shows as silver. Level 2 is open but has no grade, so it gets the open
    // picture and the arrow.
    EXPECT_NE(button(1)->getByName("pic-silver"), nullptr);
    EXPECT_NE(button(2)->getByName("pic-open"), nullptr);
    ASSERT_NE(map->getArrow(), nullptr);
    EXPECT_EQ(map->getArrow()->x, button(2)->x) << "the arrow points at the next level";
    EXPECT_FALSE(button(3)->enabled());
    EXPECT_NE(button(4)->getByName("pic-locked"), nullptr);
    EXPECT_EQ(button(5)->getByName("pic-locked"), nullptr) << "beyond the basic levels while the mountain is closed";
    EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 1.0f);
}

TEST_F(FrontEndTest, StartingALevelFromTheMap) {
    env.storage->put("map", "levels.opened", "3");
    auto map = std::make_shared<Map>();
    env.manager->switchTo(map, true, false);
    // A level button's event is 1000 plus its level, so 1004 starts level 4. Going there also
    // raises the opened count from 3 to 4.
    map->dispatch(std::make_shared<KQEvent>(map, 1004));
    EXPECT_EQ(stored("play", "level"), "4");
    EXPECT_EQ(stored("map", "levels.opened"), "4");
    EXPECT_EQ(StatsManager::getValue("stats", "map_levels_opened"), 4.0f);
    EXPECT_NE(top<Play>(), nullptr);

    // A ship level never opens further levels.
    map->updateStorageData(56);
    EXPECT_EQ(stored("play", "level"), "56");
    EXPECT_EQ(stored("map", "levels.opened"), "4");
}

TEST_F(FrontEndTest, AMenuAskedToOpensTheMapAndAsksBeforeQuitting) {
    const auto menu = std::make_shared<Menu>(true);
    env.manager->switchTo(menu, false, false);
    step(40);
    EXPECT_NE(top<Map>(), nullptr);
    // The request is used up by the first opening; otherwise coming back to the menu would lead to
    // the map again.
    EXPECT_FALSE(menu->willOpenMap()) << "once";
    env.manager->clear();

    const auto plain = std::make_shared<Menu>();
    env.manager->switchTo(plain, false, false);
    step(40);
    EXPECT_EQ(top<Menu>(), plain);
    // Releasing Escape does not end the game but puts a confirmation on top, which carries the
    // object that would perform the exit.
    plain->dispatch(std::make_shared<kq::event::KeyEvent>(plain, kq::event::KeyEvent::KEY_RELEASED,
                                                          kq::event::KeyEvent::VK_ESCAPE));
    const auto dialog = top<Confirmation>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Confirmation::ExitConfirm>(dialog->getConfirmObject()), nullptr);
    // Answering no closes the dialog within a frame, uncovers the same menu object and leaves the
    // manager running.
    dialog->dispatch(std::make_shared<KQEvent>(dialog, Confirmation::EVENT_NO));
    step(20);
    EXPECT_EQ(top<Menu>(), plain);
    EXPECT_FALSE(env.manager->finished());
}

}  // namespace
}  // namespace game::vn::screen
