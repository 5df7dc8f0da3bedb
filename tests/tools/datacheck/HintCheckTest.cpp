// The data check finds the hints a level names that the game cannot show: level 1 served with
// one name of its "level.hints" changed at a time, and the packaged levels reported clean.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

std::string levelOne() {
    std::ifstream in(kq::test::FolderDataManager::packagedData() / "screen/game/level.1.xml", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hintProblem(const std::string& line) {
    return line.find("hint ") != std::string::npos || line.find("locale key tut") != std::string::npos;
}

TEST(LevelHintCheck, ReportsANamedHintThatDoesNotExistOrIsNoHint) {
    struct Case {
        const char* hints;
        std::vector<std::string> expected;  // each found among the problems
    };
    const Case cases[] = {
        {"tut_bar tut_pay tut_cash", {}},
        {"tut_bar tut_nothing", {"hint tut_nothing does not exist", "locale key tut_nothing missing in en",
                                 "locale key tut_nothing missing in ru"}},
        // A trophy's trigger opens a trophy card, not a hint.
        {"awd.12", {"hint awd.12 is no tutorial hint", "locale key awd.12 missing in en", "locale key awd.12 missing in ru"}},
        // A text without a trigger: the continue line of every hint.
        {"tut.continue", {"hint tut.continue does not exist"}},
        // Tips work on whichever level brings them: a level may name them too.
        {"tut_tips tut_tipsboy", {}},
    };
    const std::string text = levelOne();
    const std::string from = "level.hints=\"tut_bar tut_pay tut_cash\"";
    ASSERT_NE(text.find(from), std::string::npos);
    for (const auto& c : cases) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), std::string("level.hints=\"") + c.hints + "\"");
        datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
        check.override("screen/game/level.1.xml", changed);
        const auto problems = check.check("screen/game/level.1.xml");
        std::vector<std::string> hintLines;
        for (const auto& p : problems) {
            if (hintProblem(p)) hintLines.push_back(p);
        }
        EXPECT_EQ(hintLines.size(), c.expected.size()) << c.hints << ": " << ::testing::PrintToString(hintLines);
        for (const auto& e : c.expected) {
            bool found = false;
            for (const auto& p : hintLines) found = found || p.find(e) != std::string::npos;
            EXPECT_TRUE(found) << c.hints << ": expected \"" << e << "\" among " << ::testing::PrintToString(hintLines);
        }
    }
}

}  // namespace
}  // namespace game::vn::test
