/*
 * Keeps the club's list of sound names and the names written in its sources in step, in both
 * directions. The sources are scanned as text for quoted names. The first test looks each found
 * name up in the list, and the second looks for a use of the names in three of the fixed lists.
 * The last test pins the names that are built from parts, which a text scan cannot find whole.
 */
#include "game/ClubSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"

namespace game::vn {
namespace {

// Every "sound.*" or "music.*" string literal in the club's and the shell's sources, as
// "file:line name".
std::multimap<std::string, std::string> literalsInSources() {
    // The sources are taken to lie beside the packaged data folder, so the tests need the source
    // tree at run time.
    const auto root = kq::test::FolderDataManager::packagedData().parent_path();
    // Names only: a placeholder in a comment ("sound.<letter>.ok1") is no name.
    const std::regex literal("\"((?:sound|music)\\.[A-Za-z0-9_.]*)\"");
    // A multimap, because one name may be written in several places and a failure should report
    // them all.
    std::multimap<std::string, std::string> found;
    for (const char* folder : {"game", "shell"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                // The part after the first dot may be empty, so a bare prefix such as "sound." is
                // collected too.
                for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                    found.emplace((*it)[1].str(), entry.path().lexically_relative(root).string() + ":" +
                                                      std::to_string(n));
                }
            }
        }
    }
    return found;
}

TEST(ClubSoundsTest, EverySoundNamedInTheSourcesIsListed) {
    const auto found = literalsInSources();
    // With nothing found the loop below would pass without checking anything.
    ASSERT_GT(found.size(), 20u) << "the sources were not found";
    const auto all = ClubSounds::all();
    const std::set<std::string> listed(all.begin(), all.end());
    for (const auto& [name, where] : found) {
        // Literals in COMPOSED are accepted although all() need not hold them.
        const bool composed = std::find(ClubSounds::COMPOSED.begin(), ClubSounds::COMPOSED.end(), name) !=
                              ClubSounds::COMPOSED.end();
        EXPECT_TRUE(listed.count(name) || composed) << where << ": \"" << name << "\" is not in game/ClubSounds.h";
    }
}

TEST(ClubSoundsTest, EveryListedFixedNameIsPlayedSomewhere) {
    const auto found = literalsInSources();
    for (const auto& list : {std::vector<std::string_view>(ClubSounds::LEVEL.begin(), ClubSounds::LEVEL.end()),
                             std::vector<std::string_view>(ClubSounds::BAR.begin(), ClubSounds::BAR.end()),
                             std::vector<std::string_view>(ClubSounds::SCREENS.begin(), ClubSounds::SCREENS.end())}) {
        for (const auto name : list) {
            const auto uses = found.equal_range(std::string(name));
            // The list's own header does not count as a use.
            const bool used = std::any_of(uses.first, uses.second, [](const auto& use) {
                // The place begins with the file's path, so rfind at position 0 is a prefix test.
                return use.second.rfind("game/ClubSounds.h", 0) != 0;
            });
            EXPECT_TRUE(used) << name << " is listed but nothing plays it";
        }
    }
}

TEST(ClubSoundsTest, ComposedNamesCoverBothVoicesAndEveryStyle) {
    const auto voices = ClubSounds::voices();
    // A voice or a piece of music added to the lists has to be counted here too.
    EXPECT_EQ(voices.size(), 14u);
    EXPECT_NE(std::find(voices.begin(), voices.end(), "sound.W.TimeOut"), voices.end());
    const auto music = ClubSounds::gameMusic();
    EXPECT_EQ(music.size(), 9u);
    EXPECT_EQ(music.front(), "music.game.pop01");
    EXPECT_EQ(music.back(), "music.game.country03");
}

}  // namespace
}  // namespace game::vn
