// The packaged Russian texts write their words in Cyrillic: a Latin look-alike ("OK" for
// "ОК") reads the same on screen but is a different word to search, sort and fit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "headless/FolderDataManager.h"

namespace game::vn::screen {
namespace {

namespace fs = std::filesystem;

// The Latin letters of `text` outside an entity, a placeholder and the multiplier "x<n>".
std::string latinLetters(const std::string& text) {
    static const std::regex skipped(R"(&[a-z]+;|%[a-z0-9]*|\{[^}]*\}|\bx[0-9]+)");
    const std::string rest = std::regex_replace(text, skipped, "");
    std::string latin;
    for (const char c : rest) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) latin += c;
    }
    return latin;
}

TEST(RussianWords, TheFilterFindsLatinLookAlikes) {
    const struct {
        const char* text;
        const char* latin;
    } cases[] = {{"OK", "OK"}, {"ОК", ""}, {"Цепочка x6!", ""}, {"Цепoчка", "o"}, {"%s&amp;Да", ""}, {"xx", "xx"}};
    for (const auto& c : cases) EXPECT_EQ(latinLetters(c.text), c.latin) << c.text;
}

TEST(RussianWords, EveryPackagedTextIsWrittenInCyrillic) {
    const std::regex entry(R"re(<string id="([^"]+)" value="([^"]*)")re");
    int texts = 0;
    for (const auto& file : fs::directory_iterator(kq::test::FolderDataManager::packagedData() / "locale" / "ru")) {
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        for (std::sregex_iterator m(text.begin(), text.end(), entry), end; m != end; ++m, ++texts) {
            EXPECT_EQ(latinLetters((*m)[2]), "") << file.path().filename().string() << " " << (*m)[1] << ": " << (*m)[2];
        }
    }
    EXPECT_GT(texts, 100);
}

}  // namespace
}  // namespace game::vn::screen
