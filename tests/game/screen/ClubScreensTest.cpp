// The club's front-end screens: profiles, the upgrade shop's queue, the level file readers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "game/screen/Profile.h"
#include "game/screen/Upgrade.h"
#include "game/screen/XMLLevelParser.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/stats/StatsManager.h"
#include "tests/game/GameEnvironment.h"
#include "tests/support/LogCapture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

class ClubScreensTest : public ::testing::Test {
protected:
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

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
    EXPECT_FALSE(less("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"));
    EXPECT_TRUE(less("Anna", "anna"));
    EXPECT_FALSE(less("b", "b"));
}

TEST_F(ClubScreensTest, UpgradeItemsAndTheShopQueue) {
    env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values upgrades_purchased="0"/>)");
    env.files->addFile("screen/upgrades/stats.xml", R"(<init storage="stats_upgrade"/><values bar="1" dance="1" cafe="3"/>)");
    env.files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
    env.files->addFile("screen/game/stats.xml", test::GameEnvironment::kLevelStatsFile);
    StatsManager::Init();
    Upgrade::AddUpgrades({"bar:2", "x:r", "junk", ":3", ""});
    EXPECT_EQ(StatsManager::getValue("stats_upgrade", "bar"), 2.0f);
    EXPECT_EQ(env.storage->read("service", "recommended").value_or(""), "x");
    EXPECT_TRUE(Upgrade::isUpgradesThere());

    // Pending: bar 2-1 = 1, cafe 3-1 = 2, dance 1-0 (a new kind). Recommended: bar.
    env.storage->put("service", "recommended", "BAR");
    Upgrade shop(Upgrade::FILE, 5);
    EXPECT_EQ(shop.queueNames(), (std::vector<std::string>{"bar", "cafe", "dance"}));
    EXPECT_TRUE(shop.isPresent()) << "dance is a new service kind";
    EXPECT_EQ(shop.findOnly(), 2);

    EXPECT_FALSE(Upgrade::IsUpgradesApply(5));
    EXPECT_TRUE(Upgrade::IsUpgradesApply(55));
    env.storage->put("upgradesapply", "level", "5");
    EXPECT_TRUE(Upgrade::IsUpgradesApply(5));
}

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
    EXPECT_FALSE(shop.isPresent());
}

TEST_F(ClubScreensTest, LevelFilesAreReadForParametersAndElements) {
    env.files->addFile("screen/game/level.7.xml",
                       R"(<param level.goal="10" level.master="30" other="1"/><scene><Concert id="c"/></scene>)");
    const auto atts = XMLLevelParser::load("screen/game/level.7.xml", std::make_shared<kq::engine::DataRes>());
    EXPECT_EQ(atts.get("level.goal", int32_t{0}), 10);
    EXPECT_EQ(atts.get("level.master", int32_t{0}), 30);
    EXPECT_FALSE(atts.hasValue("other"));
    EXPECT_TRUE(XMLLevelPreParse::levelHas("concert", 7));
    EXPECT_FALSE(XMLLevelPreParse::levelHas("bar", 7));
    EXPECT_FALSE(XMLLevelPreParse::levelHas("concert", 8)) << "a missing file";
}

}  // namespace
}  // namespace game::vn::screen
