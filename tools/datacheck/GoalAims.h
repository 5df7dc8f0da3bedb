#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datacheck {

class DataCheck;

// A level's goals held against the paces they are set for (tools/levels/calibrate.py sets them
// so): the goal for a person clicking once every 3 s (the first levels' goals forgive a slower
// player: their level.goal.pace), expert every 2 s, master every 1.3 s. Over several
// repeatable nights (seeds 1, 2, ...) each threshold must be reached at its pace on most nights,
// and must not be reached on most nights by the next slower pace (twice the goal's pace, 3 s
// for expert, 2 s for master), so neighbouring paces are one grade apart: a night's luck moves
// a score by about a fifth, so a threshold set from one night is either out of reach or a gift.
class GoalAims {
public:
    struct Aim {
        const char* threshold;
        int32_t paceMs;
        int32_t slowerMs;
    };
    // The aims of a level whose goal is set for one click every 3 s.
    static constexpr std::array<Aim, 3> kAims{{{"goal", 3000, 6000}, {"expert", 2000, 3000}, {"master", 1300, 2000}}};
    static constexpr int32_t kDefaultNights = 6;

    // The aims of a level whose goal is set for one click every `goalPaceMs` (0 or below: 3 s).
    static std::array<Aim, 3> aimsFor(int32_t goalPaceMs);

    // The grade (0 lost .. 3 master) of every night played at a pace, by pace.
    using Grades = std::map<int32_t, std::vector<int32_t>>;

    // The problems of level `name` whose nights ended with `grades`, its goal set for
    // `goalPaceMs`; a pace of the aims that was not played is a problem too.
    static std::vector<std::string> judge(const std::string& name, const Grades& grades,
                                          int32_t goalPaceMs = kAims[0].paceMs);

    // The problems of the nights played at one pace alone (`grades` their grades): each
    // threshold set for that pace must be reached on most of them, each whose next slower pace
    // it is must not. The same rules as `judge`, one pace at a time.
    static std::vector<std::string> judgeAt(const std::string& name, int32_t paceMs, const std::vector<int32_t>& grades,
                                            int32_t goalPaceMs = kAims[0].paceMs);

    // Plays level `name` (data-folder relative) `nights` times at every pace of the aims, the
    // nights seeded 1..nights, and judges them; `summary` gets one line of the grades per pace.
    static std::vector<std::string> check(DataCheck& check, const std::string& name, int32_t nights,
                                          std::string& summary);
};

}  // namespace datacheck
