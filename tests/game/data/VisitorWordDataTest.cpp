// The club's visitors have one name in each language: "guest" in English, "гость" in Russian,
// in every packaged text (the rules, the players' figures, the hints, the results, the shop).
// A second word for the same people makes a player wonder whether they are someone else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"

namespace game::vn::screen {
namespace {

namespace fs = std::filesystem;

// The texts of a language's files: attribute values other than ids and font names, and the
// text between the tags.
std::vector<std::string> languageTexts(const std::string& lang) {
    std::vector<std::string> texts;
    const std::regex value(R"re(\bvalue="([^"]*)")re");
    const std::regex body(R"re(>([^<]+)<)re");
    for (const auto& file : fs::directory_iterator(kq::test::FolderDataManager::packagedData() / "locale" / lang)) {
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        for (const auto* re : {&value, &body}) {
            for (std::sregex_iterator m(text.begin(), text.end(), *re), end; m != end; ++m) {
                if ((*m)[1].str().find_first_not_of(" \t\r\n") != std::string::npos) texts.push_back((*m)[1]);
            }
        }
    }
    return texts;
}

TEST(VisitorWord, EachLanguageNamesTheClubsVisitorsWithOneWord) {
    const struct {
        const char* lang;
        const char* word;    // the one word, as a stem of its forms
        const char* others;  // stems of the words it replaces
    } cases[] = {
        {"en", "[Gg]uest", "([Cc]lient|[Cc]ustomer|[Vv]isitor|[Pp]atron)"},
        // Гость, гостя, гостю, гостем, гости, гостей ...; клиент and посетитель in any form.
        {"ru", "(гост|Гост)", "(клиент|Клиент|посетител|Посетител)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::regex other(c.others);
        const std::regex word(c.word);
        int withWord = 0;
        const auto texts = languageTexts(c.lang);
        ASSERT_GT(texts.size(), 100u);
        for (const auto& t : texts) {
            EXPECT_FALSE(std::regex_search(t, other)) << t;
            withWord += std::regex_search(t, word) ? 1 : 0;
        }
        // The rules, the players' figures, the hints and the results all speak of them.
        EXPECT_GE(withWord, 10);
    }
}

}  // namespace
}  // namespace game::vn::screen
