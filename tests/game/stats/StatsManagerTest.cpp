/*
 * Tests of the statistics tree and of the upgrade checks built on it. Values are read from files
 * and the stored profile when the tree is built, changed through static calls, and written back to
 * storage on a save. The tests put entries or files in place first, then look at the values, the
 * storage and the list of file requests. The upgrade tests compare the levels offered, kept in the
 * tree, with those owned, kept in storage.
 */
#include "game/stats/StatsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine/DataRes.h"
#include "engine/event/Events.h"
#include "game/screen/Upgrade.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Trigger.h"
#include "tests/game/GameEnvironment.h"
#include "headless/LogCapture.h"

namespace game::vn::stats {
namespace {

class StatsManagerTest : public ::testing::Test {
protected:
    // Counts how often the file was asked for, by its full name, which is how the tests tell a
    // kept result from a second reading.
    long reads(const std::string& name) const {
        const auto asked = env.files->requests();
        return std::count(asked.begin(), asked.end(), name);
    }
    // Declared before env, so it is built first and destroyed last and covers what env logs in
    // between.
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

TEST_F(StatsManagerTest, WithoutATreeValuesAreDetachedAndNothingFails) {
    EXPECT_FALSE(StatsManager::initialized());
    StatsManager::inc("stats", "swap", 1.0f);
    StatsManager::inc("stats", "swap", 1.0f);
    EXPECT_EQ(StatsManager::getValue("stats", "swap"), 2.0f);
    StatsManager::save();
    EXPECT_TRUE(env.storage->entries().empty()) << "nothing stored without a tree";
    EXPECT_EQ(StatsManager::load("game/stats.xml", nullptr), nullptr);
}

TEST_F(StatsManagerTest, InitBuildsTheTreeOnceAndReadsTheProfile) {
    env.storage->put("stats", "clients_served", "12.0");
    env.initStats();
    EXPECT_TRUE(StatsManager::initialized());
    EXPECT_EQ(StatsManager::getValue("stats", "clients_served"), 12.0f);
    EXPECT_NE(StatsManager::getStats("stats_upgrade"), nullptr);
    EXPECT_NE(StatsManager::getStats("level"), nullptr);
    // The tree runs with the screen manager's tasks.
    EXPECT_TRUE(env.manager->getTasks().containsObject(StatsManager::getRoot().get()));
    StatsManager::Init();
    EXPECT_EQ(reads("screen/game/trophy.xml"), 1) << "a second Init reads nothing";

    StatsManager::set("stats", "clients_served", 13.0f);
    StatsManager::save();
    EXPECT_EQ(env.storage->read("stats", "clients_served").value_or(""), "13.0");
    EXPECT_FALSE(env.storage->saved("player").empty()) << "the profile is saved";
}

TEST_F(StatsManagerTest, EachStatisticsFileIsReadOnce) {
    env.initStats();
    const auto first = StatsManager::load("game/stats.xml", nullptr);
    ASSERT_NE(first, nullptr);
    // The same file name gives the same object even with another DataRes passed, and the count of
    // 1 below includes any reading done by initStats.
    const auto again = StatsManager::load("game/stats.xml", std::make_shared<kq::engine::DataRes>("screen"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(reads("screen/game/stats.xml"), 1);

    env.files->addFile("screen/extra.xml", R"(<init storage="extra"/><values a="2"/>)");
    const auto extra = StatsManager::load("extra.xml", nullptr);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(StatsManager::getValue("extra", "a"), 2.0f);
    EXPECT_EQ(StatsManager::load("extra.xml", nullptr), extra);
    EXPECT_EQ(reads("screen/extra.xml"), 1);
}

TEST_F(StatsManagerTest, TrophyTriggersCountTheTrophiesWon) {
    // The file must be in place before Init reads it. It sets the count at 4, so one trophy event
    // makes it 5.
    env.files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values obtained_trophies="4"/>)");
    stats::StatsManager::Init();
    auto trophy = std::make_shared<kq::game::stats::Trigger>("awd.31", StatsManager::getRoot());
    auto manager = std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(StatsManager::getRoot()->getHandler());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->process(std::make_shared<kq::game::stats::StatsEvent>(trophy, 1)));
    EXPECT_EQ(StatsManager::getValue("stats", "obtained_trophies"), 5.0f);
    EXPECT_EQ(StatsManager::getValue("stats", "awd.11.p"), 25.0f);
    EXPECT_EQ(env.storage->read("stats", "awd.11.p").value_or(""), "25.0") << "saved";

    auto other = std::make_shared<kq::game::stats::Trigger>("something", StatsManager::getRoot());
    // An event of a trigger that is no trophy is still accepted, with true, but leaves the count
    // at 5.
    EXPECT_TRUE(manager->process(std::make_shared<kq::game::stats::StatsEvent>(other, 1)));
    EXPECT_EQ(StatsManager::getValue("stats", "obtained_trophies"), 5.0f);
}

}  // namespace
}  // namespace game::vn::stats

namespace game::vn::screen {
namespace {

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { env.initStats(); }
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

TEST_F(UpgradeTest, OwnedLevelsDefaultByKind) {
    struct Case {
        const char* name;
        int32_t owned;
    };
    env.storage->put("upgrades", "dance", "3");
    for (const Case c : {Case{"cashdesk", 1}, Case{"BAR", 1}, Case{"line", 1}, Case{"xobject2", 1},
                         Case{"cafe", 1}, Case{"darts", 0}, Case{"dance", 3}}) {
        // The 3 stored for dance is used as it stands; the other names have no entry here and fall
        // back on a default, 0 for darts and 1 for the rest, BAR in capitals included.
        EXPECT_EQ(Upgrade::getCurrentUpgrade(c.name), c.owned) << c.name;
    }
}

TEST_F(UpgradeTest, AWonLevelsUpgradesBecomeAvailable) {
    // The fixture's set offers bar at 1: owned already.
    EXPECT_FALSE(Upgrade::isUpgradesThere());
    // A number after the colon is an offered level, R marks the recommended service, and mgolf:x
    // adds no value; the five entries log two warnings in all.
    Upgrade::AddUpgrades({"bar:2", "dance:R", "nocolon", "mgolf:x", ""});
    EXPECT_EQ(stats::StatsManager::getValue("stats_upgrade", "bar"), 2.0f);
    EXPECT_EQ(env.storage->read("service", "recommended").value_or(""), "dance");
    EXPECT_EQ(stats::StatsManager::getStats("stats_upgrade")->lookup("mgolf", false, false), nullptr);
    EXPECT_EQ(log.lines('W').size(), 2u) << log.text();
    EXPECT_TRUE(Upgrade::isUpgradesThere());
    // Owning level 2 as well leaves nothing offered above what is owned.
    env.storage->put("upgrades", "bar", "2");
    EXPECT_FALSE(Upgrade::isUpgradesThere());
}

TEST_F(UpgradeTest, TheShopIsDoneForALevelOnce) {
    EXPECT_TRUE(Upgrade::IsUpgradesApply(1));
    EXPECT_FALSE(Upgrade::IsUpgradesApply(2));
    EXPECT_TRUE(Upgrade::IsUpgradesApply(55)) << "ship levels have no shop";
    // The stored 4 settles level 4 but not 5; without an entry level 1 passes and level 2 does
    // not.
    env.storage->put("upgradesapply", "level", "4");
    EXPECT_TRUE(Upgrade::IsUpgradesApply(4));
    EXPECT_FALSE(Upgrade::IsUpgradesApply(5));
}

}  // namespace
}  // namespace game::vn::screen
