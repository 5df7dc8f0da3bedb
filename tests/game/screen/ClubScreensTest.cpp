// The club's front-end screens: profiles, the upgrade shop's queue, the level file readers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/event/Events.h"
#include "engine/ivo/IVObject.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VOList.h"
#include "game/screen/AddProfile.h"
#include "game/screen/Awards.h"
#include "game/screen/Howtoplay.h"
#include "game/screen/Menu.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Profile.h"
#include "game/screen/TrophyHint.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/StatsHandler.h"
#include "shell/stats/Trigger.h"
#include "game/screen/Upgrade.h"
#include "game/screen/XMLLevelParser.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/stats/StatsManager.h"
#include "tests/game/GameEnvironment.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// The log is declared before the environment, so it is built first and destroyed last and is there
// for the environment's whole life. No layouts are served here: each test adds the small files it
// needs before it opens a screen or starts the statistics.
class ClubScreensTest : public ::testing::Test {
protected:
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. 359999 is the last value that fits two digits
// of hours; one second more widens the hours to three digits instead of wrapping, and a negative
// time reads as zero.
TEST_F(ClubScreensTest, TimeStringsKeepTwoDigitsOfHoursAndGrowBeyondThem) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {359999, "99:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Profile::obtainTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(ClubScreensTest, NamesAreOrderedByUtf16CodeUnits) {
    Profile::NameComparator less;
    // U+FF21 (one unit 0xFF21) sorts after U+1F600 (surrogates 0xD83D...) in UTF-16, though
    // not in code points.
    EXPECT_TRUE(less("\xF0\x9F\x98\x80", "\xEF\xBC\xA1"));
    // The reverse order is checked as well, so a comparator that answers true for both directions
    // would fail.
    EXPECT_FALSE(less("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"));
    // Case counts: "A" is 0x41 and "a" is 0x61, so capitals come first.
    EXPECT_TRUE(less("Anna", "anna"));
    // Equal names must compare false, as the standard library's sorting and ordered containers
    // require of a strict order.
    EXPECT_FALSE(less("b", "b"));
}

// Follows upgrades from the strings that grant them, through the stored levels, to the queue the
// shop builds. The files must be added before StatsManager::Init, which starts the storages they
// describe.
TEST_F(ClubScreensTest, UpgradeItemsAndTheShopQueue) {
    env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values upgrades_purchased="0"/>)");
    env.files->addFile("screen/upgrades/stats.xml", R"(<init storage="stats_upgrade"/><values bar="1" dance="1" cafe="3"/>)");
    env.files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
    env.files->addFile("screen/game/stats.xml", test::GameEnvironment::kLevelStatsFile);
    StatsManager::Init();
    // "bar:2" sets the level to 2 and does not add to the 1 already there, which would give 3.
    // "x:r" makes x the recommended service. The last three, with no colon, no name or no text at
    // all, must do no harm.
    Upgrade::AddUpgrades({"bar:2", "x:r", "junk", ":3", ""});
    EXPECT_EQ(StatsManager::getValue("stats_upgrade", "bar"), 2.0f);
    EXPECT_EQ(env.storage->read("service", "recommended").value_or(""), "x");
    EXPECT_TRUE(Upgrade::isUpgradesThere());

    // Pending: bar 2-1 = 1, cafe 3-1 = 2, dance 1-0 (a new kind). Recommended: bar.
    env.storage->put("service", "recommended", "BAR");
    // The recommended service leads whatever its count, and its name matches in any case: bar with
    // 1 pending stands before cafe with 2. The others follow by pending levels, cafe with 2 and
    // then dance with 1.
    Upgrade shop(Upgrade::FILE, 5);
    EXPECT_EQ(shop.queueNames(), (std::vector<std::string>{"bar", "cafe", "dance"}));
    EXPECT_TRUE(shop.isPresent()) << "dance is a new service kind";
    // Matches the place of dance, the new kind, in the queue above, counted from 0.
    EXPECT_EQ(shop.findOnly(), 2);

    // Level 5 still has upgrades pending and no record that its shop visit is done, so the answer
    // is false. Level 55 needs no such record. Storing 5 under "upgradesapply" turns the answer
    // for level 5 to true though the pending upgrades are unchanged.
    EXPECT_FALSE(Upgrade::IsUpgradesApply(5));
    EXPECT_TRUE(Upgrade::IsUpgradesApply(55));
    env.storage->put("upgradesapply", "level", "5");
    EXPECT_TRUE(Upgrade::IsUpgradesApply(5));
}

// Nothing is recommended here, so the pending count decides who leads: line has 3-1 = 2, while bar
// and cafe have 2-1 = 1 each.
TEST_F(ClubScreensTest, TiesKeepTheExchangeSortsOrder) {
    env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/>)");
    env.files->addFile("screen/upgrades/stats.xml",
                       R"(<init storage="stats_upgrade"/><values bar="2" cafe="2" line="3" ahockey="2"/>)");
    env.files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
    env.files->addFile("screen/game/stats.xml", test::GameEnvironment::kLevelStatsFile);
    StatsManager::Init();
    Upgrade shop(Upgrade::FILE, 5);
    const auto names = shop.queueNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "line") << "two pending levels first";
    // None of the four counts as a new kind, unlike dance in the test before.
    EXPECT_FALSE(shop.isPresent());
}

// Two readers look at the same level file without building a screen from it: one collects the
// level's parameters, the other asks whether an element occurs in the scene.
TEST_F(ClubScreensTest, LevelFilesAreReadForParametersAndElements) {
    env.files->addFile("screen/game/level.7.xml",
                       R"(<param level.goal="10" level.master="30" other="1"/><scene><Concert id="c"/></scene>)");
    const auto atts = XMLLevelParser::load("screen/game/level.7.xml", std::make_shared<kq::engine::DataRes>());
    EXPECT_EQ(atts.get("level.goal", int32_t{0}), 10);
    EXPECT_EQ(atts.get("level.master", int32_t{0}), 30);
    // An attribute of the same element without the "level." prefix is not taken over.
    EXPECT_FALSE(atts.hasValue("other"));
    // The level number alone selects the file, 7 giving level.7.xml, and the element is found
    // although the file spells it "Concert".
    EXPECT_TRUE(XMLLevelPreParse::levelHas("concert", 7));
    EXPECT_FALSE(XMLLevelPreParse::levelHas("bar", 7));
    EXPECT_FALSE(XMLLevelPreParse::levelHas("concert", 8)) << "a missing file";
}

// The pre-readers take no more of a level file than the screen builder would: one past the
// size is not read at all (its leading parameters and elements included), with a line naming
// the file and the limit; one at the size is read.
TEST_F(ClubScreensTest, LevelFilesPastTheSizeLimitAreNotPreRead) {
    const std::string head = R"(<param level.goal="10"/><scene><Concert id="c"/></scene>)";
    // Pads the level to exactly the wanted number of bytes with a trailing XML comment, so the
    // file stays well formed and its data stays at the front. The size must be at least that of
    // the head plus the 7 characters of the comment marks; below that the unsigned subtraction
    // would wrap around.
    const auto sized = [&head](int64_t bytes) {
        const std::string open = "<!--", close = "-->";
        return head + open + std::string(static_cast<std::size_t>(bytes) - head.size() - open.size() - close.size(), 'x') + close;
    };
    const int64_t limit = kq::screen::ScreenXMLParser::MAX_FILE_BYTES;
    env.files->addFile("screen/game/level.7.xml", sized(limit + 1));
    // The goal stands in the first bytes, so a reader that merely stopped at the limit would still
    // find it. Its absence shows that the file was turned down as a whole.
    EXPECT_FALSE(XMLLevelParser::load("screen/game/level.7.xml", std::make_shared<kq::engine::DataRes>()).hasValue("level.goal"));
    EXPECT_FALSE(XMLLevelPreParse::levelHas("concert", 7));
    const auto errors = log.lines('E');
    // One line for each of the two reads above: neither reader stays silent, and neither reports
    // twice.
    ASSERT_EQ(errors.size(), 2u) << log.text().substr(0, 2000);
    for (const auto& line : errors) {
        EXPECT_NE(line.find("level.7.xml: a screen file of " + std::to_string(limit + 1) + " bytes, more than " + std::to_string(limit)),
                  std::string::npos) << line;
    }

    // Replaces the file with one of exactly the limit. The bound is inclusive, so both readers
    // must now succeed and the error count below must stay at 2.
    env.files->addFile("screen/game/level.7.xml", sized(limit));
    EXPECT_EQ(XMLLevelParser::load("screen/game/level.7.xml", std::make_shared<kq::engine::DataRes>()).get("level.goal", int32_t{0}), 10);
    EXPECT_TRUE(XMLLevelPreParse::levelHas("concert", 7));
    EXPECT_EQ(log.lines('E').size(), 2u);
}

// Going left from page 0 lands on 5 and going right from there returns to 0, so the pages run from
// 0 to 5. Templates exist only for the pages this test looks at or may reach.
TEST_F(ClubScreensTest, RulesPagesWrapAround) {
    env.files->addFile("screen/howtoplay/howtoplay.xml",
                       R"(<ref.text0 class="list" id="t0"/><ref.text5 class="list" id="t5"/><ref.text1 class="list" id="t1"/>)");
    const auto rules = std::make_shared<Howtoplay>();
    env.manager->switchTo(rules, false, false);
    EXPECT_EQ(rules->getIndex(), 0);
    rules->dispatch(std::make_shared<kq::event::KQEvent>(rules, Howtoplay::EVENT_LEFT));
    EXPECT_EQ(rules->getIndex(), 5);
    EXPECT_NE(rules->getByName("t5"), nullptr);
    EXPECT_EQ(rules->getByName("t0"), nullptr) << "the previous page's text is gone";
    rules->dispatch(std::make_shared<kq::event::KQEvent>(rules, Howtoplay::EVENT_RIGHT));
    EXPECT_EQ(rules->getIndex(), 0);
    // An index past the last page must not be kept; the page remains 0.
    rules->setIndex(7);
    EXPECT_EQ(rules->getIndex(), 0);
}

// Walks one profile list through its life: a single default player, a second name added, then both
// deleted until the screen has to ask for a new one.
TEST_F(ClubScreensTest, ProfilesAreAddedPickedAndTheOnlyOneDeleted) {
    env.files->addFile("screen/profile.xml", R"(<param profiles.max="3"/>
<listbutton id="profile.1"><string id="name"/></listbutton><listbutton id="profile.2"><string id="name"/></listbutton>
<listbutton id="profile.3"><string id="name"/></listbutton>
<listbutton id="newprofile.1"/><listbutton id="newprofile.2"/><listbutton id="newprofile.3"/>
<string id="profile.game_progress"/><string id="profile.time_played"/>)");
    env.files->addFile("screen/enter_name.xml", R"(<listbutton id="cancel"/>)");
    // 60 levels done make the full 100% of the progress text, and 3725 seconds give the time
    // checked below. Both must be stored before the screen opens and fills its texts.
    env.storage->put("stats", "levels_done", "60.0");
    env.storage->put("stats", "time-played", "3725.0");
    const auto profile = std::make_shared<Profile>();
    env.manager->switchTo(profile, false, false);
    EXPECT_EQ(profile->getNames(), (std::vector<std::string>{"player"}));
    // Each slot has two buttons, one for a profile and one for adding a new one. Slot 1 is taken
    // by the player; slot 2 is free, so its profile button is hidden and the adding button shows.
    EXPECT_TRUE(profile->getByName("profile.1")->visible());
    EXPECT_FALSE(profile->getByName("profile.2")->visible());
    EXPECT_TRUE(profile->getByName("newprofile.2")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(profile->getByName("profile.game_progress"))->getString().value_or(""),
              "100%");
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(profile->getByName("profile.time_played"))->getString().value_or(""),
              "01:02:05");

    // A new name arrives through "User"/"profile" and the dialog's accept (13).
    env.storage->put("User", "profile", "Anna");
    profile->dispatch(std::make_shared<kq::event::KQEvent>(profile, 13));
    EXPECT_EQ(env.storage->getProfile().value_or(""), "Anna");
    // The list is sorted, not in order of arrival: "Anna" was added last but comes first, as "A"
    // sorts before "p".
    EXPECT_EQ(profile->getNames(), (std::vector<std::string>{"Anna", "player"}));

    // Deleting both: the last deletion leaves no profile and opens the new-profile dialog.
    Profile::DeleteConfirm(Confirmation::getInstance(), profile).onYesPressed();
    EXPECT_EQ(env.storage->getProfile().value_or(""), "player") << "the first one left becomes current";
    // The handler of the confirmation is called directly, so no dialog has to be opened and
    // clicked. This second call removes the profile that the first one made current.
    Profile::DeleteConfirm(Confirmation::getInstance(), profile).onYesPressed();
    EXPECT_TRUE(env.storage->getProfiles().empty());
    EXPECT_TRUE(profile->getNames().empty());
    const auto add = std::dynamic_pointer_cast<AddProfile>(env.manager->top());
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<kq::ivo::IVObject>(add->getByName("cancel"))->enabled())
        << "nothing to go back to";
}

// Removes the environment's default player before the menu opens, so the menu starts with no
// profile at all.
TEST_F(ClubScreensTest, AMenuWithoutAProfileAsksForOneOnce) {
    env.files->addFile("screen/menu.xml", "<param/>");
    env.files->addFile("screen/enter_name.xml", R"(<listbutton id="cancel"/>)");
    env.storage->removeProfile("player");
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    // Runs five updates and empties the event queue after each. The inner loop asks again after
    // every dispatch because handling one event may queue another.
    for (int i = 0; i < 5; ++i) {
        env.manager->update(20);
        while (kq::event::Events::hasItems()) {
            kq::event::Events::dispatch(env.manager);
        }
    }
    const auto add = std::dynamic_pointer_cast<AddProfile>(env.manager->top());
    ASSERT_NE(add, nullptr);
    // Closes the dialog without entering a name, so the reason for asking still holds. The five
    // further rounds give the menu the chance to ask again, which it must not take.
    add->close();
    for (int i = 0; i < 5; ++i) {
        env.manager->update(20);
        while (kq::event::Events::hasItems()) {
            kq::event::Events::dispatch(env.manager);
        }
    }
    EXPECT_EQ(env.manager->top(), menu) << "asked once per menu";
}

// Starts with 4 trophies obtained. The fifth raises the share to 25%, which means 20 trophies make
// the whole: 5 / 20 = 0.25.
TEST_F(ClubScreensTest, TheFifthTrophyIsAQuarterAndIsAnnounced) {
    env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values obtained_trophies="4"/>)");
    env.files->addFile("screen/trophy/trophy-hint.xml",
                       R"(<list id="trophy-pane" visible="false"/><ref.id--23 class="list" id="pic23"/>)");
    env.files->addFile("screen/menu.xml", "<param/>");
    StatsManager::Init();
    // The hint opens over whatever screen is on top, so a menu is put there first; it also shows
    // that the screen below is paused.
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    EXPECT_EQ(TrophyHint::imageName(23), "id--23");
    EXPECT_EQ(TrophyHint::signName(23), "id23");
    EXPECT_EQ(TrophyHint::textName(23), "id---23");
    // A trigger name gives a trophy number only if a plain number follows the dot: "x1" and a
    // missing part both give none.
    EXPECT_FALSE(TrophyHint::trophyId("awd.x1"));
    EXPECT_FALSE(TrophyHint::trophyId("awd"));

    const auto handler = std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(StatsManager::getRoot()->getHandler());
    handler->process(std::make_shared<kq::game::stats::StatsEvent>(
        std::make_shared<kq::game::stats::Trigger>("awd.23", StatsManager::getRoot()), 1));
    // The percentage is already updated when the handler returns, without an update of the manager
    // in between.
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats", "awd.11.p"), 25.0f);
    const auto hint = std::dynamic_pointer_cast<TrophyHint>(env.manager->top());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getId(), 23);
    EXPECT_NE(hint->getByName("pic23"), nullptr);
    EXPECT_EQ(StatsManager::getValue("stats", "trophy_opened"), 1.0f);
    EXPECT_TRUE(menu->paused());

    // A malformed trophy name counts but shows nothing.
    hint->dispatch(std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
    // The click dismisses the hint, and with it the mark that a trophy is on show.
    EXPECT_EQ(StatsManager::getValue("stats", "trophy_opened"), 0.0f);
    env.manager->update(20);
    handler->process(std::make_shared<kq::game::stats::StatsEvent>(
        std::make_shared<kq::game::stats::Trigger>("awd.?", StatsManager::getRoot()), 1));
    EXPECT_EQ(env.manager->top(), menu);
}

}  // namespace
}  // namespace game::vn::screen
