// Upgrade steps a player feels: a level played on the same repeatable nights with a step and
// with the kind a level lower earns clearly more with it; and the data check's list of steps
// finds every step from a kind's second level on, each with a later level that has the kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/UpgradeFelt.h"
#include "tools/datacheck/UpgradeSteps.h"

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

// A gain counts only when the nights' mean difference stands above their spread: a steady
// small gain is shown, a larger mean over nights that swing either way is not, nor one night.
TEST(UpgradeFelt, AGainIsShownOnlyBeyondTheNightsNoise) {
    struct Case {
        const char* what;
        std::vector<double> differences;
        bool shown;
    };
    const Case cases[] = {
        {"steady small gain", {30, 32, 28, 31, 29, 30, 33, 27}, true},
        {"swinging nights", {400, -350, 300, -280, 420, -390, 350, -300}, false},
        {"mostly up, one deep loss", {50, 60, 40, 55, -900, 45}, false},
        {"no change", {0, 0, 0, 0, 0, 0}, false},
        {"a steady loss", {-20, -25, -22, -18}, false},
        {"one night", {500}, false},
        {"no night", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g = datacheck::UpgradeFelt::gain(c.differences);
        EXPECT_EQ(g.shown(), c.shown) << "mean " << g.mean << ", bound " << g.low;
        EXPECT_LE(g.low, g.mean);
    }
}

// The verdict: money shown beyond the noise and by the least share, guests served or lost, or
// the leaving guests' mood by the least step.
TEST(UpgradeFelt, AStepIsFeltByMoneyServedOrLostGuests) {
    const datacheck::UpgradeFelt::Gain up{50, 10}, none{0, -5};
    struct Case {
        const char* what;
        double with, without;
        datacheck::UpgradeFelt::Gain money, served, lost, mood;
        bool felt;
    };
    const Case cases[] = {
        {"money", 1100, 1000, up, none, none, none, true},
        {"money shown but below the least share", 1010, 1000, up, none, none, none, false},
        {"guests served", 1000, 1000, none, up, none, none, true},
        {"fewer guests lost", 1000, 1000, none, none, up, none, true},
        {"happier guests", 1000, 1000, none, none, none, {0.3, 0.1}, true},
        {"happier guests by a hair", 1000, 1000, none, none, none, {0.05, 0.01}, false},
        {"nothing shown", 1100, 1000, none, none, none, none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        datacheck::UpgradeFelt::Step s;
        s.playedAt = 5;
        s.nights = 8;
        s.scoreWith = c.with;
        s.scoreWithout = c.without;
        s.money = c.money;
        s.served = c.served;
        s.lost = c.lost;
        s.mood = c.mood;
        EXPECT_EQ(s.felt(), c.felt);
        s.playedAt = 0;
        EXPECT_FALSE(s.felt()) << "a step no level plays is never felt";
    }
}

TEST(UpgradeFelt, ASecondStoolAndFasterServiceEarnMoreOnTheSameNights) {
    struct Case {
        const char* kind;
        int32_t lower;  // the level below the owned one
        int32_t level;  // the night it is played on
        double gain;    // the least share earned more, over the nights
    };
    // bar:2 (a third seat), cafe:2 (a second table), cafe:3 (a third table on a busier night).
    const Case cases[] = {{"bar", 1, 2, 0.2}, {"cafe", 1, 5, 0.05}, {"cafe", 2, 17, 0.05}};
    // Eight nights a side: over four, the nights' own spread was as large as a table's gain.
    constexpr uint64_t kFeltNights = 8;
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    check.setPace(1300);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " on level " + std::to_string(c.level));
        double with = 0, without = 0;
        for (uint64_t seed = 1; seed <= kFeltNights; ++seed) {
            check.setSeed(seed);
            for (const bool lowered : {false, true}) {
                check.setOwnedInstead(lowered ? std::map<std::string, int32_t>{{c.kind, c.lower}}
                                              : std::map<std::string, int32_t>{});
                check.check("screen/game/level." + std::to_string(c.level) + ".xml");
                ASSERT_EQ(check.night().level, c.level) << "no paced night";
                (lowered ? without : with) += check.night().score;
            }
        }
        EXPECT_GT(with, without * (1.0 + c.gain)) << with / kFeltNights << " against " << without / kFeltNights;
    }
}

// The look list: "kind:level", a tab and what the step gives; comments and blank lines skipped,
// a line of another shape named with its number, a missing list empty; the packaged list names
// only steps the club's kinds have.
TEST(UpgradeFelt, TheLookListIsReadLineByLine) {
    const auto file = std::filesystem::temp_directory_path() / "looks-test.tsv";
    std::ofstream(file) << "# looks\n\nxobject:2\tbigger palms, a look\nno tab here\n:3\tno kind\n";
    std::vector<std::string> problems;
    const auto looks = datacheck::UpgradeFelt::looks(file, problems);
    std::filesystem::remove(file);
    EXPECT_EQ(looks, (std::map<std::string, std::string>{{"xobject:2", "bigger palms, a look"}}));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find(":4: not"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find(":5: not"), std::string::npos) << problems[1];
    problems.clear();
    EXPECT_TRUE(datacheck::UpgradeFelt::looks(file, problems).empty());
    EXPECT_TRUE(problems.empty());

    const auto data = kq::test::FolderDataManager::packagedData();
    const auto packaged = datacheck::UpgradeFelt::looks(data.parent_path() / "tools" / "levels" / "looks.tsv", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(packaged.empty());
    const auto& kinds = datacheck::UpgradeSteps::kinds();
    for (const auto& [step, what] : packaged) {
        const auto colon = step.find(':');
        const auto kind = kinds.find(step.substr(0, colon));
        ASSERT_NE(kind, kinds.end()) << step;
        const int level = std::stoi(step.substr(colon + 1));
        EXPECT_TRUE(level >= 2 && level <= kind->second) << step << " is no step of its kind";
    }
}


// The working directory of a test, put back when the case ends.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

// The data check gives the same answer from any working directory: the look list beside the
// data folder is found from the folder as named ("." from inside it, "data/" from above), and
// the first level, clean from the project's root, is clean from inside the data folder too.
TEST(UpgradeFelt, TheLookListAndTheCheckAreTheSameFromAnyWorkingDirectory) {
    const auto data = std::filesystem::canonical(kq::test::FolderDataManager::packagedData());
    const auto list = data.parent_path() / "tools" / "levels" / "looks.tsv";
    ASSERT_TRUE(std::filesystem::exists(list));
    struct Case {
        std::filesystem::path cwd, named;
    };
    const Case cases[] = {{data.parent_path(), "data"}, {data.parent_path(), "data/"}, {data, "."}, {data, "./"},
                          {data / "screen", ".."}, {"/", data}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cwd.string() + " naming " + c.named.string());
        const InFolder in(c.cwd);
        const auto found = datacheck::UpgradeFelt::lookList(c.named);
        ASSERT_TRUE(std::filesystem::exists(found)) << found;
        EXPECT_TRUE(std::filesystem::equivalent(found, list)) << found;
    }
    const InFolder in(data);
    datacheck::DataCheck check(".");
    auto problems = check.setupProblems();
    const auto found = check.check("screen/game/level.1.xml");
    problems.insert(problems.end(), found.begin(), found.end());
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
}  // namespace game::vn::test
