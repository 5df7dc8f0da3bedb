#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datacheck {

// A whole game played night after night from the quick player's runs: which of the 20 trophies
// it wins in one pass over the 57 levels, which need replays (and how many, replaying the night
// that gives most of the count), and which no play of this data can win. The counts are the
// results screen's (clients served, tips, score, clicks, rented items, cocktails, time, the
// grade and the music style of concert nights); upgrades are bought one a night from the shop's
// queue, which opens before levels 2 to 54. A night may be mastered on a replay (trophy 34, the
// map keeps each night's best grade).
class WholeGame {
public:
    // What one night's quick play gave.
    struct Night {
        int32_t level = 0;
        int32_t grade = 0;  // 0 lost, 1 goal, 2 expert, 3 master
        int32_t served = 0;
        int32_t lost = 0;   // guests who left without paying
        double mood = 0;    // the mean mood (1 grumpiest .. 5 happiest) the results' bars show
        int32_t tips = 0;
        int32_t score = 0;
        int32_t clicks = 0;
        int32_t items = 0;
        int32_t cocktails = 0;
        int32_t seconds = 0;
        bool concert = false;
        int32_t offers = 0;  // upgrade steps the night offers when won
        int32_t goalPaceMs = 0;  // the pace the level's goal is set for (its level.goal.pace)
        // Below master in the quick play, mastered by a replay at the master pace: the quick
        // player serves every guest at once but gives no presents and mixes no cocktail ahead,
        // so a person at the master pace may do better.
        bool masteredOnReplay = false;
    };

    // One trophy: reached in the first pass, with `replays` replays, or never.
    struct Trophy {
        int32_t id = 0;
        std::string what;
        bool reached = false;
        int32_t replays = 0;
        std::string how;  // the replayed night, or why it cannot be won
    };

    // The 20 trophies, in id order.
    static std::vector<Trophy> play(const std::vector<Night>& nights);
};

}  // namespace datacheck
