// The packaged levels played by the data check's paced player (one click per pace of game
// time, in the order a person clicks), and the goals of the level table held against what the
// paced players scored when tools/levels/calibrate.py set them (tools/levels/paces.tsv): an
// economy change that breaks the curve shows here before a player meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

struct Night {
    int score = -1, goal = 0, expert = 0, master = 0, grade = -1, lost = 0, clicks = 0, gap = -1, tips = 0, clients = 0;
};

// One paced night of level `n`, read back from the check's note.
// The first of the repeatable nights the goals are checked over (`datacheck --aims`): an
// unseeded night at the goal pace misses the goal now and then, as a person's does.
Night pacedNight(int n, int paceMs, std::vector<std::string>& problems, uint64_t seed = 1) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    check.setPace(paceMs);
    check.setSeed(seed);
    const auto found = check.check("screen/game/level." + std::to_string(n) + ".xml");
    problems.insert(problems.end(), found.begin(), found.end());
    static const std::regex note(
        R"(paced play at (\d+) ms scored (\d+) \(cash \d+, tips (\d+), .*goal (\d+), expert (\d+), master (\d+)\), grade (\d), (\d+) clients, (\d+) lost, (\d+) clicks, shortest gap (-?\d+) ms)");
    Night night;
    for (const auto& line : check.notes()) {
        std::smatch m;
        if (!std::regex_search(line, m, note)) continue;
        EXPECT_EQ(std::stoi(m[1]), paceMs) << line;
        night = {std::stoi(m[2]),  std::stoi(m[4]),  std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]),
                 std::stoi(m[9]),  std::stoi(m[10]), std::stoi(m[11]), std::stoi(m[3]), std::stoi(m[8])};
    }
    return night;
}

// A slow pace clicks less and earns less than a fast one, and no two clicks come closer than
// the quickest reaction (four fifths of the pace): levels with a bar, with cocktails and a
// rental, and a ship floor.
TEST(PacedLevelData, ASlowPaceClicksLessAndEarnsLessThanAFastOne) {
    struct Case {
        int level, fast, slow;
    };
    const Case cases[] = {{3, 1000, 3000}, {30, 1300, 3000}, {55, 1000, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::vector<std::string> problems;
        const Night fast = pacedNight(c.level, c.fast, problems);
        const Night slow = pacedNight(c.level, c.slow, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_GE(fast.score, 0) << "no note of a paced night";
        ASSERT_GE(slow.score, 0) << "no note of a paced night";
        EXPECT_GT(fast.clicks, slow.clicks);
        EXPECT_GT(fast.score, slow.score);
        EXPECT_GE(fast.gap, c.fast * 4 / 5) << "clicks closer than the quickest reaction";
        EXPECT_GE(slow.gap, c.slow * 4 / 5) << "clicks closer than the quickest reaction";
        // The fast pace has work through the night, not a few clicks at its start.
        EXPECT_GT(fast.clicks, 30);
    }
}

// The paced player gives the club's presents as a person does, to a busy service, once the
// desk has them (its level's pane: one present on the first two nights, two from the desk's
// second level, bought before the third night, all four at its last; a night whose guests all
// stay happy may need none), and from the drink
// machine on (the bar's third level) several of its bar guests a night wish a cocktail and get
// it (two or more on a night of about a dozen guests, three or more on the mountain's). Three
// repeatable nights a level.
TEST(PacedLevelData, ThePresentsAndCocktailsAClubOwnsComeOnItsNights) {
    struct Case {
        int level;
        int least, most;  // presents given a night
        int cocktails;    // at least, a night
    };
    // A person at 1.3 s mixes only some of a night's cocktail wishes: the mixer is one wish among
    // the six to eight waiting, drawn as the others are, so level 52 serves 2 to 4 a night.
    const Case cases[] = {{5, 0, 2, 0}, {12, 0, 2, 2}, {52, 1, 4, 2}};
    static const std::regex given(R"(paced play at .* (\d+) cocktails, (\d+) presents)");
    std::map<int, int> presentsOver;  // level -> presents over its nights
    for (const auto& c : cases) {
        for (const uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", night " + std::to_string(seed));
            datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
            check.setPace(1300);
            check.setSeed(seed);
            const auto found = check.check("screen/game/level." + std::to_string(c.level) + ".xml");
            EXPECT_TRUE(found.empty()) << found.front();
            int presents = -1, cocktails = -1;
            for (const auto& line : check.notes()) {
                std::smatch m;
                if (std::regex_search(line, m, given)) cocktails = std::stoi(m[1]), presents = std::stoi(m[2]);
            }
            EXPECT_GE(presents, c.least);
            EXPECT_LE(presents, c.most);
            EXPECT_GE(cocktails, c.cocktails);
            if (c.cocktails == 0) {
                EXPECT_EQ(cocktails, 0) << "cocktails before the drink machine";
            }
            presentsOver[c.level] += presents;
        }
    }
    // A desk of two presents gives some over its nights (a night whose guests all stay happy
    // needs none), and four presents to give are felt: more of them go out than a desk of one
    // present a night (the first nights') could give over the same nights.
    EXPECT_GE(presentsOver[12], 2);
    EXPECT_GT(presentsOver[52], 3);
}

using Row = std::map<std::string, int>;

// The rows of a tab-separated table with a header line (after # comments), by level.
std::map<int, Row> readTable(const std::filesystem::path& path, const std::vector<std::string>& names) {
    std::ifstream in(path);
    std::map<int, Row> rows;
    std::string line;
    std::vector<std::string> header = names;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            // The pace table's digest of a row's files is no number (its own test holds it).
            if (header[i].empty() || header[i] == "inputs") continue;
            try {
                row[header[i]] = static_cast<int>(std::stod(cells[i]));
            } catch (const std::exception&) {
                ADD_FAILURE() << path.filename().string() << ": " << header[i] << " is no number: " << cells[i];
            }
        }
        rows[row["level"]] = row;
    }
    return rows;
}

std::filesystem::path levelsFolder() {
    return kq::test::FolderDataManager::packagedData().parent_path() / "tools" / "levels";
}

// The pace table is the one the committed goals were set from, and on every level the goal
// pace (one click per 3 s) reached the goal, 2 s expert and 1.3 s master.
TEST(PacedLevelData, TheGoalsAreWhatThePacedPlayersReached) {
    const auto paces = readTable(levelsFolder() / "paces.tsv", {});
    // levels.tsv has no header line: its first columns by place.
    const auto levels = readTable(levelsFolder() / "levels.tsv", {"level", "", "", "", "", "goal", "expert", "master"});
    ASSERT_EQ(paces.size(), 57u);
    ASSERT_EQ(levels.size(), 57u);
    for (const auto& [n, row] : levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(paces.count(n));
        const Row& p = paces.at(n);
        for (const char* t : {"goal", "expert", "master"}) {
            EXPECT_EQ(p.at(t), row.at(t)) << "paces.tsv is older than levels.tsv: run tools/levels/calibrate.py";
        }
        EXPECT_GE(p.at("score_3000"), row.at("goal"));
        EXPECT_GE(p.at("score_2000"), row.at("expert"));
        EXPECT_GE(p.at("score_1300"), row.at("master"));
        EXPECT_GE(p.at("grade_3000"), 1);
        EXPECT_GE(p.at("grade_2000"), 2);
        EXPECT_EQ(p.at("grade_1300"), 3);
    }
}

// A few levels played again at the goal pace on the calibration's nights: they still reach
// their goal on all nights but the poorest, as the goals are set, and score about what the pace
// table says (a night's luck aside), so a change of tips, prices or floors that moves the curve
// is seen without the whole calibration. One night alone may be a level's poorest, which the
// goals allow to miss.
// One level a case (six nights each), so that each ends well within its time limit on a busy
// machine: the five in one case took up to two minutes there.
class GoalPaceNights : public ::testing::TestWithParam<int> {};

TEST_P(GoalPaceNights, TheGoalPaceStillReachesTheGoalOnSampleLevels) {
    const auto paces = readTable(levelsFolder() / "paces.tsv", {});
    constexpr int kNights = 6;
    const int n = GetParam();
    ASSERT_TRUE(paces.count(n));
    const int table = paces.at(n).at("score_3000");
    int missed = 0;
    std::string misses;
    for (int seed = 1; seed <= kNights; ++seed) {
        std::vector<std::string> problems;
        const Night night = pacedNight(n, 3000, problems, static_cast<uint64_t>(seed));
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_GE(night.score, 0) << "no note of a paced night";
        if (night.score < night.goal) {
            ++missed;
            misses += " night " + std::to_string(seed) + ": " + std::to_string(night.score) + " of " +
                      std::to_string(night.goal) + ";";
        }
        EXPECT_GT(night.score, table / 2) << "night " << seed << ", the table says " << table;
        EXPECT_LT(night.score, table * 2) << "night " << seed << ", the table says " << table;
    }
    EXPECT_LE(missed, 1) << "the goal pace misses the goal on" << misses << " run tools/levels/calibrate.py";
}

INSTANTIATE_TEST_SUITE_P(PacedLevelData, GoalPaceNights, ::testing::Values(5, 24, 46, 53, 57));

// The pace table is what the calibration gives for today's data: sample levels (an early beach
// night and a mountain one; the whole table is too long a run for a test) are played again on the table's nights (seeds 1 to
// 6) at its paces and their rows computed as tools/levels/calibrate.py computes them, medians
// and shares alike, must equal the committed rows.
// One level and pace a case (six nights each), so that each ends well within its time limit
// on a busy machine: the eight in one case took over two minutes there.
// The case's number is the level and the pace: 41300 is level 4 at 1300 ms.
class PaceTableRows : public ::testing::TestWithParam<int> {};

TEST_P(PaceTableRows, SampleRowsOfThePaceTableAreWhatTheToolGives) {
    const auto paces = readTable(levelsFolder() / "paces.tsv", {});
    constexpr int kNights = 6;
    const auto median2 = [](std::vector<int> v) {  // twice the median, to stay whole
        std::sort(v.begin(), v.end());
        return v[(v.size() - 1) / 2] + v[v.size() / 2];
    };
    const int n = GetParam() / 10000, pace = GetParam() % 10000;
    ASSERT_TRUE(paces.count(n));
    const Row& row = paces.at(n);
    std::vector<int> scores, grades, served, tips;
    for (int seed = 1; seed <= kNights; ++seed) {
        std::vector<std::string> problems;
        const Night night = pacedNight(n, pace, problems, static_cast<uint64_t>(seed));
        ASSERT_GE(night.score, 0) << "no note of a paced night";
        scores.push_back(night.score);
        grades.push_back(night.grade);
        served.push_back(night.clients > 0 ? std::max(0, 100 * (night.clients - night.lost) / night.clients) : 100);
        tips.push_back(night.score > 0 ? 100 * night.tips / night.score : 0);
    }
    const std::string p = std::to_string(pace);
    // The table's medians are written with a decimal (x.0 or x.5): read whole, they are
    // the floor of half the doubled median.
    EXPECT_EQ(row.at("score_" + p), median2(scores) / 2) << "run tools/levels/calibrate.py --table";
    EXPECT_EQ(row.at("served_" + p), median2(served) / 2) << "run tools/levels/calibrate.py --table";
    std::sort(grades.begin(), grades.end());
    EXPECT_EQ(row.at("grade_" + p), grades[(grades.size() - 1) / 2]);
    if (pace == 3000) {
        EXPECT_EQ(row.at("tips_3000"), median2(tips) / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(PacedLevelData, PaceTableRows,
                         ::testing::Values(41300, 42000, 43000, 46000, 521300, 522000, 523000, 526000));

}  // namespace
}  // namespace game::vn::test
