/*
 * Checks settings texts against one table of rules. problem() and builtIn() look the key up in
 * that table, and a key with no entry passes the check and has no default. Number texts are parsed
 * by hand, so a malformed one gives a refusal text instead of an exception. The names that the
 * user file may not set sit in a list of their own, because some of them have no rule. Nothing
 * here logs or keeps state: the caller gets an answer and decides what happens to the value.
 */
#include "desktop/app/SettingCheck.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/screen/ScreenTypes.h"
#include "engine/util/Ascii.h"

namespace kq::desktop::app {

namespace {

enum class Kind { Integer, Boolean, StartScreen, LogLevels };

struct Rule {
    std::string_view key;
    Kind kind;
    // Both bounds are inclusive and are read for Kind::Integer only; the other kinds fill them
    // with 0.
    int64_t min;
    int64_t max;
    // The default as settings text, in the form a file would give it. An empty text makes
    // builtIn() answer nothing.
    std::string_view builtIn;
};

// Keys must stay unique, since find() stops at the first match. The two render.fcut keys start
// their range at -1 because that is also their default.
constexpr std::array RULES{
    Rule{"w", Kind::Integer, SettingCheck::MIN_GAME_SIDE, SettingCheck::MAX_GAME_SIDE, "800"},
    Rule{"h", Kind::Integer, SettingCheck::MIN_GAME_SIDE, SettingCheck::MAX_GAME_SIDE, "600"},
    Rule{"frame.time", Kind::Integer, SettingCheck::MIN_FRAME_TIME, SettingCheck::MAX_FRAME_TIME, "30"},
    Rule{"render.fcut.min", Kind::Integer, -1, SettingCheck::MAX_GAME_SIDE, "-1"},
    Rule{"render.fcut.max", Kind::Integer, -1, SettingCheck::MAX_GAME_SIDE, "-1"},
    Rule{"player.ogg.priority", Kind::Integer, SettingCheck::MIN_PRIORITY, SettingCheck::MAX_PRIORITY, "5"},
    // The program starts in full screen unless told otherwise.
    Rule{"fullscreen", Kind::Boolean, 0, 0, "true"},
    Rule{"display.keepresolution", Kind::Boolean, 0, 0, "false"},
    Rule{"render.aliasing", Kind::Boolean, 0, 0, "false"},
    Rule{"render.quality", Kind::Boolean, 0, 0, "false"},
    Rule{"player.mixer.software", Kind::Boolean, 0, 0, "false"},
    Rule{"debug", Kind::Boolean, 0, 0, "false"},
    Rule{"log.to.file", Kind::Boolean, 0, 0, "false"},
    Rule{"screen", Kind::StartScreen, 0, 0, ""},
    Rule{"log.level", Kind::LogLevels, 0, 0, "NWE"},
};

constexpr std::array HOST_ONLY{std::string_view("debug"), std::string_view("log.to.file"),
                               std::string_view("profile.dir"), std::string_view("title")};

const Rule* find(std::string_view key) {
    for (const auto& rule : RULES) {
        if (rule.key == key) {
            return &rule;
        }
    }
    return nullptr;
}

// A whole number as the settings reader takes it (decimal with an optional minus, or "0x"
// and hexadecimal digits), read without overflow.
std::optional<int64_t> wholeNumber(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    bool negative = false;
    // Only a "0x" right at the start selects hexadecimal: "-0x10" takes the minus branch instead
    // and then fails at the "x".
    if (digits.substr(0, 2) == "0x") {
        base = 16;
        digits.remove_prefix(2);
    } else if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up one place: "0x1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * base + d;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<std::string> SettingCheck::problem(std::string_view key, const std::string& value) {
    const Rule* rule = find(key);
    if (rule == nullptr) {
        return std::nullopt;
    }
    switch (rule->kind) {
        case Kind::Integer: {
            const auto number = wholeNumber(value);
            // The whole text must be a number, so "", "+5", "1.5" and "30 " with its trailing
            // blank all end here.
            if (!number) {
                return std::string("not a whole number");
            }
            // For frame.time, "0" gives "outside 1..250" while "250" still passes.
            if (*number < rule->min || *number > rule->max) {
                return "outside " + std::to_string(rule->min) + ".." + std::to_string(rule->max);
            }
            return std::nullopt;
        }
        case Kind::Boolean:
            // Every text reads as a boolean: true for "true" in any case, false otherwise.
            return std::nullopt;
        case Kind::StartScreen:
            if (value.empty() || !kq::screen::ScreenTypes::contains(value)) {
                return std::string("no such start screen");
            }
            return std::nullopt;
        case Kind::LogLevels:
            // The levels are the letters the text holds; anything else in it is ignored.
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> SettingCheck::builtIn(std::string_view key) {
    const Rule* rule = find(key);
    if (rule == nullptr || rule->builtIn.empty()) {
        return std::nullopt;
    }
    return std::string(rule->builtIn);
}

bool SettingCheck::hostOnly(std::string_view key) {
    for (const auto name : HOST_ONLY) {
        if (name == key) {
            return true;
        }
    }
    return false;
}

bool SettingCheck::fitsDisplay(int32_t w, int32_t h, int32_t displayW, int32_t displayH) {
    if (w < MIN_GAME_SIDE || h < MIN_GAME_SIDE || w > MAX_GAME_SIDE || h > MAX_GAME_SIDE) {
        return false;
    }
    if (displayW <= 0 || displayH <= 0) {
        return true;
    }
    // Widened to 64 bits before multiplying, so a large display side cannot overflow. On a 1920 x
    // 1080 display the limit is 7680 x 4320: a width of 7680 fits, 7681 does not.
    return static_cast<int64_t>(w) <= static_cast<int64_t>(displayW) * MAX_SCALE_DOWN &&
           static_cast<int64_t>(h) <= static_cast<int64_t>(displayH) * MAX_SCALE_DOWN;
}

}  // namespace kq::desktop::app
