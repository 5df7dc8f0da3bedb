// Tips reach the player from the night a floor's services first receive them: the data
// check's rule, and the packaged levels that introduce a tipping kind played by the quick
// player and by a first-time player's pace on repeatable nights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/TipsPaid.h"

namespace game::vn::test {
namespace {

TEST(TipsPaidData, ANightWithoutTipsIsAProblemOnlyOnATippingFloorAtAPaceThatMustSeeThem) {
    struct Case {
        const char* what;
        bool tipping;
        int32_t paceMs;
        int32_t tips;
        bool problem;
    };
    const Case cases[] = {
        {"quick player, tipping floor, no tips", true, 0, 0, true},
        {"quick player, tipping floor, tips", true, 0, 12, false},
        {"quick player, no tipping service", false, 0, 0, false},
        {"master's pace, no tips", true, 1300, 0, true},
        {"the slowest pace that must see tips", true, datacheck::TipsPaid::kSlowestPaceMs, 0, true},
        {"one step slower", true, datacheck::TipsPaid::kSlowestPaceMs + 20, 0, false},
        {"twice as slow", true, 6000, 0, false},
        {"first-time pace with one tip", true, 3000, 1, false},
    };
    for (const auto& c : cases) {
        const std::string p = datacheck::TipsPaid::judge(c.tipping, c.paceMs, c.tips);
        EXPECT_EQ(!p.empty(), c.problem) << c.what << ": " << p;
        if (c.problem) {
            EXPECT_NE(p.find("Tips earned"), std::string::npos) << p;
        }
    }
}

// The levels whose night first has a kind's guests tip (the bar's and the café's fifth night,
// then each new kind's first), and two with no tipping service yet.
TEST(TipsPaidData, TheLevelsThatIntroduceTipsPayThemAtEveryPaceAimedAt) {
    struct Case {
        int level;
        bool tipping;
    };
    const Case cases[] = {{3, false}, {4, false}, {5, true}, {8, true}, {10, true}, {13, true}, {16, true}, {20, true}};
    for (const auto& c : cases) {
        for (const int32_t pace : {0, 3000}) {
            // Seed 5 is the poorest night of the first six at the first-time pace.
            for (const uint64_t seed : {uint64_t{1}, uint64_t{5}}) {
                if (pace == 0 && seed != 1) continue;
                SCOPED_TRACE("level " + std::to_string(c.level) + ", pace " + std::to_string(pace) + " ms, night " +
                             std::to_string(seed));
                datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
                check.setPace(pace);
                check.setSeed(seed);
                const auto problems = check.check("screen/game/level." + std::to_string(c.level) + ".xml");
                for (const auto& p : problems) ADD_FAILURE() << p;
                ASSERT_EQ(check.night().level, c.level) << "the night was not played to its end";
                if (c.tipping) {
                    EXPECT_GT(check.night().tips, 0);
                } else {
                    EXPECT_EQ(check.night().tips, 0) << "tips on a night before any guest tips";
                }
            }
        }
    }
}

}  // namespace
}  // namespace game::vn::test
