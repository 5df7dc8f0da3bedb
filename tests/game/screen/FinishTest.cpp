// The results screen: what a won or failed level records (levels opened, the grade, best,
// last and total) and where "next", "map" and "menu" lead.

#include "game/screen/Finish.h"

#include <limits>
#include <string>

#include "engine/event/KeyEvent.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// Plays the results screen with its real layout and with the screens it can lead to. A test stores
// the level played and any earlier records first, then calls results(), and reads back what was
// written.
class FinishTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Finish::FILE, "finish.xml");
        serve(Map::FILE, "map.xml");
        serve(Upgrade::FILE, "upgrades.xml");
        serve(StyleSelect::FILE, "styleselect.xml");
        env.files->addFile("screen/menu.xml", "<param/>");
        // These levels borrow the data of level 1. A test that needs a certain element in a level,
        // such as a concert, overwrites that one file later.
        for (const int n : {2, 3, 4, 5, 47}) {
            env.files->addFile("screen/game/level." + std::to_string(n) + ".xml", test::gameData("level.1.xml"));
        }
    }
    // The level must be stored under "play" before this call, because the results are recorded
    // while the screen opens. Only the award and the score vary; an award of 0 means that the
    // level was failed.
    std::shared_ptr<Finish> results(int32_t award, int32_t score = 50) {
        auto f = std::make_shared<Finish>(Finish::LevelStats{4, 1, 30, 2, 5, 1, 8, score}, award);
        env.manager->switchTo(f, true, false);
        return f;
    }
};

struct ResultCase {
    const char* what;
    int32_t level, opened, storedGrade, award;  // opened, storedGrade: -1 for none stored
    const char* openedAfter;
    const char* gradeAfter;
    const char* next;  // after "next" (won levels only)
};

// Winning the newest level opens the one after it, and an older or ship level opens nothing. The
// grade only rises: 3 stays 3 after a win with 1. "Next" goes straight to play only when the
// following level is the newest open one and not beyond the basic levels: from 3 with 4 open it
// plays 4, from 2 it shows the map.
TEST_F(FinishTest, WonOrFailedDecidesTheOpenedLevelsTheGradeAndTheNextTarget) {
    const ResultCase cases[] = {
        {"the newest level won", 3, 3, -1, 2, "4", "2", "play 4"},
        // A new profile that has never opened the map has the first level open, as the map says.
        {"the first level won before the map was ever opened", 1, -1, -1, 1, "2", "1", "play 2"},
        {"the level before the newest won again", 3, 4, 1, 2, "4", "2", "play 4"},
        {"an older level won again", 2, 4, 3, 1, "4", "3", "map over a menu"},
        {"the last basic level", 46, 46, -1, 3, "47", "3", "map over a menu"},
        {"the first mountain level", 47, 47, -1, 1, "48", "1", "map over a menu"},
        {"a ship level", 55, 20, -1, 3, "20", "3", "map over a menu"},
        {"the newest level failed", 3, 3, 2, 0, "3", "2", nullptr},
        {"a ship level failed", 57, 20, -1, 0, "20", "<absent>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A profile of its own for each row keeps the records of earlier rows out of sight. It
        // must be chosen before anything is stored.
        env.storage->setProfile(c.what);
        const std::string level = std::to_string(c.level);
        env.storage->put("play", "level", level);
        // A -1 leaves the key absent, which is a different case from a stored 0.
        if (c.opened >= 0) {
            env.storage->put("map", "levels.opened", std::to_string(c.opened));
        }
        if (c.storedGrade >= 0) {
            env.storage->put("map", "levels.level" + level, std::to_string(c.storedGrade));
        }
        const auto f = results(c.award);
        // Read before any step, so the records must be written by the opening itself and not by a
        // button.
        EXPECT_EQ(stored("map", "levels.opened"), c.openedAfter);
        EXPECT_EQ(stored("map", "levels.level" + level), c.gradeAfter);
        EXPECT_EQ(key(*f, "finish.sign"), c.award > 0 ? "finish.completed" : "finish.failed");
        // Both sides are truth values: from level 55 on the button must carry the "finish.ok"
        // text, and below that it must not.
        EXPECT_EQ(key(*f, "finish.next") == "finish.ok", c.level >= 55);
        EXPECT_NE(f->getByName("award" + std::to_string(c.award)), nullptr);
        const auto ok = button(*f, "finish.ok");
        // A failed level offers no way on, so the button is both hidden and disabled.
        EXPECT_EQ(ok->visible(), c.award > 0);
        EXPECT_EQ(ok->enabled(), c.award > 0);
        if (c.next) {
            raise(*f, Finish::EVENT_OK);
            step(40);
            EXPECT_EQ(where(), c.next);
            EXPECT_EQ(StatsManager::getValue("stats", "finish_screen_opened"), 0.0f);
        }
        env.manager->clear();
    }
}

TEST_F(FinishTest, NextGoesThroughTheShopOrTheStylesWhenTheLevelNeedsThem) {
    // Level 4 waits for upgrades: the shop comes first, for level 4.
    env.storage->put("play", "level", "3");
    env.storage->put("map", "levels.opened", "3");
    // One pending cafe level is enough to send the player to the shop before level 4.
    StatsManager::set("stats_upgrade", "cafe", 2.0f);
    auto f = results(1);
    raise(*f, Finish::EVENT_OK);
    step(20);
    // The shop is opened for the level to come, not for level 3, which was just played.
    EXPECT_EQ(where(), "shop 4");
    env.manager->clear();

    // Once the shop was done for level 4, a concert level goes to the style choice.
    env.storage->put("upgradesapply", "level", "4");
    env.storage->put("play", "level", "3");
    // The first results opened level 4. The value is put back to 3 so that level 3 is again the
    // newest one when it is won a second time.
    env.storage->put("map", "levels.opened", "3");
    env.files->addFile("screen/game/level.4.xml", R"(<param/><scene><concert id="stage"/></scene>)");
    f = results(1);
    raise(*f, Finish::EVENT_OK);
    step(20);
    EXPECT_EQ(where(), "styles");
    // The next level is already stored when the styles appear, so the choice applies to level 4.
    EXPECT_EQ(stored("play", "level"), "4");
}

// The level is failed here, so this also shows that the map and the menu remain reachable when
// "next" is not.
TEST_F(FinishTest, MapAndMenuLeaveThroughANewMenu) {
    const struct {
        int32_t event;
        const char* where;
    } cases[] = {{Finish::EVENT_MAP, "map over a menu"}, {Finish::EVENT_MENU, "menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        env.storage->put("play", "level", "2");
        const auto f = results(0);
        raise(*f, c.event);
        step(20);
        EXPECT_EQ(where(), c.where);
        EXPECT_EQ(env.manager->size(), c.event == Finish::EVENT_MAP ? 2 : 1) << "the results are gone";
        EXPECT_EQ(StatsManager::getValue("stats", "finish_screen_opened"), 0.0f);
        env.manager->clear();
    }
}

TEST_F(FinishTest, TheBackKeysLeaveTheResultsInPlace) {
    // The results are no menu: only their buttons lead on, so a key stroke of Escape or
    // Backspace (press and release, as the window hands them over) changes nothing.
    using kq::event::KeyEvent;
    env.storage->put("play", "level", "2");
    // A won level has its "next" button enabled, so a key that was passed on to it would show up
    // as a change of screen.
    const auto f = results(1);
    step(20);
    for (const int32_t code : {KeyEvent::VK_ESCAPE, KeyEvent::VK_BACK_SPACE}) {
        for (const int32_t id : {KeyEvent::KEY_PRESSED, KeyEvent::KEY_RELEASED}) {
            // Goes to the manager and not to the screen, so the whole path of a real key stroke is
            // covered.
            env.manager->dispatch(std::make_shared<KeyEvent>(env.manager, id, code));
            step(20);
        }
    }
    EXPECT_EQ(env.manager->top(), f);
    EXPECT_FALSE(f->closed());
}

// The last score is overwritten each time and the total grows by the score, 100 + 50 = 150. The
// best changes only for a higher score, so a first play scoring 0 writes a total of "0" but no
// best at all.
TEST_F(FinishTest, BestLastAndTotal) {
    const struct {
        const char* what;
        const char* best;   // stored before, nullptr: absent
        const char* total;
        int32_t score;
        const char* bestAfter;
        const char* totalAfter;
    } cases[] = {
        {"a first play", nullptr, nullptr, 50, "50", "50"},
        {"a record", "30", "30", 50, "50", "80"},
        {"below the record", "70", "100", 50, "70", "150"},
        {"equal to the record", "50", "50", 50, "50", "100"},
        {"a first play scoring nothing", nullptr, nullptr, 0, "<absent>", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->setProfile(c.what);
        env.storage->put("play", "level", "5");
        if (c.best) env.storage->put("map", "level5.best", c.best);
        if (c.total) env.storage->put("map", "level5.total", c.total);
        results(1, c.score);
        EXPECT_EQ(stored("map", "level5.last"), std::to_string(c.score));
        EXPECT_EQ(stored("map", "level5.best"), c.bestAfter);
        EXPECT_EQ(stored("map", "level5.total"), c.totalAfter);
        env.manager->clear();
    }
}

TEST_F(FinishTest, JoyBarsWithoutAnyJoyShowNothing) {
    env.storage->put("play", "level", "2");
    const auto f = results(1);  // every "joy" value 0: no largest value to divide by
    for (const char* line : {"line-1", "line-2"}) {
        for (const char* segment : {"1", "2", "3", "4"}) {
            EXPECT_FALSE(list(*f, line)->getByName(segment)->visible()) << line << " " << segment;
        }
    }
}

TEST_F(FinishTest, ABarShowsTheRateInQuarters) {
    const struct {
        float rate;
        int shown;
    } cases[] = {{0.0f, 0}, {0.01f, 1}, {0.25f, 1}, {0.26f, 2}, {0.75f, 3}, {1.0f, 4}, {3.0f, 4}, {-1.0f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 4}};
    env.storage->put("play", "level", "2");
    const auto f = results(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Hides the segments left from the row before, so that the count below includes only what
        // this call shows.
        for (const char* segment : {"1", "2", "3", "4"}) {
            list(*f, "line-1")->getByName(segment)->setVisible(false);
        }
        f->openLine("line-1", c.rate);
        int shown = 0;
        for (const char* segment : {"1", "2", "3", "4"}) {
            shown += list(*f, "line-1")->getByName(segment)->visible() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown);
    }
    // An unknown bar must be passed over quietly; the test needs only that the call returns.
    f->openLine("no-such-line", 1.0f);
}

}  // namespace
}  // namespace game::vn::screen
