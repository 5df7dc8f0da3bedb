// The level map read from the profile and the statistics: each level button's picture, lock
// and visibility, where the arrow points, and the record panel that waits for the pointer
// to stay on one level; the gull's flight.

#include "game/screen/Map.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// Opens the map from its packaged layout rather than a cut-down one, so positions, timings and
// level numbers in these tests depend on that file.
class MapTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Map::FILE, "map.xml");
        env.files->addFile("screen/menu.xml", "<param/>");
    }
    // The map reads the profile and the statistics while it opens. Tests therefore store
    // everything first, and can check the buttons right after this call without running a frame.
    std::shared_ptr<Map> openMap() {
        auto map = std::make_shared<Map>();
        env.manager->switchTo(map, true, false);
        return map;
    }
    // The grade pictures and the lock a button holds, as one word: "open", "gold+locked", "".
    static std::string pictures(Map& map, int32_t level) {
        // Pictures are collected in the fixed order of the loop, so a button holding two gives one
        // predictable word such as "gold+locked". A level without a button gives the same empty
        // word as a button without pictures.
        const auto b = list(map, "level." + std::to_string(level));
        std::string found;
        for (const char* p : {"open", "goal", "silver", "gold", "locked"}) {
            if (b && b->getByName(std::string("pic-") + p)) {
                found += (found.empty() ? "" : "+") + std::string(p);
            }
        }
        return found;
    }
    // Sets the three totals that decide about the ship. The tests put the limits at 900 clients, a
    // score of 30000 and 10 gold medals, and all three must be reached.
    void ship(float served, float score, float gold) {
        StatsManager::set("stats", "clients_served", served);
        StatsManager::set("stats", "total-score", score);
        StatsManager::set("stats", "gold_medals", gold);
    }
};

// One profile and what the map must make of it. Looks and locks are checked only for the levels
// listed, while visibility is checked for levels 1 to 6 in every case.
struct MapCase {
    const char* what;
    int32_t opened;                       // 0: absent
    std::map<int32_t, int32_t> grades;    // level -> stored grade
    bool shipConditions;
    float shipBonus;                      // "bonus.ship-levels" before the map opens
    std::map<int32_t, std::string> looks; // level -> pictures ("" none)
    std::vector<int32_t> locked;          // disabled buttons
    std::vector<int32_t> hidden;
    int32_t arrowAt;                      // level the arrow points at, 0: it stays where it was
    bool mountain;
};

// Grades 1, 2 and 3 show as goal, silver and gold; 0 or no grade shows an opened level as open.
// The mountain needs gold on the last basic level as well as the ship totals, and until then level
// 5 is hidden even if the opened count has reached it.
TEST_F(MapTest, TheProfileDecidesEachButtonAndTheArrow) {
    // The arrow goes to the highest opened level not yet won: with 3 opened, level 1 at grade 0
    // and level 2 won, both 1 and 3 are unwon and it ends on 3. With 9 opened it ends on 6, the
    // last one below the ship levels.
    const MapCase cases[] = {
        {"a new profile", 0, {}, false, 0, {{1, "open"}, {2, "locked"}, {3, "locked"}, {4, "locked"}},
         {2, 3, 4}, {}, 1, false},
        {"two won, the third open", 3, {{1, 3}, {2, 1}}, false, 0, {{1, "gold"}, {2, "goal"}, {3, "open"}, {4, "locked"}},
         {4}, {}, 3, false},
        {"the arrow ends on the last unwon level", 3, {{1, 0}, {2, 2}}, false, 0,
         {{1, "open"}, {2, "silver"}, {3, "open"}}, {4}, {}, 3, false},
        {"all open levels won: the arrow stays", 4, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}, false, 0,
         {{4, "silver"}}, {}, {}, 0, false},
        {"the first mountain level while the mountain is closed", 5, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, false, 0,
         {{4, "gold"}, {5, "open"}}, {}, {5}, 0, false},
        {"the mountain opens with gold and the three totals", 6, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {55, 3}}, true, 0,
         {{5, "open"}, {6, "open"}, {55, "gold"}, {56, "open"}, {57, "open"}}, {}, {}, 6, true},
        {"the mountain open, its levels locked until reached", 5, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, true, 0,
         {{5, "open"}, {6, "locked"}}, {6}, {}, 5, true},
        {"the ship bonus once earned keeps the ship pictures", 2, {{56, 2}}, false, 1,
         {{55, "open"}, {56, "silver"}, {57, "open"}}, {3, 4}, {}, 2, false},
        {"more opened than the map has", 9, {}, false, 0,
         {{1, "open"}, {4, "open"}, {6, "open"}}, {}, {5}, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->setProfile(c.what);
        // With 0 the key is not written at all, which is how a new profile looks; the map then
        // treats level 1 as opened.
        if (c.opened > 0) {
            env.storage->put("map", "levels.opened", std::to_string(c.opened));
        }
        for (const auto& [level, grade] : c.grades) {
            env.storage->put("map", "levels.level" + std::to_string(level), std::to_string(grade));
        }
        // 899 is one client short of the limit, so the failing side is tested right at the
        // boundary for this total.
        ship(c.shipConditions ? 900.0f : 899.0f, c.shipConditions ? 30000.0f : 0.0f, c.shipConditions ? 10.0f : 0.0f);
        // Written for every case, because opening the map can itself raise this value and the next
        // case would inherit it.
        StatsManager::set("stats", "bonus.ship-levels", c.shipBonus);

        const auto map = openMap();
        EXPECT_EQ(map->isMountainOpened(), c.mountain);
        for (const auto& [level, look] : c.looks) {
            EXPECT_EQ(pictures(*map, level), look) << "level " << level;
        }
        for (const int32_t level : c.locked) {
            EXPECT_FALSE(button(*map, "level." + std::to_string(level))->enabled()) << "level " << level;
        }
        // Checks both directions: a listed level must be hidden, and a level not listed must be
        // visible.
        for (int32_t level = 1; level <= 6; ++level) {
            const bool hide = std::find(c.hidden.begin(), c.hidden.end(), level) != c.hidden.end();
            EXPECT_EQ(map->getByName("level." + std::to_string(level))->visible(), !hide) << "level " << level;
        }
        ASSERT_NE(map->getArrow(), nullptr);
        if (c.arrowAt > 0) {
            const auto target = map->getByName("level." + std::to_string(c.arrowAt));
            EXPECT_EQ(map->getArrow()->x, target->x);
            EXPECT_EQ(map->getArrow()->y, target->y);
        } else {
            // 999 is the arrow's x before the map moves it, so finding it unchanged shows that no
            // level was chosen.
            EXPECT_EQ(map->getArrow()->x, 999) << "no unwon level to point at";
        }
        EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 1.0f);
        env.manager->clear();
    }
}

// Each opening with the totals reached adds 1: two openings give 2. The third, with the score one
// point short at 29999, adds nothing, but the bonus already earned still keeps level 57 open.
TEST_F(MapTest, TheShipBonusGrowsAtEveryOpeningWhileTheTotalsHold) {
    ship(900.0f, 30000.0f, 10.0f);
    openMap();
    env.manager->clear();
    openMap();
    EXPECT_EQ(StatsManager::getValue("stats", "bonus.ship-levels"), 2.0f);
    env.manager->clear();
    ship(900.0f, 29999.0f, 10.0f);
    const auto map = openMap();
    EXPECT_EQ(StatsManager::getValue("stats", "bonus.ship-levels"), 2.0f);
    EXPECT_EQ(pictures(*map, 57), "open") << "earned once, the ship stays reachable";
}

// Opening the map reads the file of the newest opened level and copies its thresholds into the
// profile, from which the record panel takes its figures.
TEST_F(MapTest, TheNewestLevelsThresholdsAreRecordedForTheRecordPanel) {
    env.storage->put("map", "levels.opened", "3");
    env.storage->put("map", "level3.best", "25");
    env.storage->put("map", "levels.level3", "2");
    env.files->addFile("screen/game/level.3.xml", R"(<param level.goal="10" level.expert="20" level.master="40"/>)");
    const auto map = openMap();
    EXPECT_EQ(stored("map", "level3.goal"), "10");
    EXPECT_EQ(stored("map", "level3.master"), "40");

    // A level button's hover event is 2000 plus its level, with true for the pointer entering and
    // false for leaving.
    raise(*map, button(*map, "level.3"), 2003, true);
    EXPECT_EQ(key(*map, "map.level.name"), "map.level.3");
    const auto ico = std::dynamic_pointer_cast<kq::ivo::Stateable>(map->getByName("ico-pad"));
    ASSERT_NE(ico, nullptr);
    EXPECT_EQ(ico->getState(), 2) << "the level's grade";
    // Goal, expert and master come from the level file, best from the profile. Last and total were
    // never stored and show as "0$".
    const struct {
        const char* field;
        const char* shown;
    } figures[] = {{"map-goal-v", "10$"}, {"map-expert-v", "20$"}, {"map-master-v", "40$"},
                   {"map-best-v", "25$"}, {"map-last-v", "0$"},    {"map-total-v", "0$"}};
    for (const auto& f : figures) {
        EXPECT_EQ(text(*map, f.field), f.shown) << f.field;
    }
    EXPECT_EQ(env.sounds("hover"), 1);
}

// The pointer's path over the level buttons, in ms from the first hover.
struct HoverStep {
    int64_t at;
    int32_t level;
    bool on;
};

// A hover path, and the state the panel must have at one moment after it began.
struct PanelCase {
    const char* what;
    std::vector<HoverStep> path;
    int64_t lookAt;  // ms after the first hover
    bool visible;  // shown and not fully transparent
    float alpha;
};

// Entering a level starts a wait of 700 ms, followed by a fade of 300 ms. Entering another level
// starts the wait anew, and leaving the awaited level cancels it, but a leave event from a
// different level changes nothing.
TEST_F(MapTest, TheRecordPanelWaitsForThePointerToStayOnOneLevel) {
    // With level 2 entered at 0 and level 3 at 400, the first wait would end at 700, yet nothing
    // shows at 900. The second wait ends at 1100 and its fade at 1400, so at 1500 the panel is
    // fully opaque.
    const PanelCase cases[] = {
        {"just hovered: still transparent", {{0, 2, true}}, 0, false, 0.0f},
        {"before 700 ms nothing fades in", {{0, 2, true}}, 600, false, 0.0f},
        {"staying 700 ms, faded in over 300 ms", {{0, 2, true}}, 1100, true, 1.0f},
        {"left before 700 ms", {{0, 2, true}, {400, 2, false}}, 1200, false, 0.0f},
        {"moved on: the first level's delay is void", {{0, 2, true}, {400, 3, true}}, 900, false, 0.0f},
        {"moved on: the second level's own delay", {{0, 2, true}, {400, 3, true}}, 1500, true, 1.0f},
        {"leaving another level keeps the panel", {{0, 2, true}, {100, 1, false}}, 1100, true, 1.0f},
    };
    // With three levels open, the buttons 1 to 3 used in the paths are not locked.
    env.storage->put("map", "levels.opened", "3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto map = openMap();
        const auto panel = map->getByName("map.stats");
        int64_t now = 0;
        for (const auto& s : c.path) {
            // Path times count from the first hover, so each step runs only the difference: events
            // at 0 and 400 and a look at 900 give steps of 0, 400 and 500.
            step(s.at - now);
            now = s.at;
            raise(*map, button(*map, "level." + std::to_string(s.level)), 2000 + s.level, s.on);
        }
        step(c.lookAt - now);
        EXPECT_EQ(panel->visible(), c.visible);
        EXPECT_FLOAT_EQ(panel->getAlpha(), c.alpha);
        env.manager->clear();
    }
}

// The totals and grades behind the ship panel, and which of its parts they make visible. A null
// key means that the plain "map.special-level" text shows instead.
struct ShipInfoCase {
    const char* what;
    float served, score, gold;
    bool allGold;  // levels 55..57 won with grade 3
    const char* shown;   // the parts of the panel shown, in the order g1 g2 g3 cg1 cg2 cg3 t1 t2 t3
    const char* key;     // of "map.special-level-opened" when it is shown
};

// For each of the three conditions the panel swaps one part: g1 shows while the first fails and
// cg1 once it holds. When all three hold, these parts and the t parts disappear and a single
// message takes their place.
TEST_F(MapTest, TheShipInfoTellsWhichConditionsHold) {
    // Nine gold medals are one short of the limit, so the third condition still fails in "two of
    // three". The last case exceeds each limit by one and has grade 3 on all ship levels, which
    // changes the message from opened to complete.
    const ShipInfoCase cases[] = {
        {"none", 0, 0, 0, false, "g1 g2 g3 t1 t2 t3", nullptr},
        {"the clients only", 900, 0, 9, false, "g2 g3 cg1 t1 t2 t3", nullptr},
        {"two of three", 900, 30000, 9, false, "g3 cg1 cg2 t1 t2 t3", nullptr},
        {"all three", 900, 30000, 10, false, "", "map.special-level-opened"},
        {"all three and the ship won on gold", 901, 30001, 11, true, "", "map.special-level-complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->setProfile(c.what);
        for (const int level : {55, 56, 57}) {
            env.storage->put("map", "levels.level" + std::to_string(level), c.allGold ? "3" : "2");
        }
        ship(c.served, c.score, c.gold);
        const auto map = openMap();
        // The sound count runs on over the cases, so the check uses the difference from here.
        const long hovers = env.sounds("hover");
        raise(*map, button(*map, "ship-info"), 89, true);
        // 720 ms is enough for this panel to be fully opaque.
        step(720);
        const auto panel = list(*map, "map.special-level-info");
        EXPECT_TRUE(panel->visible());
        EXPECT_FLOAT_EQ(panel->getAlpha(), 1.0f);
        std::string shown;
        for (const char* part : {"g1", "g2", "g3", "cg1", "cg2", "cg3", "t1", "t2", "t3"}) {
            if (panel->getByName(part)->visible()) {
                shown += (shown.empty() ? "" : " ") + std::string(part);
            }
        }
        EXPECT_EQ(shown, c.shown);
        const bool opened = c.key != nullptr;
        EXPECT_EQ(panel->getByName("map.special-level-opened")->visible(), opened);
        EXPECT_EQ(panel->getByName("map.special-level")->visible(), !opened);
        if (opened) {
            EXPECT_EQ(key(*map, "map.special-level-opened"), c.key);
        }
        EXPECT_EQ(env.sounds("hover") - hovers, 1);
        raise(*map, button(*map, "ship-info"), 89, false);
        // Checked without a further frame: the panel goes in the leave event itself, not by fading
        // out.
        EXPECT_FALSE(panel->visible());
        env.manager->clear();
    }
}

// The ship totals are reached in both rounds, so the grade of level 4 alone decides: silver keeps
// the mountain closed, gold opens it. Once open, hovering the button shows no panel and plays no
// sound.
TEST_F(MapTest, TheMountainInfoOnlyWhileTheMountainIsClosed) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        env.storage->put("map", "levels.level4", open ? "3" : "2");
        ship(900, 30000, 10);
        const auto map = openMap();
        ASSERT_EQ(map->isMountainOpened(), open);
        const auto panel = map->getByName("map.mountain-level-info");
        const long hovers = env.sounds("hover");
        raise(*map, button(*map, "mountain-info"), 99, true);
        step(720);
        EXPECT_EQ(panel->visible(), !open);
        EXPECT_EQ(env.sounds("hover") - hovers, open ? 0 : 1);
        raise(*map, button(*map, "mountain-info"), 99, false);
        EXPECT_FALSE(panel->visible());
        env.manager->clear();
    }
}

// The opened count is raised as soon as a level is chosen, but the level to play is stored only
// when the way does not lead through the shop. A ship level skips the shop even with an upgrade
// waiting, and leaves the opened count alone.
TEST_F(MapTest, StartingALevelGoesThroughTheShopOrTheStylesWhenNeeded) {
    serve(Upgrade::FILE, "upgrades.xml");
    serve(StyleSelect::FILE, "styleselect.xml");
    for (const int n : {2, 55}) {
        env.files->addFile("screen/game/level." + std::to_string(n) + ".xml", test::gameData("level.1.xml"));
    }
    // The Concert in the scene is what sends this level to the style choice first.
    env.files->addFile("screen/game/level.3.xml", R"(<param/><scene><Concert id="stage"/></scene>)");
    const struct {
        const char* what;
        int32_t level;
        bool waiting;      // an upgrade is available
        // When the shop has been completed for exactly the chosen level, it is not shown again,
        // although the upgrade is still available.
        const char* done;  // "upgradesapply"/"level", nullptr: absent
        const char* where;
        const char* opened;
        const char* played;
    } cases[] = {
        {"upgrades waiting", 2, true, nullptr, "shop 2", "2", "<absent>"},
        {"the shop done for the level", 2, true, "2", "play 2", "2", "2"},
        {"nothing waiting", 2, false, nullptr, "play 2", "2", "2"},
        {"a concert level", 3, false, nullptr, "styles", "3", "3"},
        {"a ship level never goes through the shop", 55, true, nullptr, "play 55", "2", "55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->setProfile(c.what);
        env.storage->put("map", "levels.opened", "2");
        if (c.done) env.storage->put("upgradesapply", "level", c.done);
        // The value 2 for "cafe" makes an upgrade available, 1 does not.
        StatsManager::set("stats_upgrade", "cafe", c.waiting ? 2.0f : 1.0f);
        const auto map = openMap();
        // The event is raised on the button of level 1 in every case; the event number carries the
        // level to start, so 1055 starts level 55.
        raise(*map, button(*map, "level.1"), 1000 + c.level, false);
        EXPECT_EQ(where(), c.where);
        EXPECT_EQ(stored("map", "levels.opened"), c.opened);
        EXPECT_EQ(stored("play", "level"), c.played);
        // Taken back on leaving the map, whether the shop, the styles or the play screen comes
        // next.
        EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 0.0f);
        env.manager->clear();
    }
}

// A wave moves in shifts of 20 in both directions: two of them take wave1 from 222,455 to 262,415.
// The third wave mirrors this in x, from 722 to 682.
TEST_F(MapTest, TheWavesRunTheirCycleWithoutEnd) {
    const auto map = openMap();
    const auto at = [&](const char* wave) {
        const auto w = map->getByName(wave);
        return std::to_string(w->x) + "," + std::to_string(w->y);
    };
    EXPECT_EQ(at("wave1"), "222,455");
    EXPECT_EQ(at("wave2"), "212,465");
    EXPECT_EQ(at("wave3"), "722,455");
    step(5500);
    EXPECT_EQ(at("wave1"), "262,415") << "two shifts up and to the right";
    EXPECT_EQ(at("wave3"), "682,415") << "two shifts up and to the left";
    EXPECT_FLOAT_EQ(map->getByName("wave1")->getAlpha(), 0.0f) << "faded in and out";
    // The waves are back at their first place 6.5 s after opening, and again at 12.5 s, so the
    // cycle repeats more than once.
    step(1000);
    EXPECT_EQ(at("wave1"), "222,455") << "the cycle started again";
    step(6000);
    EXPECT_EQ(at("wave1"), "222,455") << "and again";
}

// The gull flies the line the file gives (the map's tool keeps it clear of the pads), at its z,
// and starts it again from the beginning.
TEST_F(MapTest, TheGullFliesTheFilesLineAgainAndAgain) {
    const auto map = openMap();
    const auto gull = map->getByName("bird1");
    ASSERT_NE(gull, nullptr);
    const auto at = [&] { return std::to_string(gull->x) + "," + std::to_string(gull->y) + "," + std::to_string(gull->z); };
    step(20);
    // The line runs from x -40, y 600 to x 1060, y 700 in 10 s. After 5 s that gives -40 + 550 =
    // 510 and 650, after 9 s 950 and 690. The last check comes at 12.5 s, a quarter into the
    // second flight: -40 + 275 = 235 and 625.
    const struct {
        int64_t after;  // ms since the last check (the flight takes 10 s)
        int32_t x, y;   // where the gull is then, within a frame's flight
    } flight[] = {{5000, 510, 650}, {4000, 950, 690}, {3500, 235, 625}};
    for (const auto& f : flight) {
        step(f.after);
        SCOPED_TRACE(at());
        // The gull covers 1100 in 10 s, about 2.2 in a frame of 20 ms, so 4 allows for less than
        // two frames of delay. It climbs much more slowly in y, hence the tighter limit.
        EXPECT_NEAR(gull->x, f.x, 4);
        EXPECT_NEAR(gull->y, f.y, 2);
        EXPECT_EQ(gull->z, 55) << "the gull keeps its height over the pads";
    }
}

// Without the file's steering the gull flies the map's own flight: from its place to 70 % of
// the screen's width, 5 % above its top, down to depth 3, in 15 s, and again.
TEST_F(MapTest, WithoutTheFilesLineTheGullFliesToTheTopRightInFifteenSeconds) {
    std::string text = test::gameData("screen/map.xml");
    // Must match the attributes in the packaged file character for character, leading space
    // included. If the file's flight is changed, the assertion below stops the test until this
    // text is changed too.
    const std::string steering = R"( gull.to.x="1060" gull.to.y="700" gull.to.z="55" gull.time="10000")";
    const auto at = text.find(steering);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, steering.size());
    // Served in place of the file from SetUp, and before the map opens, since the map loads it
    // then.
    env.files->addFile(Map::FILE, text);
    const auto map = openMap();
    const auto gull = map->getByName("bird1");
    ASSERT_NE(gull, nullptr);
    // Taken before any frame runs, while the gull is still at its starting place; the half-way
    // check at the end needs it.
    const kq::vo::ZPoint from(gull->x, gull->y, gull->z);
    const kq::vo::ZPoint to(kq::screen::Screen::screenX(0.7f), kq::screen::Screen::screenY(-0.05f), 3);
    ASSERT_GT(to.x, 0) << "a screen size";
    step(20);
    step(7500);
    // The steps add up to 20 + 7500 + 7460 = 14980 ms, one frame short of 15 s. A little later the
    // flight would have begun again and the gull would be back near its start.
    step(7460);
    SCOPED_TRACE(std::to_string(gull->x) + "," + std::to_string(gull->y) + "," + std::to_string(gull->z));
    EXPECT_NEAR(gull->x, to.x, 8) << "at the end of its flight after 15 s";
    EXPECT_NEAR(gull->y, to.y, 4);
    EXPECT_NEAR(gull->z, 3, 1);
    // Now 22480 ms have passed, 7480 into the second flight, so the gull should be about midway
    // between its start and its goal.
    step(7500);
    EXPECT_NEAR(gull->x, (from.x + to.x) / 2, 8) << "half way through the next flight";
    EXPECT_NEAR(gull->y, (from.y + to.y) / 2, 4);
}

}  // namespace
}  // namespace game::vn::screen
