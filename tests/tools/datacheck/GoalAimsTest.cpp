// The goals held against the paces they are set for, over repeatable nights: the judgement of
// a level's nights (a table of made-up grades), a seeded night that plays alike every time and
// differs from another seed's, and level 20 played over the check's nights.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/GoalAims.h"

namespace game::vn::test {
namespace {

using datacheck::GoalAims;

// Six nights at every pace of the aims, then the given paces' grades in their place.
GoalAims::Grades aimNightGrades(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& paces) {
    GoalAims::Grades g;
    // By default each pace reaches its own threshold and the next slower pace does not.
    g[1300] = {3, 3, 3, 3, 3, 3};
    g[2000] = {2, 2, 2, 2, 2, 2};
    g[3000] = {1, 1, 1, 1, 1, 1};
    g[6000] = {0, 0, 0, 0, 0, 0};
    for (const auto& [pace, grades] : paces) g[pace] = grades;
    return g;
}

bool aimProblemMentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems) {
        if (p.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(GoalAims, AThresholdMissedAtItsPaceOrReachedAtTheNextSlowerPaceIsAProblem) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> paces;
        std::vector<std::string> expected;  // empty: no problem
    };
    const Case cases[] = {
        {"every pace at its grade", {}, {}},
        {"master missed on half the nights is no majority", {{1300, {3, 3, 3, 2, 2, 2}}}, {}},
        {"master missed on most nights", {{1300, {3, 3, 2, 2, 2, 2}}}, {"the master is out of reach at one click per 1300 ms, the pace it is set for, on 4 of 6 nights"}},
        {"the goal missed at 3 s", {{3000, {0, 0, 0, 0, 1, 1}}}, {"the goal is out of reach at one click per 3000 ms"}},
        {"expert reached at 3 s on most nights", {{3000, {2, 2, 2, 2, 1, 1}}}, {"the expert is reached at one click per 3000 ms, the next slower pace than it is set for, on 4 of 6 nights"}},
        {"expert reached at 3 s on half the nights is no majority", {{3000, {2, 2, 2, 1, 1, 1}}}, {}},
        {"master reached at 2 s: the grades of 1.3 s and 2 s alike", {{2000, {3, 3, 3, 3, 3, 3}}}, {"the master is reached at one click per 2000 ms"}},
        {"master and expert both reached a pace too slow", {{2000, {3, 3, 3, 3, 2, 2}}, {3000, {2, 2, 2, 2, 2, 1}}},
         {"the master is reached at one click per 2000 ms", "the expert is reached at one click per 3000 ms"}},
        {"the goal reached at 6 s", {{6000, {1, 1, 1, 1, 0, 0}}}, {"the goal is reached at one click per 6000 ms"}},
        {"a pace never played: the expert's own and the master's next slower", {{2000, {}}},
         {"no night played at 2000 ms, the expert's pace", "no night played at 2000 ms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto grades = aimNightGrades(c.paces);
        for (auto it = grades.begin(); it != grades.end();) it = it->second.empty() ? grades.erase(it) : std::next(it);
        const auto problems = GoalAims::judge("level.x", grades);
        if (c.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        EXPECT_EQ(problems.size(), c.expected.size());
        for (const auto& e : c.expected) {
            EXPECT_TRUE(aimProblemMentions(problems, e)) << e << "\n" << (problems.empty() ? std::string("no problem") : problems.front());
        }
    }
}

// A first level's goal set for a slower pace is held at that pace and at twice it, not at 3 and
// 6 s: reached at 3 s is no problem there, reached at twice its pace is.
TEST(GoalAims, AGoalSetForASlowerPaceIsHeldAtThatPaceAndTwiceIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> paces;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"reached at 5 s, missed at 10 s, reached at 3 and 6 s", {{6000, {1, 1, 1, 1, 1, 1}}}, {}},
        {"missed at 5 s", {{5000, {0, 0, 0, 0, 1, 1}}}, {"the goal is out of reach at one click per 5000 ms"}},
        {"reached at 10 s", {{10000, {1, 1, 1, 1, 0, 0}}}, {"the goal is reached at one click per 10000 ms"}},
        {"its pace never played", {{5000, {}}}, {"no night played at 5000 ms, the goal's pace"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto grades = aimNightGrades(c.paces);
        if (!grades.count(5000)) grades[5000] = {1, 1, 1, 1, 1, 1};
        if (!grades.count(10000)) grades[10000] = {0, 0, 0, 0, 0, 0};
        for (const auto& [pace, g] : c.paces) grades[pace] = g;
        for (auto it = grades.begin(); it != grades.end();) it = it->second.empty() ? grades.erase(it) : std::next(it);
        const auto problems = GoalAims::judge("level.x", grades, 5000);
        EXPECT_EQ(problems.size(), c.expected.size()) << (problems.empty() ? std::string("no problem") : problems.front());
        for (const auto& e : c.expected) EXPECT_TRUE(aimProblemMentions(problems, e)) << e;
    }
}

struct SeededNight {
    int32_t score = -1, grade = -1;
    std::string note;
};

SeededNight seededNightOf(datacheck::DataCheck& check, int32_t level, int32_t pace, uint64_t seed) {
    check.setPace(pace);
    check.setSeed(seed);
    const auto problems = check.check("screen/game/level." + std::to_string(level) + ".xml");
    EXPECT_TRUE(problems.empty()) << problems.front();
    SeededNight n;
    if (check.night().level == level) n = {check.night().score, check.night().grade, ""};
    for (const auto& line : check.notes()) {
        if (line.find("paced play") != std::string::npos) n.note = line;
    }
    return n;
}

// Tips, cocktails, a concert and a cashier: everything a night draws follows its seed.
// One level a case (six nights each): the two in one case took seven minutes on two busy cores.
class SeededNights : public ::testing::TestWithParam<int32_t> {};

TEST_P(SeededNights, ASeededNightPlaysAlikeEveryTimeAndSeedsDiffer) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    const int32_t level = GetParam();
    const auto first = seededNightOf(check, level, 2000, 3);
    const auto again = seededNightOf(check, level, 2000, 3);
    ASSERT_GE(first.score, 0) << "no paced night";
    EXPECT_EQ(first.note, again.note);
    std::set<std::string> others;
    for (uint64_t seed = 4; seed <= 7; ++seed) others.insert(seededNightOf(check, level, 2000, seed).note);
    others.insert(first.note);
    EXPECT_GT(others.size(), 2u) << "the seed changes nothing";
}

INSTANTIATE_TEST_SUITE_P(GoalAims, SeededNights, ::testing::Values(5, 20));

// One pace judged alone holds it to the same rules as all paces together.
TEST(GoalAims, OnePaceAloneIsJudgedByTheThresholdsSetForItAndItsFasterNeighbour) {
    struct Case {
        const char* what;
        int32_t pace;
        std::vector<int32_t> grades;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"3 s at its grade", 3000, {1, 1, 1, 1, 2, 1}, {}},
        {"the goal missed at 3 s", 3000, {0, 0, 0, 0, 1, 1}, {"the goal is out of reach at one click per 3000 ms"}},
        {"the expert reached at 3 s", 3000, {2, 2, 2, 2, 1, 1}, {"the expert is reached at one click per 3000 ms"}},
        {"the master reached at 2 s", 2000, {3, 3, 3, 3, 3, 3}, {"the master is reached at one click per 2000 ms"}},
        {"the goal reached at 6 s", 6000, {1, 1, 1, 1, 0, 0}, {"the goal is reached at one click per 6000 ms"}},
        {"no night", 1300, {}, {"no night played at 1300 ms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = GoalAims::judgeAt("level.x", c.pace, c.grades);
        EXPECT_EQ(problems.size(), c.expected.size()) << (problems.empty() ? std::string("no problem") : problems.front());
        for (const auto& e : c.expected) EXPECT_TRUE(aimProblemMentions(problems, e)) << e;
    }
}

// The level whose master the 2 s pace once reached while 3 s got the goal only, played over the
// check's nights at one pace a case (the four paces in one case took over ten minutes on two
// busy cores).
class LevelTwentyPace : public ::testing::TestWithParam<int32_t> {};

TEST_P(LevelTwentyPace, TheGoalsHoldForTheirPacesOverTheChecksNights) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    const int32_t pace = GetParam();
    const std::string name = "screen/game/level.20.xml";
    check.setPace(pace);
    std::vector<int32_t> grades;
    std::string summary = name + " at " + std::to_string(pace) + " ms:";
    int32_t goalPace = 0;
    for (int32_t seed = 1; seed <= GoalAims::kDefaultNights; ++seed) {
        check.setSeed(static_cast<uint64_t>(seed));
        const auto problems = check.check(name);
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(check.night().level, 20) << "no paced night";
        goalPace = check.night().goalPaceMs;
        grades.push_back(check.night().grade);
        summary += " " + std::to_string(check.night().grade);
    }
    // The paces below are those of a goal set for one click every 3 s.
    ASSERT_EQ(goalPace, 3000);
    const auto problems = GoalAims::judgeAt(name, pace, grades, goalPace);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << summary;
}

INSTANTIATE_TEST_SUITE_P(GoalAims, LevelTwentyPace, ::testing::Values(1300, 2000, 3000, 6000));

}  // namespace
}  // namespace game::vn::test
