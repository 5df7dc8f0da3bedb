// The packaged files of the level map, the results, the upgrade shop and the style selection,
// opened headless through their real screen classes in both languages: nothing may be logged
// as a warning or an error, no file, picture or font may be missing, and every object,
// definition and text the classes look up must be there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine/LocaleManager.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/locale/Locale.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOString.h"
#include "game/screen/Finish.h"
#include "game/screen/Map.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Service.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FolderDataManager.h"

namespace game::vn::screen {
namespace {

using kq::engine::LocaleManager;
using ::game::vn::stats::StatsManager;
namespace fs = std::filesystem;

// Reads the file in binary, so its bytes arrive unchanged. A file that cannot be opened gives an
// empty string and no error, which is why the callers check how much they found.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kinds and levels the levels' "upgrades" parameters make available: kind -> highest level.
std::map<std::string, int> upgradableKinds() {
    // With "bar:2", "bar:3" and "xobject:r" in the level files the result is bar -> 3. The last
    // item has no number after its colon, so the item pattern passes over it.
    std::map<std::string, int> kinds;
    const std::regex param("upgrades=\"([^\"]*)\"");
    const std::regex item("([A-Za-z0-9_-]+):([0-9]+)");
    for (const auto& entry : fs::directory_iterator(kq::test::FolderDataManager::packagedData() / "screen" / "game")) {
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator p(text.begin(), text.end(), param), end; p != end; ++p) {
            // A named copy is needed, because the inner iterator keeps pointing into the string it
            // searches.
            const std::string list = (*p)[1];
            for (std::sregex_iterator i(list.begin(), list.end(), item); i != end; ++i) {
                // A kind met for the first time starts at 0, so its first level always replaces
                // that.
                int& top = kinds[(*i)[1]];
                top = std::max(top, std::stoi((*i)[2]));
            }
        }
    }
    return kinds;
}

// Opens one screen at a time in the packaged world, with the language code as the test's
// parameter. A test sets the profile and the statistics, calls open(), checks, then calls close()
// and expectClean(), so problems logged while closing are caught as well.
class ClubScreensData : public test::PackagedWorld, public ::testing::WithParamInterface<const char*> {
protected:
    // A fatal failure inside install() would only leave install(). The macro carries it up, so no
    // test body runs on a half-built world.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install(GetParam())); }
    void TearDown() override {
        // The screen has to go while the world it runs in still stands. After a test that closed
        // its own screen this does nothing.
        close();
        PackagedWorld::TearDown();
    }

    // Opens the screen as the only one and runs a few frames (waves, bird, scheduled events).
    void open(const std::shared_ptr<kq::screen::Screen>& screen) {
        // Kept so that close(), and TearDown after a failed assertion, can find the screen.
        current = screen;
        env.manager->switchTo(screen, false, false);
        step(200, 40);
    }

    // Closes what open() opened.
    void close() {
        if (current) {
            // The fixture's reference is dropped before the last frames run, so what closeAll()
            // scheduled is worked off without it.
            current->closeAll();
            current.reset();
            step(200, 40);
        }
    }

    // Nothing warned or failed, nothing was missing; `what` names the case.
    void expectClean(const std::string& what) {
        // The failures are not fatal, so one run lists all the problems of a case.
        for (const auto& problem : problems()) {
            ADD_FAILURE() << what << ": " << problem;
        }
        // Emptied so that the next call reports only what was logged after this one.
        log.clear();
    }

    // Returns null, with a failure noted, when the name is missing or the object has another type.
    // Calls that ignore the result are therefore checks in themselves. A caller that wants to stop
    // there needs an ASSERT of its own.
    template <class T>
    std::shared_ptr<T> find(kq::screen::Screen& screen, const std::string& name) {
        const auto vo = std::dynamic_pointer_cast<T>(screen.getByName(name));
        EXPECT_NE(vo, nullptr) << name;
        return vo;
    }

    // Definitions are looked up in the screen's resources and not among its objects: they are
    // templates the classes use by name, and may be needed later than the opening.
    void expectRefs(kq::screen::Screen& screen, const std::vector<std::string>& names) {
        for (const auto& name : names) {
            EXPECT_NE(screen.getDataRes()->getRefData(name), nullptr) << "definition " << name;
        }
    }

    // Asks the current locale alone, so a text missing in one language fails in that language's
    // run.
    bool hasText(const std::string& key) { return LocaleManager::locale()->get(key) != nullptr; }

    // The screen on show, or null when none is open.
    std::shared_ptr<kq::screen::Screen> current;
};

TEST_P(ClubScreensData, TheMapOpensForANewAndAnAdvancedClub) {
    struct Case {
        const char* what;
        int opened;         // "levels.opened"
        bool mountainOpen;  // level 46 with gold and the three ship conditions met
        int arrowLevel;     // the level the arrow points at
    } cases[] = {{"new club", 1, false, 1}, {"before the mountain", 46, false, 46}, {"all open", 50, true, 50}};
    // The cases share one profile and one set of statistics, and they run from the least progress
    // to the most, so what an earlier case stored still fits the later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->put("map", "levels.opened", std::to_string(c.opened));
        // The newest open level gets no award. With 46 opened, levels 1 to 45 are marked and 46 is
        // not, so the mountain stays shut. With 50 opened, level 46 is marked as well.
        for (int i = 1; i < c.opened; ++i) {
            env.storage->put("map", "levels.level" + std::to_string(i), "3");
        }
        // The three ship conditions are met or missed together. Zero is written out, so that a
        // case does not depend on what was set before it.
        StatsManager::set("stats", "clients_served", c.mountainOpen ? 1000.0f : 0.0f);
        StatsManager::set("stats", "total-score", c.mountainOpen ? 40000.0f : 0.0f);
        StatsManager::set("stats", "gold_medals", c.mountainOpen ? 50.0f : 0.0f);
        // Made after the profile and the statistics are set, so the map opens on this case's
        // progress.
        const auto map = std::make_shared<Map>();
        open(map);
        expectClean(c.what);

        const std::string ids[] = {"wave1", "wave2", "wave3", "bird1", "map.stats", "map.level.name", "map-goal-v",
                                   "map-expert-v", "map-master-v", "map-best-v", "map-last-v", "map-total-v",
                                   "map.special-level-info", "map.special-level", "map.special-level-opened",
                                   "map.mountain-level-info", "t1", "t2", "t3", "g1", "g2", "g3", "cg1", "cg2", "cg3"};
        for (const auto& id : ids) {
            EXPECT_NE(map->getByName(id), nullptr) << id;
        }
        find<kq::ivo::IVObject>(*map, "ico");
        for (const char* id : {"map.level.name", "map.special-level", "map.special-level-opened"}) {
            // The type matters as well as the name: an object of another class under this name
            // would pass the loop above.
            EXPECT_NE(std::dynamic_pointer_cast<kq::vo::VOString>(map->getByName(id)), nullptr) << id << " is a text";
        }
        expectRefs(*map, {"maparrow", "open", "goal", "silver", "gold", "locked"});
        // The map has 57 buttons, but "levels" is 54: 1 to 46 are the basic levels, 47 to 54 the
        // mountain, and 55 to 57 the ship, which is counted apart.
        EXPECT_EQ(map->params()->get("levels", 0), 54);
        EXPECT_EQ(map->params()->get("basiclevels", 0), 46);

        for (int n = 1; n <= 57; ++n) {
            const auto button = find<kq::ivo::IVObject>(*map, "level." + std::to_string(n));
            // find() has already noted the failure, so the loop goes on to report the other
            // levels.
            if (!button) continue;
            const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(button);
            ASSERT_NE(list, nullptr) << n;
            EXPECT_GE(list->size(), 2) << "level " << n << " has its number and one look";
            const bool mountain = n > 46 && n <= 54;
            const bool ship = n > 54;
            // The new club can play level 1 alone, and the second case levels 1 to 46. With all
            // open, 1 to 50 can be played, 51 to 54 are still ahead, and 55 to 57 are open because
            // the ship depends on its conditions and not on "levels.opened".
            const bool playable = ship ? c.mountainOpen : n <= c.opened && (!mountain || c.mountainOpen);
            EXPECT_EQ(button->enabled(), playable) << "level " << n;
        }
        const auto arrow = map->getArrow();
        const auto target = map->getByName("level." + std::to_string(c.arrowLevel));
        ASSERT_TRUE(arrow && target);
        // The arrow takes the button's own position, so the two are compared without an offset.
        EXPECT_EQ(arrow->x, target->x);
        EXPECT_EQ(arrow->y, target->y);
        close();
        expectClean(std::string(c.what) + " closed");
    }
    // These texts are asked for by name, since opening the map in the three cases need not show
    // them all.
    for (const char* key : {"map.special-level-complete", "finish.ok", "finish.completed", "finish.failed"}) {
        EXPECT_TRUE(hasText(key)) << key;
    }
    for (int n = 1; n <= 57; ++n) {
        EXPECT_TRUE(hasText("map.level." + std::to_string(n))) << n;
    }
    expectClean("texts");
}

TEST_P(ClubScreensData, TheRecordPanelFollowsThePointerOverTheLevels) {
    // Levels 3 and 5, which the pointer visits below, are both open with this.
    env.storage->put("map", "levels.opened", "6");
    // As the results screen books it; with one level open the map's tutorial would cover it.
    StatsManager::set("stats", "map_levels_opened", 6.0f);
    env.storage->put("map", "level3.best", "1234");
    const auto map = std::make_shared<Map>();
    open(map);
    // Sends a motion straight to the map, then runs frames for longer than the panel's delay.
    const auto move = [&](int x, int y) {
        map->dispatch(std::make_shared<kq::event::MouseEvent>(map, kq::event::MouseEvent::MOUSE_MOVED, 0, 0, x, y, 0));
        step(1000, 40);  // the panel's 700 ms delay and its fade
    };
    const auto panel = find<kq::vo::VObject>(*map, "map.stats");
    const auto name = find<kq::vo::VOLocaleString>(*map, "map.level.name");
    ASSERT_TRUE(panel && name);
    // The pad centres of levels 3 and 5 (data/images/ui/map/level-positions.txt).
    move(353, 570);
    EXPECT_TRUE(panel->visible());
    // getName() gives the text's key and not its translation, so the same check holds in both
    // languages.
    EXPECT_EQ(name->getName().value_or(""), "map.level.3");
    // The best result stored above as "1234" is shown with the currency sign added.
    EXPECT_EQ(find<kq::vo::VOString>(*map, "map-best-v")->getString().value_or(""), "1234$");
    // Through the sea, as a real pointer crosses the gap between two pads: the motion that
    // leaves a button ends that event's routing, so a jump straight onto the next pad would
    // reach it only with the following motion.
    move(40, 300);
    EXPECT_FALSE(panel->visible());
    move(556, 556);
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(name->getName().value_or(""), "map.level.5");
    expectClean("hovering");
}

TEST_P(ClubScreensData, TheResultsShowAWonAndAFailedNight) {
    // An award of 0 is a failed night, and a higher one a won night. Level 56 is a ship night: its
    // button reads "finish.ok" in place of "finish.next", and it has a sound of its own.
    struct Case {
        const char* what;
        int award;
        int level;
        const char* sign;
        const char* next;
        bool ok;
        const char* sound;
    } cases[] = {{"won", 2, 5, "finish.completed", "finish.next", true, "sounds/score_applause.wav"},
                 {"failed", 0, 5, "finish.failed", "finish.next", false, "sounds/score_loose.wav"},
                 {"ship night won", 3, 56, "finish.completed", "finish.ok", true, "sounds/game_won.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->put("play", "level", std::to_string(c.level));
        env.storage->put("map", "levels.opened", std::to_string(c.level));
        // Only the second and the fifth mood get guests, so the first row must stay dark and the
        // fifth is the longest.
        StatsManager::set("level", "joy2", 3.0f);
        StatsManager::set("level", "joy5", 12.0f);
        // The eight figures are given in the order in which `figures` below expects them on the
        // screen: 20 served, 3 lost, 400 earned, and so on to the score of 470.
        const auto finish = std::make_shared<Finish>(Finish::LevelStats{20, 3, 400, 60, 80, 10, 50, 470}, c.award);
        open(finish);
        expectClean(c.what);

        EXPECT_EQ(find<kq::vo::VOLocaleString>(*finish, "finish.sign")->getName().value_or(""), c.sign);
        // "finish.ok" names two things: here it is the text on the "finish.next" button, and in
        // the next check an object that shows on a won night.
        EXPECT_EQ(find<kq::vo::VOLocaleString>(*finish, "finish.next")->getName().value_or(""), c.next);
        EXPECT_EQ(find<kq::vo::VObject>(*finish, "finish.ok")->visible(), c.ok);
        const struct {
            const char* id;
            const char* text;
        } figures[] = {{"clients.served", "20"}, {"clients.lost", "3"}, {"cash.earned", "400$"}, {"cash.lost", "60$"},
                       {"tips.earned", "80$"},   {"tips.lost", "10$"},  {"chain.bonus", "50$"},  {"finish.score", "470$"}};
        for (const auto& f : figures) {
            EXPECT_EQ(find<kq::vo::VOString>(*finish, f.id)->getString().value_or(""), f.text) << f.id;
        }
        // Each mood's bar is lit in that mood's own colour (a frame of its own, grumpy to
        // delighted), whatever its length: a happy row shows no grumpy red.
        int32_t previousColour = 0;
        // The frames must rise strictly from row to row. Starting from 0 also rules out frame 0
        // for the first row, and the upper bound keeps the last row inside its picture sheet.
        for (int i = 1; i <= 5; ++i) {
            const auto line = find<kq::vo::VOList>(*finish, "line-" + std::to_string(i));
            const auto first = std::dynamic_pointer_cast<kq::vo::VOAnimation>(line->getByName("1"));
            ASSERT_NE(first, nullptr) << "line " << i;
            EXPECT_GT(first->getFrame(), previousColour) << "line " << i << " has a colour after the one above";
            EXPECT_LT(first->getFrame(), first->getFramesCount()) << "line " << i;
            previousColour = first->getFrame();
            // Hidden segments are checked too, so a row's colour does not depend on its length.
            for (int k = 1; k <= 4; ++k) {
                const auto segment = std::dynamic_pointer_cast<kq::vo::VOAnimation>(line->getByName(std::to_string(k)));
                ASSERT_NE(segment, nullptr) << "line " << i << " segment " << k;
                EXPECT_EQ(segment->getFrame(), first->getFrame()) << "line " << i << " segment " << k;
            }
        }
        // The longest row, with 12, lights all four segments. A count of 3 is a quarter of it and
        // lights one, and a count of 0 lights none.
        EXPECT_TRUE(find<kq::vo::VOList>(*finish, "line-5")->getByName("4")->visible());
        EXPECT_TRUE(find<kq::vo::VOList>(*finish, "line-2")->getByName("1")->visible());
        EXPECT_FALSE(find<kq::vo::VOList>(*finish, "line-2")->getByName("2")->visible()) << "3 of 12: one segment";
        EXPECT_FALSE(find<kq::vo::VOList>(*finish, "line-1")->getByName("1")->visible());
        // This includes "award-0", so a failed night needs its definition as well.
        expectRefs(*finish, {"award-" + std::to_string(c.award)});
        const auto asked = env.audio->requested();
        // The sound must be among those asked for. Its place in the order is not checked.
        EXPECT_NE(std::find(asked.begin(), asked.end(), c.sound), asked.end()) << c.sound;
        close();
        expectClean(std::string(c.what) + " closed");
    }
}

TEST_P(ClubScreensData, TheShopOffersEveryKindAndLevelTheLevelsMakeAvailable) {
    const auto kinds = upgradableKinds();
    // Guards the loops below, which would pass without a check if the level files were not read.
    ASSERT_GE(kinds.size(), 10u);
    const auto set = StatsManager::getStats("stats_upgrade");
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(Upgrade::isUpgradesThere()) << "a new club has nothing waiting";

    // Every kind and level the shop can show has its picture, title and description.
    const auto shop = std::make_shared<Upgrade>(Upgrade::FILE, 2);
    open(shop);
    expectClean("empty shop");
    for (const auto& [kind, top] : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_NE(set->lookup(kind, false, false), nullptr) << "a value of stats_upgrade";
        const int owned = Upgrade::getCurrentUpgrade(kind);
        // Owned levels are not offered again, so the check starts one above. With level 1 owned
        // and 3 the highest, "_up2" and "_up3" are needed; for a kind not yet owned, "_up1" is
        // needed too.
        for (int level = owned + 1; level <= top; ++level) {
            expectRefs(*shop, {kind + "_up" + std::to_string(level)});
            EXPECT_TRUE(hasText("upgrades." + kind + "_up" + std::to_string(level))) << level;
        }
        // A kind the club owns is titled as an upgrade, and one it does not own as a purchase.
        EXPECT_TRUE(hasText(owned > 0 ? "upgrades." + kind : "purchase." + kind));
        // A kind not yet owned can come as a present, which needs an icon and a text of its own.
        // Decor is left out of this.
        if (owned == 0 && !vo::Service::isDecor(kind)) {
            expectRefs(*shop, {"icon_" + kind});
            EXPECT_TRUE(hasText("present." + kind));
            EXPECT_TRUE(hasText("upgrades." + kind + "_up1"));
        }
    }
    expectRefs(*shop, {"name_of_level"});
    close();
    expectClean("texts");

    struct Case {
        const char* what;
        std::vector<std::string> upgrades;
        bool present;
    } cases[] = {{"three offers", {"bar:3", "cafe:2", "ahockey:2", "line:2", "xobject:r"}, false},
                 {"a new kind as a present", {"mgolf:1"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The offers are added before the screen is made, so it opens with them waiting.
        Upgrade::AddUpgrades(c.upgrades);
        log.clear();  // the set's dump
        const auto offers = std::make_shared<Upgrade>(Upgrade::FILE, 12);
        open(offers);
        expectClean(c.what);
        // Fatal, because the two branches below look for different objects.
        ASSERT_EQ(offers->isPresent(), c.present);
        if (c.present) {
            const auto present = find<kq::vo::VOList>(*offers, "present_btn");
            EXPECT_TRUE(present->visible());
            EXPECT_GE(present->size(), 3) << "the card, its texts and the icon";
            EXPECT_TRUE(find<kq::vo::VObject>(*offers, "present_dsc")->visible());
        } else {
            for (int i = 1; i <= 3; ++i) {
                // Its frame, title, text and tick box, and the picture added.
                EXPECT_GE(find<kq::vo::VOList>(*offers, "upgrade." + std::to_string(i))->size(), 5) << "the card with its picture";
                // The title wraps to a second line rather than reach the card's edge.
                find<kq::vo::VOLocaleText>(*offers, "up" + std::to_string(i));
                ASSERT_NE(std::dynamic_pointer_cast<kq::vo::VOString>(offers->getByName("val" + std::to_string(i))), nullptr);
            }
            // Play can be pressed at once, because the first offer is already picked when the
            // screen opens.
            EXPECT_TRUE(find<kq::ivo::IVObject>(*offers, "upgrades.play")->enabled());
            // The picked offer shows its tick, the others none.
            EXPECT_TRUE(find<kq::vo::VCheckBox>(*offers, "pick1")->getValue());
            EXPECT_FALSE(find<kq::vo::VCheckBox>(*offers, "pick2")->getValue());
        }
        find<kq::vo::VOList>(*offers, "info_bar");
        find<kq::vo::VObject>(*offers, "upgrades.left");
        find<kq::vo::VObject>(*offers, "recommended");
        close();
        // Puts the kinds back to the levels the club owns. Otherwise the offers of the first case
        // would still be waiting, and the second would not be a single present.
        for (const auto& [kind, top] : kinds) {
            StatsManager::set("stats_upgrade", kind, static_cast<float>(Upgrade::getCurrentUpgrade(kind)));
        }
        expectClean(std::string(c.what) + " closed");
    }
}

TEST_P(ClubScreensData, TheStyleSelectionWithAndWithoutTheStaffSwitches) {
    struct Case {
        const char* what;
        int cashdesk;  // owned level
        int level;     // the night to be played
        bool cashSwitch;
        bool tipsSwitch;
        float style;
    } cases[] = {{"first concert", 1, 14, false, false, 0.0f}, {"with the staff", 3, 56, true, true, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->put("upgrades", "cashdesk", std::to_string(c.cashdesk));
        env.storage->put("play", "level", std::to_string(c.level));
        // The saved state that the cash machine's tick box must show below. It is stored in both
        // cases, but the first has no box to show it.
        env.storage->put("cashdesk", "", "true");
        StatsManager::set("level", "cur_style", c.style);
        const auto style = std::make_shared<StyleSelect>();
        open(style);
        expectClean(c.what);
        for (const char* id : {"style1", "style2", "style3"}) {
            find<kq::ivo::IVObject>(*style, id);
        }
        // A stored style of 0 means none was chosen yet, and the first style is taken. A stored 2
        // is kept.
        EXPECT_EQ(StyleSelect::getStyle(), c.style > 0.0f ? static_cast<int>(c.style) : 1);
        EXPECT_EQ(find<kq::vo::VObject>(*style, "stuff_bg")->visible(), c.cashSwitch || c.tipsSwitch);
        // A switch that does not apply is not on the screen at all, so the lookup gives null. The
        // background behind the switches is always there and is just hidden.
        EXPECT_EQ(style->getByName("cash-machine") != nullptr, c.cashSwitch);
        EXPECT_EQ(style->getByName("tips-boy") != nullptr, c.tipsSwitch);
        if (c.cashSwitch) {
            EXPECT_TRUE(find<kq::vo::VCheckBox>(*style, "cash-machine")->getValue()) << "as the profile says";
        }
        // Both definitions must be in the file even when no switch was made from them.
        expectRefs(*style, {"cashmachine-cb", "tipsboy-cb"});
        close();
        expectClean(std::string(c.what) + " closed");
    }
}

// Each test of the fixture runs once in English and once in Russian.
INSTANTIATE_TEST_SUITE_P(Languages, ClubScreensData, ::testing::Values("en", "ru"));

// Both languages name the same strings, in the same order.
TEST(ClubTexts, EnglishAndRussianHoldTheSameNames) {
    const auto root = kq::test::FolderDataManager::packagedData() / "locale";
    // The id has to be the first attribute of the tag, or the string is not counted.
    const std::regex id("<string id=\"([^\"]+)\"");
    // Index 0 holds the English names and index 1 the Russian ones, in file order.
    std::vector<std::string> names[2];
    int i = 0;
    for (const char* lang : {"en", "ru"}) {
        const std::string text = readFile(root / lang / "club.xml");
        for (std::sregex_iterator m(text.begin(), text.end(), id), end; m != end; ++m) {
            names[i].push_back((*m)[1]);
        }
        ++i;
    }
    // Two unread files would give two empty lists, and those are equal.
    EXPECT_GT(names[0].size(), 100u);
    // Comparing the vectors also catches a changed order and a name given twice in one language,
    // which sets would hide.
    EXPECT_EQ(names[0], names[1]);
}

}  // namespace
}  // namespace game::vn::screen
