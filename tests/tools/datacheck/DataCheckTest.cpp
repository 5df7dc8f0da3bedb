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
#include <utility>
#include <vector>

#include "engine/engine/LocaleManager.h"
#include "engine/locale/Locale.h"
#include "engine/screen/ScreenXMLParser.h"
#include "game/screen/LevelLimits.h"
#include "tests/support/Bounded.h"
#include "headless/FolderDataManager.h"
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
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 to run the level tool";
    // The tools are packages run from the repository's root.
    const int rc = std::system(("cd '" + root.string() + "' && /usr/bin/python3 -m tools.levels.make_levels --check").c_str());
    EXPECT_EQ(rc, 0) << "run /usr/bin/python3 -m tools.levels.make_levels and commit its files";
}

// The level tool refuses the ranges the game plays with: its list is the game's table.
TEST(LevelData, TheToolsRangesAreTheGamesRanges) {
    const auto root = kq::test::FolderDataManager::packagedData().parent_path();
    std::ifstream in(root / "tools" / "levels" / "limits.tsv");
    ASSERT_TRUE(in) << "no tools/levels/limits.tsv";
    std::vector<std::string> tool;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        std::string element, key;
        double lowest = 0, highest = 0;
        cols >> element >> key >> lowest >> highest;
        tool.push_back(element + " " + key + " " + std::to_string(lowest) + " " + std::to_string(highest));
    }
    std::vector<std::string> code;
    for (const auto& r : ::game::vn::screen::LevelLimits::ranges()) {
        code.push_back(std::string(::game::vn::screen::LevelLimits::elementName(r.element)) + " " + std::string(r.key) +
                       " " + std::to_string(r.lowest) + " " + std::to_string(r.highest));
    }
    EXPECT_EQ(tool, code);
}

// The longest chain the ranges allow has a sign for each chain completed before its end, in
// both languages: the HUD names the n-th completed chain "hud.sign<n>".
TEST(LevelData, TheLongestChainHasASignForEveryCompletedChain) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    int32_t longest = 0;
    for (const auto& r : ::game::vn::screen::LevelLimits::ranges()) {
        if (r.key == "progression.length") longest = static_cast<int32_t>(r.highest);
    }
    ASSERT_GT(longest, 1);
    for (const char* lang : {"en", "ru"}) {
        const auto language = kq::engine::LocaleManager::get(lang);
        ASSERT_NE(language, nullptr) << lang;
        for (int32_t k = 1; k < longest; ++k) {
            EXPECT_TRUE(language->contains("hud.sign" + std::to_string(k))) << lang << " hud.sign" << k;
        }
    }
}

// The check itself finds faults: the packaged data with one rule or one definition broken at a
// time (the changed file served in place of the packaged one).
TEST(LevelData, TheCheckReportsBrokenRulesAndMissingDefinitions) {
    struct Case {
        const char* what;
        const char* file;  // below screen/game/
        const char* from;
        const char* to;
        const char* expected;
        const char* checked = "level.1.xml";
    };
    const char* level1 = "level.1.xml";
    const Case cases[] = {
        {"spawn pace", level1, "spawn.dt=\"", "spawn.dt=\"-", "spawn.dt must be above 0"},
        {"chain clicks", level1, "progression.clicks.b1=\"", "progression.clicks.b1=\"-", "progression.clicks.b1 must be above 0"},
        {"wish count", level1, "min.client.service.count=\"1\"", "min.client.service.count=\"5\"", "min.client.service.count 5"},
        {"id and name", level1, "<bar id=\"bar\"", "<bar id=\"counter\"", "service bar has an id other than its name"},
        {"outside the grid", level1, "<bar id=\"bar\" name=\"bar\" ax=\"17\"", "<bar id=\"bar\" name=\"bar\" ax=\"19\"", "lies outside"},
        {"walled in", level1, "kill.x=\"0\" kill.y=\"0\"", "kill.x=\"19\" kill.y=\"9\"", "the kill cell cannot be reached"},
        {"no HUD", level1, "<include path=\"screen/game/common/club.xml\"/>", "", "no definition HUD"},
        {"a kind not yet owned", level1, "</scene>", "<darts id=\"darts\" name=\"darts\" ax=\"14\" ay=\"15\"/></scene>",
         "service darts is not owned when the level starts"},
        {"a footprint of its own", level1, "<bar id=\"bar\" name=\"bar\" ax=\"17\" ay=\"7\" hit.alpha=\"128\"/>",
         "<bar id=\"bar\" name=\"bar\" ax=\"17\" ay=\"7\" hit.alpha=\"128\" grid.w=\"3\" grid.h=\"4\" mask.0=\"aXX\" "
         "mask.1=\"bXX\" mask.2=\"cXX\" mask.3=\"dXX\"/>",
         "stands on another footprint than BAR-1"},
        {"a balloon without its event", "common/club.xml", "<ref.baloon class=\"listbutton\" eventid=\"1\"",
         "<ref.baloon class=\"listbutton\"", "definition BALOON must raise 1"},
        {"a bar without its glasses", "common/services.xml", "id=\"glass1\"", "id=\"glass0\"", "has no part \"glass1\""},
        {"an item pane missing", "common/club.xml", "ref.pane-1", "ref.spare-1", "no definition PANE-1", "level.10.xml"},
        {"a cost the score cannot hold", "common/services.xml", "service.cost=\"30\"", "service.cost=\"300000\"",
         "service bar: service.cost=300000 outside 0..10000"},
        {"a chain that never ends", level1, "progression.length=\"3\"", "progression.length=\"2000000000\"",
         "param: progression.length=2000000000 outside 1..16"},
        // One past the last chain sign: its 16th completed chain would ask for "hud.sign16".
        {"a chain past its signs", level1, "progression.length=\"3\"", "progression.length=\"17\"",
         "param: progression.length=17 outside 1..16"},
        {"patience NaN", "common/club.xml", "patience=\"6.0\"", "patience=\"NaN\"", "client template M1: patience=NaN outside"},
        // What each service kind reads of its definitions.
        {"a café without its plates", "common/services.xml", "id=\"food1\"", "id=\"food0\"", "has no part \"food1\"",
         "level.10.xml"},
        {"a dart board missing", "common/services.xml", "id=\"dart1\"", "id=\"dart0\"", "has no part \"dart1\"",
         "level.16.xml"},
        {"a stage without its style", "common/services.xml", "id=\"stage-rock\"", "id=\"stage-jazz\"",
         "has no part \"stage-rock\"", "level.20.xml"},
        {"a drink machine without its ready sign", "common/services.xml", "id=\"cocktail-ready\"",
         "id=\"cocktail-later\"", "has no part \"cocktail-ready\"", "level.57.xml"},
        {"a rental item without its picture", "common/club.xml", "id=\"itm-img\"", "id=\"itm-pic\"",
         "an item of definition PANE-1 has no part \"itm-img\"", "level.10.xml"},
        {"a mini golf ball without its course", "level.42.xml", "ref.ball-anchor-1", "ref.spare-anchor-1",
         "no definition BALL-ANCHOR-1", "level.42.xml"},
        {"a cash machine the desk cannot find", "common/club.xml", "<ref.cash-machine-up1 id=\"cash-machine\"",
         "<ref.cash-machine-up1 id=\"cash-box\"", "CASH-MACHINE-UP1 must have the id \"cash-machine\""},
        // A bar one row further back: its cocktail tray's top drink goes under the money panel.
        {"a cocktail tray under the HUD", "level.40.xml", "<bar id=\"bar\" name=\"bar\" ax=\"17\" ay=\"7\"",
         "<bar id=\"bar\" name=\"bar\" ax=\"17\" ay=\"8\"",
         "floor: the bar's cocktail tray at 696,70 reaches under the HUD's picture at 560,6", "level.40.xml"},
        {"a bar on the cash desk", level1, "<bar id=\"bar\" name=\"bar\" ax=\"17\" ay=\"7\"",
         "<bar id=\"bar\" name=\"bar\" ax=\"2\" ay=\"2\"", "services cashdesk and bar stand on one cell (2, 2)"},
        // A client in a pose of a client: each client made would make another.
        {"a client in a client's pose", "common/club.xml", "<ref.M1-W class=\"list\">", "<ref.M1-W class=\"list\"><M1/>",
         "client template M1 contains a client (in the definition M1-W)"},
        {"a client in a client template", "common/club.xml", "<ref.W1 class=\"client\" name=\"W1\" tips=\"0.22\" joy=\"0.4\" patience=\"6.0\" time=\"6400\" cols=\"8\" move.t=\"350\">",
         "<ref.W1 class=\"client\" name=\"W1\" tips=\"0.22\" joy=\"0.4\" patience=\"6.0\" time=\"6400\" cols=\"8\" move.t=\"350\"><list><M1/></list>",
         "client template W1 contains a client (in the definition W1)"},
        {"two scenes", level1, "<play-sign id=\"play-sign\" z=\"100\"/>",
         "<scene id=\"scene2\" grid.w=\"20\" grid.h=\"18\" spawn.dt=\"2000\"/><play-sign id=\"play-sign\" z=\"100\"/>",
         "2 elements \"scene\" (the game plays one)"},
        {"a client template inside itself", "common/club.xml", "<ref.W1 class=\"client\" name=\"W1\" tips=\"0.22\" joy=\"0.4\" patience=\"6.0\" time=\"6400\" cols=\"8\" move.t=\"350\">",
         "<ref.W1 class=\"client\" name=\"W1\" tips=\"0.22\" joy=\"0.4\" patience=\"6.0\" time=\"6400\" cols=\"8\" move.t=\"350\"><W1/>",
         "reference definition used inside itself: W1"},
    };
    const auto packaged = kq::test::FolderDataManager::packagedData();
    for (const auto& c : cases) {
        const std::string name = std::string("screen/game/") + c.file;
        std::string text = kq::test::FolderDataManager::packagedText(name);
        // Every occurrence (a definition's opening and closing tag).
        const std::string from(c.from), to(c.to);
        ASSERT_NE(text.find(from), std::string::npos) << c.what;
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        datacheck::DataCheck check(packaged);
        check.override(name, text);
        const auto problems = check.check(std::string("screen/game/") + c.checked);
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among\n" << listed(problems);
    }
}

}  // namespace
}  // namespace game::vn::test

namespace game::vn::test {
namespace {

// Every packaged screen file other than the levels (checked above) checks clean on its own,
// the statistics definitions among them as the statistics tree reads them: read as a screen,
// the clients' counters ("<client>") were taken for a floor client without its pictures.
TEST(LevelData, EveryOtherScreenFileChecksCleanAlone) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(packaged / "screen")) {
        const std::string name = "screen/" + e.path().lexically_relative(packaged / "screen").generic_string();
        if (e.is_regular_file() && e.path().extension() == ".xml" && name.rfind("screen/game/level.", 0) != 0) {
            names.push_back(name);
        }
    }
    ASSERT_GT(names.size(), 20u);
    datacheck::DataCheck check(packaged);
    for (const auto& name : names) {
        const auto problems = check.check(name);
        EXPECT_TRUE(problems.empty()) << name << ":\n" << listed(problems);
    }
}

// A statistics file the tree cannot read whole is still reported.
TEST(LevelData, AStatisticsFileThatDoesNotReadIsAProblem) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    datacheck::DataCheck check(packaged);
    check.override("screen/game/client.xml", "<client><init storage=\"client\"/><values wish_bar=\"0\"");
    EXPECT_FALSE(check.check("screen/game/client.xml").empty());
}

// A level file past the game's size limit is one problem line, as the game refuses it with
// one error line: no step of the check reads it (its picture layers were read whole through
// the XML reader: minutes and 700 MB for 50 MB). Elements and comments alike.
TEST(LevelData, ALevelFilePastTheSizeLimitIsOneProblem) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    const std::string name = "screen/game/level.1.xml";
    const std::string level = kq::test::FolderDataManager::packagedText(name);
    const std::string limit = std::to_string(kq::screen::ScreenXMLParser::MAX_FILE_BYTES);
    const std::size_t bytes = 50u << 20;
    std::string elements;
    elements.reserve(bytes);
    while (elements.size() < bytes) elements += "<service id=\"xobject\" name=\"xobject\" ax=\"2\" ay=\"10\"/>\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"elements", level.substr(0, level.find("</scene>")) + elements + level.substr(level.find("</scene>"))},
        {"a comment", level + "<!--" + std::string(bytes, 'x') + "-->"},
    };
    datacheck::DataCheck check(packaged);
    for (const auto& [what, text] : cases) {
        check.override(name, text);
        std::vector<std::string> problems;
        const kq::test::Cost cost = kq::test::measure([&] { problems = check.check(name); });
        ASSERT_EQ(problems.size(), 1u) << what << ":\n" << listed(problems).substr(0, 2000);
        EXPECT_NE(problems[0].find(name + ": " + name + ": a screen file of " + std::to_string(text.size()) +
                                   " bytes, more than " + limit),
                  std::string::npos)
            << what << ": " << problems[0];
        // Far below the minutes of a whole reading: the quiet figure is a few hundredths of a
        // second (one copy of the text into the check's in-memory file), the bound ten times a
        // loaded machine's second.
        EXPECT_LT(cost.seconds, kq::test::kHostileSeconds) << what;
        EXPECT_LT(cost.peakGrowthMB, 3 * 50 + kq::test::kHostileMB) << what;
    }
    // The level itself still checks clean.
    check.override(name, level);
    EXPECT_TRUE(check.check(name).empty());
}

}  // namespace
}  // namespace game::vn::test
