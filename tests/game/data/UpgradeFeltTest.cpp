// Upgrade steps a player feels: a level played on the same repeatable nights with a step and
// with the kind a level lower earns clearly more with it; and the data check's list of steps
// finds every step from a kind's second level on, each with a later level that has the kind.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/UpgradeFelt.h"

namespace game::vn::test {
namespace {

TEST(UpgradeFelt, EveryStepFromASecondLevelIsPlayedOnALaterLevelWithItsKind) {
    const auto steps = datacheck::UpgradeFelt::steps(kq::test::FolderDataManager::packagedData());
    EXPECT_EQ(steps.size(), 44u);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.kind + ":" + std::to_string(s.level));
        EXPECT_GE(s.level, 2);
        EXPECT_GT(s.playedAt, s.offeredAt);
    }
}

TEST(UpgradeFelt, ASecondStoolAndFasterServiceEarnMoreOnTheSameNights) {
    struct Case {
        const char* kind;
        int32_t lower;  // the level below the owned one
        int32_t level;  // the night it is played on
        double gain;    // the least share earned more, over the nights
    };
    // bar:2 (a third seat), cafe:2 (a second table), cafe:4 (a fourth table on a busy night).
    const Case cases[] = {{"bar", 1, 2, 0.2}, {"cafe", 1, 5, 0.05}, {"cafe", 3, 31, 0.08}};
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    check.setPace(1300);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " on level " + std::to_string(c.level));
        double with = 0, without = 0;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            check.setSeed(seed);
            for (const bool lowered : {false, true}) {
                check.setOwnedInstead(lowered ? std::map<std::string, int32_t>{{c.kind, c.lower}}
                                              : std::map<std::string, int32_t>{});
                check.check("screen/game/level." + std::to_string(c.level) + ".xml");
                ASSERT_EQ(check.night().level, c.level) << "no paced night";
                (lowered ? without : with) += check.night().score;
            }
        }
        EXPECT_GT(with, without * (1.0 + c.gain)) << with / 4 << " against " << without / 4;
    }
}

}  // namespace
}  // namespace game::vn::test
