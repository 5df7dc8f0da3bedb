#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::desktop::app {

// What a settings value must be for the program to start with it: the keys the host reads
// with a type and a range. A value that fails is dropped by whoever read it, so a typo in a
// settings file costs that one value and never the start. Only what cannot be read at all
// fails: a number that is no number or out of its range, an unknown start screen. Every
// text is a boolean (true for "true" in any case, else false) and a log level list (the
// letters it holds).
class SettingCheck {
public:
    // The game area: SDL refuses windows past this side, and a surface that size is already
    // 1 GB of pixels.
    static constexpr int32_t MIN_GAME_SIDE = 64;
    static constexpr int32_t MAX_GAME_SIDE = 16384;
    // A window shows the game area scaled down at most this much on the largest display.
    static constexpr int32_t MAX_SCALE_DOWN = 4;
    // Milliseconds per frame: 1000 frames a second down to 4.
    static constexpr int64_t MIN_FRAME_TIME = 1;
    static constexpr int64_t MAX_FRAME_TIME = 250;
    // Priority of the music decoding thread (the platform's nice range).
    static constexpr int64_t MIN_PRIORITY = 1;
    static constexpr int64_t MAX_PRIORITY = 10;

    // Why `value` is not acceptable for `key`, or nothing when it is (keys the host does not
    // check are always acceptable).
    static std::optional<std::string> problem(std::string_view key, const std::string& value);
    // The host's own default for a checked key (what it uses when no layer gives one).
    static std::optional<std::string> builtIn(std::string_view key);
    // Keys that only the packaged file and the command line may set: the user file turning
    // on debug mode or moving the user folder would change where and how everything else is
    // read and written.
    static bool hostOnly(std::string_view key);
    // Whether a game area of w x h can be shown on a display whose largest mode is
    // displayW x displayH (zero sides: the display is unknown, only the fixed range holds).
    static bool fitsDisplay(int32_t w, int32_t h, int32_t displayW, int32_t displayH);
};

}  // namespace kq::desktop::app
