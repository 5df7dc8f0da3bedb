// The packaged statistics files, the tutorial hint, the trophy announcement and the
// end-of-game picture, read from data/ through the real statistics manager and the real
// screens: nothing is logged as a warning or an error, every value the game reads or writes
// in the set "stats" exists, every trophy and tutorial trigger is there and can fire, every
// definition and element the screens look up is present, and the two languages give every
// text the screens show.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event/MouseEvent.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VObject.h"
#include "game/screen/FinishGame.h"
#include "game/screen/TrophyHint.h"
#include "shell/screen/XMLScreen.h"
#include "shell/stats/Stats.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Trigger.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FolderDataManager.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::test {
namespace {

using kq::game::stats::TriggerPtr;
using stats::StatsManager;

// The path is worked out on the first call and kept for the whole run, so the returned reference
// stays valid for every caller.
const std::filesystem::path& dataRoot() {
    static const std::filesystem::path root = kq::test::FolderDataManager::packagedData();
    return root;
}

// Binary mode keeps line endings as stored. A file that can't be opened yields an empty string
// rather than an error, which is why tests using this check that they found something before
// relying on a loop.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values the club writes or reads in the set "stats" (the play screen, the scene, the
// clients, the services, the HUD, the level map, the shop and the screens of this test).
const char* const kStatsValues[] = {
    "map_screen_opened", "finish_screen_opened", "map_levels_opened", "hint_opened", "trophy_opened",
    "obtained_trophies", "clients_served", "total-score", "gold_medals", "bonus.ship-levels", "ship_levels_on_gold",
    "upgrades_purchased", "time-played", "levels_done", "first_level_done", "loosed_levels", "mountain_levels",
    "ship_levels", "silver_medals_of_higher", "row_10_levels", "collected_tips", "levels_completed_pop",
    "levels_completed_rock", "levels_completed_country", "clients-lost", "cash-earned", "cash-lost", "tips-earned",
    "tips-lost", "chain-bonus", "items_rented", "cocktails_served", "mouse_clicks", "wish_pay", "clients_spawned",
    "cash", "tips", "service_wrong", "service_busy", "rent", "drink", "drink_prepared", "present", "swap",
    "club_finish", "bonus_meter", "tipsboy", "tipsboy_tips", "cash_machine", "night.spawned", "night.lost", "night.chain",
    "armed.tut_bar", "armed.tut_pay", "armed.tut_cash", "armed.tut_patience", "armed.tut_cafe", "armed.tut_chain",
    "armed.tut_clubsign", "armed.tut_ahockey", "armed.tut_rent", "armed.tut_present", "armed.tut_mgolf",
    "armed.tut_darts", "armed.tut_concert", "armed.tut_cashdesk", "armed.tut_woofer", "armed.tut_swap"};
// Each kind is used in three ways: "bar" stands for the values wish_bar and first_wish_bar, for
// the trigger tut_bar, and for the service name in the level table.
const char* const kWishes[] = {"bar", "cafe", "rent", "rentexit", "machine", "mgolf", "ahockey", "darts", "concert"};
// An id is the middle part of several names: 11 gives the trigger awd.11, the progress value
// awd.11.p and the locale keys awd.11.name and awd.11.text.
const int32_t kTrophies[] = {11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};
// The services of the basic levels that get a tutorial hint when they first appear, and the
// entrance queue's first step, paying.
const char* const kTutorials[] = {"tut_bar",    "tut_pay",      "tut_cafe",    "tut_ahockey", "tut_rent",
                                  "tut_mgolf",  "tut_darts",    "tut_concert", "tut_cash",    "tut_tips",
                                  "tut_patience", "tut_chain",  "tut_clubsign", "tut_present", "tut_woofer",
                                  "tut_cashdesk", "tut_swap",   "tut_tipsboy"};

// id -> font of every string of a language's hints file.
std::map<std::string, std::string> localeStrings(const std::string& lang) {
    const std::string text = readText(dataRoot() / "locale" / lang / "hints.xml");
    // Only entries with the attributes in the order id, font, value are matched, so a string
    // written in another order counts as absent. An empty value still matches.
    const std::regex entry(R"re(<string id="([^"]+)" font="([^"]+)" value="[^"]*"/>)re");
    std::map<std::string, std::string> out;
    // The iterator refers to both the text and the regex, so both have to be named locals that
    // outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
        // A repeated id keeps the font of its last entry.
        out[(*it)[1]] = (*it)[2];
    }
    return out;
}

// The locale keys ("name" attributes) of a packaged screen file.
std::set<std::string> screenKeys(const std::string& file) {
    const std::string text = readText(dataRoot() / file);
    // The leading space makes this match the whole attribute "name" and not the tail of a longer
    // one ending in those letters.
    const std::regex key(R"re( name="([^"]+)")re");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
        out.insert((*it)[1]);
    }
    return out;
}

// Fixture with the English data installed and a plain screen at the bottom of the manager. Hints
// and pictures open over that screen, and a test knows one has closed when the plain screen is on
// top again.
class HintScreensData : public PackagedWorld {
protected:
    void SetUp() override {
        // If the installation fails, this returns from SetUp at once, so the lines below never run
        // without a manager and data.
        ASSERT_NO_FATAL_FAILURE(install("en"));
        under = std::make_shared<::game::screen::XMLScreen>();
        env.manager->switchTo(under, false, false);
        env.manager->update(10);
    }

    // Finds a trigger by its exact name and returns null when there is none, so callers assert on
    // the result before using it.
    static TriggerPtr trigger(const std::string& name) {
        for (const auto& t : StatsManager::getRoot()->getTriggers()) {
            if (t->getName() == name) {
                return t;
            }
        }
        return nullptr;
    }

    // Hands the trigger's event straight to the root's handler without looking at its conditions,
    // so a test can report a trigger whose conditions were never met. The assertion leaves only
    // this helper, not the calling test, whose own check of the top screen then fails as well.
    void fire(const TriggerPtr& t) {
        const auto handler =
            std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(StatsManager::getRoot()->getHandler());
        ASSERT_NE(handler, nullptr);
        handler->process(std::make_shared<kq::game::stats::StatsEvent>(t, 1));
    }

    // The event goes directly to the given screen instead of through the manager, so the result
    // doesn't depend on which screen is on top. The screen has to accept a click near the corner,
    // at 5,5.
    void click(const kq::screen::ScreenPtr& s) {
        s->dispatch(std::make_shared<kq::event::MouseEvent>(s, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
    }

    // The bottom screen; tests compare the manager's top with this pointer and check that it
    // pauses under a hint.
    std::shared_ptr<::game::screen::XMLScreen> under;
};

TEST_F(HintScreensData, TheStatisticsFilesGiveEveryValueTrophyAndTutorial) {
    ASSERT_TRUE(StatsManager::initialized());
    const auto root = StatsManager::getRoot();
    EXPECT_EQ(root->getStorage().value_or(""), "stats");
    EXPECT_NE(StatsManager::getStats("client"), nullptr);
    // Undefined names are gathered first and reported together, so one run lists every gap instead
    // of stopping at the first.
    std::vector<std::string> missing;
    std::vector<std::string> names(std::begin(kStatsValues), std::end(kStatsValues));
    for (const char* w : kWishes) {
        names.push_back(std::string("wish_") + w);
        names.push_back(std::string("first_wish_") + w);
    }
    for (const int32_t id : kTrophies) {
        names.push_back("awd." + std::to_string(id) + ".p");
    }
    for (const auto& n : names) {
        if (!root->lookup(n)) {
            missing.push_back(n);
        }
    }
    EXPECT_TRUE(missing.empty()) << "values not defined: " << ::testing::PrintToString(missing);

    // Every trigger can fire: each value its conditions read exists.
    for (const auto& t : root->getTriggers()) {
        EXPECT_FALSE(t->getConditions().empty()) << t->getName();
        for (const auto& c : t->getConditions()) {
            EXPECT_NE(root->lookup(c->getName()), nullptr) << t->getName() << ": " << c->toString();
        }
    }
    for (const int32_t id : kTrophies) {
        const auto t = trigger("awd." + std::to_string(id));
        // This has to be an assertion because the next line dereferences the trigger. A value of 0
        // is the state before a trophy is won; the announcement test sets it to 1 to stand for a
        // won one.
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->value, 0.0f);
    }
    ASSERT_NE(trigger("finish_game"), nullptr);
    for (const char* name : kTutorials) {
        EXPECT_NE(trigger(name), nullptr) << name;
    }
    // Comparing with an empty vector, rather than asking whether the list is empty, makes a
    // failure print the problems themselves.
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

TEST_F(HintScreensData, EveryServiceOfTheBasicLevelsHasAHintOnItsFirstWish) {
    // The level table: n, floor, services (kind:level,...) ...; the wishable kinds of levels
    // 1 to 46 each need a hint that waits for their first wish, so it shows on the level
    // where the kind first appears.
    std::istringstream table(readText(dataRoot().parent_path() / "tools" / "levels" / "levels.tsv"));
    std::set<std::string> kinds;
    std::string line;
    while (std::getline(table, line)) {
        // Blank and comment lines must go before the number is parsed, because std::stoi throws on
        // text that doesn't start with a number.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string n, floorName, services;
        // The columns are read in order, so the floor has to be taken even though it isn't used.
        // Whatever follows the third tab is left unread.
        std::getline(row, n, '\t');
        std::getline(row, floorName, '\t');
        std::getline(row, services, '\t');
        if (std::stoi(n) > 46) continue;
        std::istringstream items(services);
        std::string item;
        while (std::getline(items, item, ',')) {
            // The level after the colon is dropped: "bar:2" becomes "bar". With no colon, find
            // returns npos and the whole item is kept.
            const std::string kind = item.substr(0, item.find(':'));
            if (std::find(std::begin(kWishes), std::end(kWishes), kind) != std::end(kWishes)) kinds.insert(kind);
        }
    }
    // Without this floor, an unreadable table would leave the set empty and the loop below would
    // pass without checking anything.
    EXPECT_GE(kinds.size(), 7u);
    for (const auto& kind : kinds) {
        const auto t = trigger("tut_" + kind);
        ASSERT_NE(t, nullptr) << kind;
        // One matching condition is enough; the trigger may have others beside it, such as the
        // arming value that the next test sets.
        bool onFirstWish = false;
        for (const auto& c : t->getConditions()) {
            onFirstWish = onFirstWish || c->getName() == "first_wish_" + kind;
        }
        EXPECT_TRUE(onFirstWish) << t->toString();
    }
}

TEST_F(HintScreensData, TheFirstWishOfAServiceShowsItsTutorialOverTheClub) {
    // The first bar wish of level 1 (which arms the bar's hint) shows the bar's hint; the
    // bar's arrow and message are the data's.
    StatsManager::set("stats", "armed.tut_bar", 1.0f);
    StatsManager::set("stats", "first_wish_bar", 1.0f);
    step(120);
    const auto hint = std::dynamic_pointer_cast<game::TutorialHint>(env.manager->top());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_bar");
    EXPECT_TRUE(under->paused());
    click(hint);
    // A closing hint takes a second to fade, so the wait has to be longer than that before the
    // screen below can be expected on top.
    step(1100);
    EXPECT_EQ(env.manager->top(), under);
    // The value must read 0 again once the hint has gone, not merely while it fades.
    EXPECT_EQ(StatsManager::getValue("stats", "hint_opened"), 0.0f);
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

TEST_F(HintScreensData, EveryTutorialHintShowsItsFrameMessageAndArrows) {
    // A single hint object is taken through all the tutorials, so each pass also shows that
    // set_trigger replaces what the previous trigger left behind. It is never put on the manager
    // here.
    const auto hint = std::dynamic_pointer_cast<game::TutorialHint>(StatsManager::getTutorialHint());
    ASSERT_NE(hint, nullptr);
    int tutorials = 0;
    for (const auto& t : StatsManager::getRoot()->getTriggers()) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "tut_bar" passes and "awd.11" is skipped.
        if (t->getName().rfind("tut", 0) != 0) {
            continue;
        }
        ++tutorials;
        hint->set_trigger(t);
        // A trigger that doesn't name a placement uses the bottom frame. The choice decides which
        // message, frame and panel elements are checked below.
        const bool top = t->params()->get("placement", "bottom") == "top";
        const auto msg = std::dynamic_pointer_cast<kq::vo::VOLocaleText>(hint->getByName(top ? "msg_top" : "msg"));
        ASSERT_NE(msg, nullptr) << t->getName();
        EXPECT_TRUE(msg->visible());
        // The message element takes the trigger's name as its locale key, which is why the
        // language test requires a string under every tutorial trigger's name.
        EXPECT_EQ(msg->getName().value_or(""), t->getName());
        EXPECT_TRUE(hint->getByName(top ? "frame_top" : "frame")->visible());
        // The default 0 means the trigger has no such arrow. Its explicit type makes the parameter
        // read as an integer.
        const int32_t t1 = t->params()->get("arrow1_type", int32_t{0});
        const int32_t t2 = t->params()->get("arrow2_type", int32_t{0});
        if (t1 > 0 && t2 > 0) {
            // Arrow elements are named by type, so two types sharing a name would ask one element
            // to stand in two places.
            EXPECT_NE(game::TutorialHint::arrowName(t1), game::TutorialHint::arrowName(t2))
                << t->getName() << ": both arrows would be one element";
        }
        for (int32_t n : {1, 2}) {
            const std::string key = "arrow" + std::to_string(n);
            if (t->params()->get(key + "_type", int32_t{0}) <= 0) {
                continue;
            }
            const auto arrow = hint->getArrow(n);
            ASSERT_NE(arrow, nullptr) << t->getName() << " " << key;
            // The tip must lie on the 1024 by 768 stage. The upper bounds are exclusive, so x =
            // 1023 passes and x = 1024 fails.
            EXPECT_TRUE(arrow->x >= 0 && arrow->x < 1024 && arrow->y >= 0 && arrow->y < 768)
                << t->getName() << " " << key << " at " << arrow->x << "," << arrow->y;
            // A downward arrow's shaft (the 68 px above its tip) stays off the frame.
            const int32_t type = t->params()->get(key + "_type", int32_t{0});
            if (type == 5 || type == 2 || type == 4) {
                const auto panel = hint->getByName(top ? "frame_top.panel" : "frame.panel");
                ASSERT_NE(panel, nullptr);
                const kq::geom::Rectangle r = panel->getAbsRect(nullptr);
                // The shaft must end above the panel or start below it. For a panel from 500 with
                // height 200, a tip at 500 or less passes, and so does one at 768 or more, since
                // 768 - 68 = 700; a tip at 600 fails.
                EXPECT_TRUE(arrow->y - 68 >= r.y + r.height || arrow->y <= r.y)
                    << t->getName() << " " << key << " tip at " << arrow->y << " over the frame " << r.y << ".."
                    << r.y + r.height;
            }
        }
    }
    // More tutorials than the listed ones are allowed, but fewer would mean the loop had skipped
    // some.
    EXPECT_GE(tutorials, static_cast<int>(std::size(kTutorials)));
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

// A hint fades for a second after the click that closes it: a frame over the HUD would let
// the HUD's pictures and labels show through it. The top frame stands below every picture and
// text of the HUD within its width (as the HUD definition places them, each frame of a sheet).
TEST(HintScreensLayout, TheTopHintFrameStandsBelowTheHud) {
    // Turns the text of one tag into a map from attribute name to value. Names may contain dots.
    // Callers use at() for attributes they can't do without, so a missing one throws and fails the
    // test.
    const auto attrsOf = [](const std::string& tag) {
        std::map<std::string, std::string> out;
        const std::regex attr(R"re(([\w.]+)="([^"]*)")re");
        for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attr); it != std::sregex_iterator(); ++it) {
            out[(*it)[1]] = (*it)[2];
        }
        return out;
    };
    const std::string hintFile = readText(dataRoot() / "screen" / "tutorial-hint.xml");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(hintFile, m, std::regex(R"re(<list id="frame_top"[^>]*>)re")));
    // The match refers to positions in hintFile and is overwritten by the next search, so its text
    // is copied out here first.
    const auto frame = attrsOf(m.str());
    ASSERT_TRUE(std::regex_search(hintFile, m, std::regex(R"re(<tiledframe id="frame_top.panel"[^>]*>)re")));
    const auto panel = attrsOf(m.str());
    const int frameX = std::stoi(frame.at("ax")), frameY = std::stoi(frame.at("ay"));
    // The position comes from the list and the width from its panel, so the panel is taken to
    // begin at the list's left edge.
    const int frameRight = frameX + std::stoi(panel.at("aw"));

    const std::string club = readText(dataRoot() / "screen" / "game" / "common" / "club.xml");
    // [^] matches any character including line breaks, which a dot would not, and the lazy repeat
    // stops at the first closing tag.
    ASSERT_TRUE(std::regex_search(club, m, std::regex(R"re(<ref\.hud class="hud">[^]*?</ref\.hud>)re")));
    const std::string hud = m.str();
    kq::test::FolderDataManager pictures(dataRoot());
    int seen = 0;
    // Closing tags don't match, because a word character has to follow the opening bracket. Each
    // element is therefore visited once.
    const std::regex element(R"re(<(\w+)\b[^>]*>)re");
    for (auto it = std::sregex_iterator(hud.begin(), hud.end(), element); it != std::sregex_iterator(); ++it) {
        const auto a = attrsOf(it->str());
        // Elements lacking either coordinate can't be placed, so they are left out of the
        // comparison.
        if (!a.count("ax") || !a.count("ay")) continue;
        const int x = std::stoi(a.at("ax")), y = std::stoi(a.at("ay"));
        const std::string what = (*it)[1].str() + " " + (a.count("id") ? a.at("id") : std::string());
        // An element without a picture keeps zero width and its own y as its bottom, so a text is
        // judged by its anchor point alone.
        int w = 0, bottom = y;
        if (a.count("src")) {
            const auto image = pictures.getImage(a.at("src"));
            ASSERT_NE(image, nullptr) << a.at("src");
            // Only one cell of a sheet is drawn at a time: a sheet 200 px wide with 4 columns
            // counts as 50 px. Rows divide the height in the same way.
            w = image->getWidth() / (a.count("cols") ? std::stoi(a.at("cols")) : 1);
            bottom = y + image->getHeight() / (a.count("rows") ? std::stoi(a.at("rows")) : 1);
        }
        // Elements wholly to the left or right of the frame don't matter. With the frame starting
        // at 200, a picture at 150 that is 50 wide just touches it and is skipped, while one 51
        // wide is compared.
        if (x + w <= frameX || x >= frameRight) continue;
        ++seen;
        EXPECT_LT(bottom, frameY) << what << " reaches " << bottom << " px down, the top hint frame starts at " << frameY;
    }
    // The loop passes trivially if the pattern or the coordinates stop matching, so a minimum
    // number of compared elements is required.
    EXPECT_GE(seen, 8) << "the HUD's pictures and texts were not found";
}

TEST_F(HintScreensData, EveryTrophyIsAnnouncedWithItsOwnCupNameAndText) {
    for (const int32_t id : kTrophies) {
        const auto t = trigger("awd." + std::to_string(id));
        ASSERT_NE(t, nullptr);
        // As when its conditions hold: fired, then reported.
        t->value = 1.0f;
        fire(t);
        const auto hint = std::dynamic_pointer_cast<screen::TrophyHint>(env.manager->top());
        ASSERT_NE(hint, nullptr) << id;
        EXPECT_EQ(hint->getId(), id);
        for (const auto& def : {screen::TrophyHint::imageName(id), screen::TrophyHint::signName(id),
                                screen::TrophyHint::textName(id)}) {
            // The cup, sign and text are definitions looked up by names built from the id, so a
            // trophy without its own would be found here.
            EXPECT_NE(hint->getDataRes()->getRefData(def), nullptr) << def;
        }
        const auto pane = std::dynamic_pointer_cast<kq::vo::VOList>(hint->getByName("trophy-pane"));
        ASSERT_NE(pane, nullptr) << log.text();
        EXPECT_TRUE(pane->visible());
        click(hint);
        // A short step is enough here, unlike the wait of more than a second after a tutorial
        // hint.
        step(40);
        // The bottom screen must be back before the next trophy is fired, so that the next top
        // screen is that trophy's own announcement.
        EXPECT_EQ(env.manager->top(), under) << id;
    }
    // One for each id in kTrophies, so every announcement was counted exactly once.
    EXPECT_EQ(StatsManager::getValue("stats", "obtained_trophies"), 20.0f);
    EXPECT_EQ(StatsManager::getValue("stats", "awd.11.p"), 100.0f);
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

TEST_F(HintScreensData, TheEndOfTheGameIsShownOverTheMapOnceEveryBasicLevelIsWon) {
    // 46 is also the last level the service test reads from the level table. Both counts are set
    // before the map is opened, so that only the map is lacking at the first check.
    StatsManager::set("stats", "levels_done", 46.0f);
    StatsManager::set("stats", "map_levels_opened", 47.0f);
    step(120);
    EXPECT_EQ(env.manager->top(), under) << "only over the level map";
    StatsManager::set("stats", "map_screen_opened", 1.0f);
    step(120);
    const auto picture = std::dynamic_pointer_cast<screen::FinishGame>(env.manager->top());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->modal());
    for (const char* id : {"picture", "title", "text", "continue"}) {
        EXPECT_NE(picture->getByName(id), nullptr) << id;
    }
    click(picture);
    step(40);
    EXPECT_EQ(env.manager->top(), under);
    // The test set this to 1 itself, so reading 0 shows that it was reset while the picture was
    // opened or closed.
    EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 0.0f);
    // The stored form is text, so the comparison is with "1.0". A value that was never saved
    // becomes an empty string and fails.
    EXPECT_EQ(env.storage->read("stats", "finish_game").value_or(""), "1.0") << "saved: once per player";
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

TEST_F(HintScreensData, BothLanguagesGiveEveryTextInTheirOwnFonts) {
    const auto en = localeStrings("en");
    const auto ru = localeStrings("ru");
    ASSERT_FALSE(en.empty());
    // Only the keys are compared, because the same string may use a different font in each
    // language.
    std::set<std::string> enKeys, ruKeys;
    for (const auto& [k, f] : en) enKeys.insert(k);
    for (const auto& [k, f] : ru) ruKeys.insert(k);
    EXPECT_EQ(enKeys, ruKeys);

    // Equal key sets don't show that a text exists, since both languages could lack the same one.
    // This set gathers what the screens, tutorials and trophies ask for, and each language is
    // checked against it.
    std::set<std::string> needed;
    for (const char* file : {"screen/tutorial-hint.xml", "screen/trophy/trophy-hint.xml",
                             "screen/finish_game/finish_game.xml"}) {
        for (const auto& k : screenKeys(file)) needed.insert(k);
    }
    for (const auto& t : StatsManager::getRoot()->getTriggers()) {
        if (t->getName().rfind("tut", 0) == 0) needed.insert(t->getName());
    }
    for (const int32_t id : kTrophies) {
        needed.insert("awd." + std::to_string(id) + ".name");
        needed.insert("awd." + std::to_string(id) + ".text");
    }
    for (const auto& k : needed) {
        EXPECT_TRUE(enKeys.count(k)) << "en lacks " << k;
        EXPECT_TRUE(ruKeys.count(k)) << "ru lacks " << k;
    }
    // Pointers let one loop cover both maps without copying them.
    for (const auto* strings : {&en, &ru}) {
        for (const auto& [k, font] : *strings) {
            // The font attribute is a bare name: a string with font "x" needs fonts/x.xml in the
            // data folder.
            EXPECT_TRUE(std::filesystem::exists(dataRoot() / "fonts" / (font + ".xml"))) << k << ": font " << font;
        }
    }
}

}  // namespace
}  // namespace game::vn::test
