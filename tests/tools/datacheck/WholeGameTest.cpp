// The whole-game run's trophy report: which trophies a game of these nights reaches, with how
// many replays, and which no play can win (tools/datacheck/WholeGame).
#include "tools/datacheck/WholeGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace datacheck {
namespace {

using Night = WholeGame::Night;

// 57 nights all mastered, each giving a little of every count; concert nights from level 20.
std::vector<Night> game() {
    // The sound game that each case below starts from and then spoils in one respect. The vector
    // is in level order, so level n stands at index n - 1: g[20] in a case is level 21.
    std::vector<Night> nights;
    for (int32_t n = 1; n <= 57; ++n) {
        Night night;
        night.level = n;
        night.grade = 3;
        night.served = 50;
        night.tips = 600;
        night.score = 20000;
        night.clicks = 600;
        // Levels 10 to 57 are 48 nights, so 960 items in all; cocktails, from level 9, come to 49
        // nights of 30, or 1470.
        night.items = n >= 10 ? 20 : 0;
        night.cocktails = n >= 9 ? 30 : 0;
        night.seconds = 200;
        // The even levels from 20 to 56, which makes 19 concert nights.
        night.concert = n >= 20 && n % 2 == 0;
        // One offer on each of the first 51 nights: exactly enough for 51 upgrades, so taking away
        // two leaves the trophy out of reach.
        night.offers = n <= 51 ? 1 : 0;
        nights.push_back(night);
    }
    return nights;
}

// The result refers into the given list, which must outlive it. An unknown id fails the test but
// still returns a valid reference, since the empty trophy is static.
const WholeGame::Trophy& trophy(const std::vector<WholeGame::Trophy>& all, int32_t id) {
    for (const auto& t : all) {
        if (t.id == id) return t;
    }
    static const WholeGame::Trophy none{};
    ADD_FAILURE() << "no trophy " << id;
    return none;
}

struct GameCase {
    const char* what;
    std::function<void(std::vector<Night>&)> change;
    int32_t id;
    bool reached;
    int32_t replays;  // checked when reached
};

TEST(WholeGame, EachTrophyIsReachedOnceItsCountIsThereOrReplaysCanAddIt) {
    // Replays follow from the shortfall. Cocktails at 10 a night give 490, and 51 replays of 10
    // bring 1000. Tips of 400 on 56 nights and 1000 on one give 23400; seven replays of the
    // richest night bring 30400, six only 29400. With the nights after 40 lost, 40 nights of 50
    // guests give 2000, and 80 replays add 4000.
    const std::vector<GameCase> cases = {
        {"tips on every night", [](auto&) {}, 41, true, 0},
        {"no tips anywhere", [](auto& g) { for (auto& n : g) n.tips = 0; }, 41, false, 0},
        {"no tips: the collector's trophy is out too", [](auto& g) { for (auto& n : g) n.tips = 0; }, 11, false, 0},
        {"tips short of the count: the richest night again",
         [](auto& g) { for (auto& n : g) n.tips = n.level == 30 ? 1000 : 400; }, 41, true, 7},
        {"rentals: 48 nights of 20 give 960", [](auto&) {}, 13, true, 0},
        {"cocktails: 49 nights of 30 leave 1470", [](auto&) {}, 14, true, 0},
        {"fewer cocktails need replays", [](auto& g) { for (auto& n : g) n.cocktails = n.cocktails ? 10 : 0; }, 14, true, 51},
        {"a beach night lost", [](auto& g) { g[20].grade = 0; }, 22, false, 0},
        {"a night below master", [](auto& g) { g[30].grade = 2; }, 34, false, 0},
        {"two nights mastered on replays", [](auto& g) { g[6].grade = g[8].grade = 2; g[6].masteredOnReplay = g[8].masteredOnReplay = true; },
         34, true, 2},
        {"a replay that masters does not make a row", [](auto& g) { for (auto& n : g) if (n.level % 9 == 0) n.grade = 2, n.masteredOnReplay = true; },
         15, false, 0},
        {"masters broken every ninth night",
         [](auto& g) { for (auto& n : g) if (n.level % 9 == 0) n.grade = 2; }, 15, false, 0},
        {"guests served only on won nights", [](auto& g) { for (auto& n : g) if (n.level > 40) n.grade = 0; }, 25, true, 80},
        {"too few offers for 51 upgrades", [](auto& g) { g[0].offers = 0; g[1].offers = 0; }, 35, false, 0},
        {"every upgrade bought", [](auto&) {}, 35, true, 0},
        {"no concert won: no style trophy", [](auto& g) { for (auto& n : g) n.concert = false; }, 43, false, 0},
        {"19 concert nights share out 6 a style", [](auto&) {}, 44, true, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, because change alters the nights in place.
        auto nights = game();
        c.change(nights);
        const auto all = WholeGame::play(nights);
        EXPECT_EQ(all.size(), 20u);
        // A reference into all, which lives until the end of this turn of the loop.
        const auto& t = trophy(all, c.id);
        EXPECT_EQ(t.reached, c.reached) << t.how;
        if (c.reached) {
            EXPECT_EQ(t.replays, c.replays) << t.how;
        } else {
            // A trophy out of reach must still say why. Its replays are not compared, so the 0 in
            // those rows carries no meaning.
            EXPECT_FALSE(t.how.empty());
        }
    }
}

}  // namespace
}  // namespace datacheck
