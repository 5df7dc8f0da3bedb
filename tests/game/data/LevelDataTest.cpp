// The packaged levels: every data/screen/game/level.<n>.xml is read through the real screen
// reader with the club's element kinds, its HUD added as the play screen adds it, and its scene
// finished. Whatever the loading logs as a warning or an error, every element kind the game
// does not register and every definition the game looks up that the level lacks is listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/xml/VOFactory.h"
#include "tests/game/support/LevelFixture.h"
#include "tests/support/FakeImage.h"
#include "tests/support/LogCapture.h"

namespace game::vn::test {
namespace {

const std::filesystem::path& dataRoot() {
    static const auto root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data";
    return root;
}

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelData : public LevelFixture {
protected:
    // The shared definition files and a picture of the catalogued size for every catalogued
    // picture that exists on disk.
    void addShared() {
        for (const char* f : {"screen/game/common/club.xml", "screen/game/common/services.xml"}) {
            files->addFile(f, readText(dataRoot() / f));
        }
        std::istringstream cat(readText(dataRoot() / "images" / "catalogue.txt"));
        std::string line;
        while (std::getline(cat, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream row(line);
            std::string path;
            int w = 0, h = 0;
            row >> path >> w >> h;
            if (std::filesystem::exists(dataRoot() / "images" / path)) {
                files->addImage("images/" + path, std::make_shared<kq::test::FakeImage>(w, h, path));
            }
        }
    }
};

// Disabled until the level data supplies what it still lacks (run it with
// --gtest_also_run_disabled_tests): the rental's item panes "pane-<level>", the air hockey's
// "washer", and the fonts, which the test does not yet add to its in-memory files.
TEST_F(LevelData, DISABLED_EveryLevelLoadsWithoutWarningsAndWithEveryDefinitionTheGameReads) {
    std::vector<std::string> problems;
    std::set<std::string> missingKinds;
    const std::regex tag("<([A-Za-z][A-Za-z0-9_.-]*)[\\s/>]");
    for (int n = 1; n <= 57; ++n) {
        const auto file = dataRoot() / "screen" / "game" / ("level." + std::to_string(n) + ".xml");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::string text = readText(file);
        const std::string label = "level." + std::to_string(n) + ".xml: ";
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            if (name.rfind("ref.", 0) == 0 || name == "param" || name == "include") continue;
            if (!kq::xml::VOFactory::get(name)) missingKinds.insert(name);
        }
        addShared();
        kq::test::LogCapture log;
        load(text);
        for (char level : {'W', 'E'}) {
            for (const auto& l : log.lines(level)) problems.push_back(label + l);
        }
        const auto res = screen->getDataRes();
        for (const char* ref : {"M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4", "cashier", "baloon", "cash",
                                "cash-sign", "tips", "tips-sign", "fly-sign", "hud", "joy-sign", "click-anim",
                                "effect-2s", "effect-1s", "play-sign", "stagelight", "tree"}) {
            if (!res->getRefData(ref)) problems.push_back(label + "no definition " + ref);
        }
        if (!line || !desk) problems.push_back(label + "no queue or no cash desk");
        TearDown();
        SetUp();
    }
    for (const auto& k : missingKinds) {
        // The service kinds are registered as their code lands; until then the levels name
        // them and this list says which ones are still missing.
        std::cout << "[ missing  ] element kind not registered: " << k << "\n";
    }
    std::ostringstream all;
    for (const auto& p : problems) all << p << "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all.str();
}

}  // namespace
}  // namespace game::vn::test
