// The packaged levels pass the data check: every data/screen/game/level.<n>.xml is read from
// the data folder through the real screen reader with the club's element kinds, its HUD and
// scene finished, and played to its end by a quick player; whatever that logs as a warning or
// an error, every definition, part, parameter, locale key, font, picture and sound the game
// reads that the level lacks, and every broken level rule is listed (tools/datacheck/DataCheck).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FolderDataManager.h"
#include "tests/support/TempFolder.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

std::string listed(const std::vector<std::string>& problems) {
    std::ostringstream all;
    for (const auto& p : problems) all << p << "\n";
    return all.str();
}

// One level a case: each is read, checked and played to its end by the check's quick player.
class PackagedLevel : public ::testing::TestWithParam<int> {};

TEST_P(PackagedLevel, LoadsWithoutWarningsWithEverythingTheGameReadsAndPlaysToItsEnd) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    std::vector<std::string> problems = check.setupProblems();
    const auto found = check.check("screen/game/level." + std::to_string(GetParam()) + ".xml");
    problems.insert(problems.end(), found.begin(), found.end());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(LevelData, PackagedLevel, ::testing::Range(1, 58));

// The level files are what the level table makes: nobody edited a generated file by hand and
// the table keeps its own rules (owned levels, 51 upgrade steps, the curve).
TEST(LevelData, TheLevelFilesAreMadeFromTheLevelTable) {
    const auto root = kq::test::FolderDataManager::packagedData().parent_path();
    const std::string tool = (root / "tools" / "levels" / "make_levels.py").string();
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 to run " << tool;
    const int rc = std::system(("/usr/bin/python3 '" + tool + "' --check").c_str());
    EXPECT_EQ(rc, 0) << "run /usr/bin/python3 tools/levels/make_levels.py and commit its files";
}

// The check itself finds faults: a level copied into a scratch data folder with one rule or
// one definition broken at a time.
TEST(LevelData, TheCheckReportsBrokenRulesAndMissingDefinitions) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"spawn pace", "spawn.dt=\"", "spawn.dt=\"-", "spawn.dt must be above 0"},
        {"chain clicks", "progression.clicks.b1=\"", "progression.clicks.b1=\"-", "progression.clicks.b1 must be above 0"},
        {"wish count", "min.client.service.count=\"1\"", "min.client.service.count=\"5\"", "min.client.service.count 5"},
        {"id and name", "<bar id=\"bar\"", "<bar id=\"counter\"", "service bar has an id other than its name"},
        {"outside the grid", "<bar id=\"bar\" name=\"bar\" ax=\"17\"", "<bar id=\"bar\" name=\"bar\" ax=\"19\"", "lies outside"},
        {"walled in", "kill.x=\"0\" kill.y=\"0\"", "kill.x=\"19\" kill.y=\"9\"", "the kill cell cannot be reached"},
        {"no HUD", "<include path=\"screen/game/common/club.xml\"/>", "", "no definition HUD"},
    };
    const auto packaged = kq::test::FolderDataManager::packagedData();
    for (const auto& c : cases) {
        kq::test::TempFolder tmp;
        // The text files are copied, the pictures and sounds linked where the file system allows.
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            const auto to = std::filesystem::path(tmp.path()) / entry.path().filename();
            const auto n = entry.path().filename().string();
            auto how = std::filesystem::copy_options::recursive;
            if (n == "images" || n == "sounds" || n == "music") {
                std::error_code linked;
                std::filesystem::copy(entry.path(), to, how | std::filesystem::copy_options::create_hard_links, linked);
                if (!linked) continue;
                std::filesystem::remove_all(to);
            }
            std::filesystem::copy(entry.path(), to, how);
        }
        const auto level = std::filesystem::path(tmp.path()) / "screen" / "game" / "level.1.xml";
        std::string text;
        {
            std::ifstream in(level, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
        }
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(level, std::ios::binary) << text;
        datacheck::DataCheck check(tmp.path());
        const auto problems = check.check("screen/game/level.1.xml");
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among\n" << listed(problems);
    }
}

}  // namespace
}  // namespace game::vn::test
