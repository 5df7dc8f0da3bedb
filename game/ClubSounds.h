#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/MusicStyles.h"

namespace game::vn {

// Every sound and music parameter the club's code plays, by the name it asks the screen's
// parameters for. The data check asks each level for the level's sounds, the sound test finds
// every one in the sounds table, and a test reads the club's sources for names missing here,
// so a sound the code starts playing is listed here or the tests fail.
struct ClubSounds {
    // Played during a night, whatever the level holds.
    static constexpr std::array<std::string_view, 23> LEVEL{
        "sound.BalloonHover", "sound.BalloonClick", "sound.ButtonClick",  "sound.Payment",
        "sound.Money",        "sound.CashierStart", "sound.PresentSound", "sound.Goal",
        "sound.Expert",       "sound.Master",       "sound.ClickerOk",    "sound.ClickerFullOk",
        "sound.ClickerFail",  "sound.SwapSound",    "sound.SwapSound2",   "sound.Clock",
        "sound.BreakBell",    "sound.TimeOut",      "sound.LineOut1",     "sound.LineOut2",
        "sound.RightItem",    "sound.WrongItem",    "sound.Shaker"};
    // Played by the bar's drink machine (levels with cocktails).
    static constexpr std::array<std::string_view, 3> BAR{"sound.RightCocktail", "sound.WrongCocktail",
                                                         "sound.CocktailReady"};
    // Played by the front-end screens.
    static constexpr std::array<std::string_view, 11> SCREENS{
        "sound.btnClick",      "sound.btnHover",   "sound.GameWon",      "sound.GameLoose",
        "sound.ScoreApplause", "sound.ScoreLoose", "sound.styleRelax",   "sound.styleRock",
        "sound.styleCountry",  "sound.TrophyUnlock", "music.menuBG"};
    // The starts of the names the code puts together (a voice, a service's click, a track).
    static constexpr std::array<std::string_view, 2> COMPOSED{"sound.", "music.game."};
    // A client's voice: "sound.<letter>.<line>".
    static constexpr std::array<std::string_view, 2> VOICE_LETTERS{"M", "W"};
    static constexpr std::array<std::string_view, 7> VOICE_LINES{"ok1", "ok2", "ok3", "Fail1",
                                                                 "Fail2", "No", "TimeOut"};
    // The club's services a click sound is played for: "sound.<service>.click".
    static constexpr std::array<std::string_view, 9> CLICKED{"line",  "cashdesk", "rent",
                                                             "bar",   "mgolf",    "ahockey",
                                                             "darts", "cafe",     "concert"};

    // The voice names of both letters.
    static std::vector<std::string> voices() {
        std::vector<std::string> out;
        for (const auto letter : VOICE_LETTERS) {
            for (const auto line : VOICE_LINES) {
                out.push_back("sound." + std::string(letter) + "." + std::string(line));
            }
        }
        return out;
    }
    // The three game tracks of every style: "music.game.<style>01".."03".
    static std::vector<std::string> gameMusic() {
        std::vector<std::string> out;
        for (const auto style : MusicStyles::NAMES) {
            for (int i = 1; i <= 3; ++i) {
                out.push_back("music.game." + std::string(style) + "0" + std::to_string(i));
            }
        }
        return out;
    }
    // Every full name: the lists, the voices, the service clicks and the game music.
    static std::vector<std::string> all() {
        std::vector<std::string> out;
        for (const auto& list : {std::vector<std::string_view>(LEVEL.begin(), LEVEL.end()),
                                 std::vector<std::string_view>(BAR.begin(), BAR.end()),
                                 std::vector<std::string_view>(SCREENS.begin(), SCREENS.end())}) {
            for (const auto name : list) out.emplace_back(name);
        }
        for (auto& v : voices()) out.push_back(std::move(v));
        for (const auto service : CLICKED) out.push_back("sound." + std::string(service) + ".click");
        for (auto& m : gameMusic()) out.push_back(std::move(m));
        return out;
    }
};

}  // namespace game::vn
