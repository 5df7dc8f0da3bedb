/*
 * Judges whether a level's score thresholds suit the clicking paces they are set for, by majority
 * over several nights. check() plays the nights through DataCheck, gathers their grades by pace
 * and hands them to judge(), which wants each threshold mostly reached at its own pace and mostly
 * missed at the next slower one. judgeAt() applies the same two rules to the grades of a single
 * pace. A level may bring its own goal pace, which aimsFor() puts in place of the table's first
 * entry.
 */
#include "tools/datacheck/GoalAims.h"

#include <algorithm>
#include <set>

#include "tools/datacheck/DataCheck.h"

namespace datacheck {

// Works on a copy of the table and changes the first aim only: a goal pace of 1500 gives 1500 and
// 3000 ms there. Zero or less leaves the table's paces as they are.
std::array<GoalAims::Aim, 3> GoalAims::aimsFor(int32_t goalPaceMs) {
    auto aims = kAims;
    if (goalPaceMs > 0) {
        aims[0].paceMs = goalPaceMs;
        aims[0].slowerMs = 2 * goalPaceMs;
    }
    return aims;
}

namespace {

// How many of `grades` reach threshold `k` (0 goal, 1 expert, 2 master).
int32_t nightsReaching(const std::vector<int32_t>& grades, std::size_t k) {
    // Grades count up from 1 for the goal, so a higher grade also reaches the lower thresholds: of
    // the grades 0, 2 and 3, two reach expert (k = 1).
    return static_cast<int32_t>(
        std::count_if(grades.begin(), grades.end(), [&](int32_t g) { return g >= static_cast<int32_t>(k) + 1; }));
}

// The nights at an aim's own pace must mostly reach it.
void judgeOwnPace(const std::string& name, const GoalAims::Aim& aim, std::size_t k, const std::vector<int32_t>& grades,
                  std::vector<std::string>& problems) {
    const auto nights = static_cast<int32_t>(grades.size());
    const int32_t reached = nightsReaching(grades, k);
    // Doubling avoids a rounded half. With 5 nights, 3 misses are a problem (6 > 5); with 4
    // nights, 2 misses are not (4 > 4 fails).
    if (2 * (nights - reached) > nights) {
        problems.push_back(name + ": the " + aim.threshold + " is out of reach at one click per " +
                           std::to_string(aim.paceMs) + " ms, the pace it is set for, on " +
                           std::to_string(nights - reached) + " of " + std::to_string(nights) + " nights");
    }
}

// The nights at the next slower pace must mostly not reach it.
void judgeSlowerPace(const std::string& name, const GoalAims::Aim& aim, std::size_t k,
                     const std::vector<int32_t>& grades, std::vector<std::string>& problems) {
    const auto nights = static_cast<int32_t>(grades.size());
    const int32_t reached = nightsReaching(grades, k);
    // An even split passes here too, so 2 of 4 nights reaching the threshold satisfies both rules.
    if (2 * reached > nights) {
        problems.push_back(name + ": the " + aim.threshold + " is reached at one click per " +
                           std::to_string(aim.slowerMs) + " ms, the next slower pace than it is set for, on " +
                           std::to_string(reached) + " of " + std::to_string(nights) + " nights");
    }
}

}  // namespace

std::vector<std::string> GoalAims::judge(const std::string& name, const Grades& grades, int32_t goalPaceMs) {
    std::vector<std::string> problems;
    const auto aims = aimsFor(goalPaceMs);
    for (std::size_t k = 0; k < aims.size(); ++k) {
        const Aim& aim = aims[k];
        const auto own = grades.find(aim.paceMs);
        // No grades must be caught apart: with 0 nights the majority test is 0 > 0, which would
        // pass in silence.
        if (own == grades.end() || own->second.empty()) {
            problems.push_back(name + ": no night played at " + std::to_string(aim.paceMs) + " ms, the " +
                               aim.threshold + "'s pace");
        } else {
            judgeOwnPace(name, aim, k, own->second, problems);
        }
        const auto slower = grades.find(aim.slowerMs);
        if (slower == grades.end() || slower->second.empty()) {
            problems.push_back(name + ": no night played at " + std::to_string(aim.slowerMs) + " ms");
        } else {
            judgeSlowerPace(name, aim, k, slower->second, problems);
        }
    }
    return problems;
}

std::vector<std::string> GoalAims::judgeAt(const std::string& name, int32_t paceMs, const std::vector<int32_t>& grades,
                                           int32_t goalPaceMs) {
    std::vector<std::string> problems;
    if (grades.empty()) return {name + ": no night played at " + std::to_string(paceMs) + " ms"};
    const auto aims = aimsFor(goalPaceMs);
    for (std::size_t k = 0; k < aims.size(); ++k) {
        // Two separate tests, since one pace may be an aim's own and another aim's slower one. A
        // pace that matches no aim gives no problems.
        if (aims[k].paceMs == paceMs) judgeOwnPace(name, aims[k], k, grades, problems);
        if (aims[k].slowerMs == paceMs) judgeSlowerPace(name, aims[k], k, grades, problems);
    }
    return problems;
}

// Overwrites the summary and leaves the checker's pace and seed at 0, whatever they were before.
std::vector<std::string> GoalAims::check(DataCheck& check, const std::string& name, int32_t nights,
                                         std::string& summary) {
    std::vector<std::string> problems;
    Grades grades;
    summary = name + ": grades of " + std::to_string(nights) + " nights";
    bool first = true;
    const auto playAt = [&](int32_t pace) {
        // Lets a pace be asked for again without replaying its nights or listing it twice in the
        // summary.
        if (grades.count(pace)) return;
        check.setPace(pace);
        // With 3 nights the text grows like "at 500 ms 1 2 3, at 1000 ms 0 0 1", one grade for
        // each seed in order.
        summary += (first ? " at " : ", at ") + std::to_string(pace) + " ms";
        first = false;
        auto& at = grades[pace];
        // Every pace gets the same seeds, from 1 up to the number of nights.
        for (int32_t seed = 1; seed <= nights; ++seed) {
            check.setSeed(static_cast<uint64_t>(seed));
            for (const auto& p : check.check(name)) {
                // A fault in the data tends to return on each night, so equal texts are kept once.
                if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
            }
            // Must be read after check() has played the night. The paced play fills in the grade
            // only for a level that ended, so a night without a level number counts as grade 0.
            const int32_t grade = check.night().level > 0 ? check.night().grade : 0;
            at.push_back(grade);
            summary += " " + std::to_string(grade);
        }
    };
    // The paces every level shares first; the level's own goal pace is known once one of its
    // nights is played.
    std::set<int32_t> paces;
    // The set drops paces shared between aims and runs from the shortest gap between clicks to the
    // longest.
    for (const Aim& aim : kAims) {
        paces.insert(aim.paceMs);
        paces.insert(aim.slowerMs);
    }
    int32_t goalPace = 0;
    for (const int32_t pace : paces) {
        playAt(pace);
        // The night seen here is the last one played at this pace. If it gave no goal pace, the
        // next pace tries again.
        if (goalPace <= 0 && check.night().level > 0) goalPace = check.night().goalPaceMs;
    }
    const auto aims = aimsFor(goalPace);
    // Both goal paces need grades before judging, or judge() would report that no night was played
    // at them.
    playAt(aims[0].paceMs);
    playAt(aims[0].slowerMs);
    check.setPace(0);
    check.setSeed(0);
    for (auto& p : judge(name, grades, goalPace)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace datacheck
