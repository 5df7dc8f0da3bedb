/*
 * Merges the packaged file, the command line and the user's file into the one record the program
 * reads. The calls belong in the order parseArguments, readPackaged, readUser: arguments are only
 * stored until readPackaged lays them over the packaged values, and readUser looks at the merged
 * lower layers to tell which keys are known. Each layer passes through takeChecked on its way in.
 * Accepted user values also stay in a record of their own, which remember() adds to and saveUser()
 * writes out, so the merge does not copy lower layers into the user's file.
 */
#include "desktop/app/SettingsLayers.h"

#include "desktop/app/SettingCheck.h"
#include "desktop/engine/Properties.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/util/Ascii.h"

namespace kq::desktop::app {

using kq::core::Log;

void SettingsLayers::parseArguments(const std::vector<std::string>& arguments,
                                    const kq::core::Object* source) {
    for (const auto& arg : arguments) {
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            Log::warning(source, "argument ignored (no key=value): " + arg);
            continue;
        }
        // "title=a=b" gives the key "title" and the value "a=b". Values are not checked until
        // readPackaged merges them.
        command_.set(arg.substr(0, eq), arg.substr(eq + 1));
    }
}

namespace {

constexpr std::string_view LOG_SOURCE = "Settings";

// A value as a log line can show it: control bytes and non-ASCII escaped, long ones cut.
std::string shown(const std::string& value) {
    constexpr std::size_t MAX_SHOWN = 60;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    // The limit counts bytes of the value, not of the output: 60 escaped bytes make 240
    // characters, plus the dots.
    for (std::size_t i = 0; i < value.size() && i < MAX_SHOWN; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            // The high half of the byte comes first, so a newline (0x0A) is shown as \x0a and
            // cannot break the log line in two.
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (value.size() > MAX_SHOWN) {
        out += "...";
    }
    return out;
}

}  // namespace

void SettingsLayers::takeChecked(const Settings& layer, const std::string& layerName, Settings& into,
                                 bool userFile) {
    for (const auto& [key, value] : layer.values()) {
        std::optional<std::string> why;
        if (userFile && SettingCheck::hostOnly(key)) {
            why = "not taken from the user file";
        } else {
            why = SettingCheck::problem(key, value);
        }
        if (!why) {
            into.set(key, value);
            continue;
        }
        // For a user value that fails its range check, this finds the packaged or command-line
        // value still in force, since cfg_ already holds those layers.
        auto used = cfg_.getValue(key);
        if (used && (SettingCheck::problem(key, *used) || (userFile && SettingCheck::hostOnly(key)))) {
            used.reset();
        }
        if (!used) {
            // The default is only named in the log line and not stored, so readers of the merged
            // record bring their own, as gameArea does.
            used = SettingCheck::builtIn(key);
        }
        // One plain error line each: a stack trace says nothing about a settings file.
        Log::out(LOG_SOURCE, Log::ERROR, layerName + ": " + shown(key) + "=" + shown(value) + " dropped (" + *why +
                   "), " + (used ? *used : std::string("none")) + " used");
    }
}

void SettingsLayers::readPackaged(const std::function<void(Settings&)>& read) {
    Settings packaged;
    if (read) {
        read(packaged);
    }
    // The packaged values go in first, so a bad argument is logged with the packaged value it
    // failed to replace.
    takeChecked(packaged, "packaged config.ini", cfg_, false);
    takeChecked(command_, "command line", cfg_, false);
    // A snapshot from before the user's file is merged; gameArea falls back to it when the merged
    // size does not fit the display.
    lower_ = cfg_;
}

void SettingsLayers::readUser() {
    desktop::engine::Properties file;
    desktop::engine::Storage::load("config.ini", file);
    Settings read;
    // Host-only keys count as known so that takeChecked reports each one by name instead of
    // letting them use up the limits for other keys. `profile` is named outright because no rule
    // covers it.
    const auto known = [this](const std::string& key) {
        return key == "profile" || cfg_.getValue(key) || SettingCheck::builtIn(key) || SettingCheck::hostOnly(key);
    };
    std::size_t otherKeys = 0;
    std::size_t otherBytes = 0;
    std::size_t dropped = 0;
    for (const auto& [key, value] : file) {
        if (known(key)) {
            read.set(key, value);
        } else if (otherKeys < MAX_OTHER_KEYS && otherBytes + key.size() + value.size() <= MAX_OTHER_BYTES) {
            read.set(key, value);
            ++otherKeys;
            otherBytes += key.size() + value.size();
        } else {
            // One entry that does not fit does not end the walk: with 65000 of the 65536 bytes
            // used, a 600-byte entry is dropped and a later 100-byte one is still taken.
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::out(LOG_SOURCE, Log::WARN, "config.ini in the user folder: " + std::to_string(dropped) +
                                               " keys the program does not read dropped (more than " +
                                               std::to_string(MAX_OTHER_KEYS) + " or " +
                                               std::to_string(MAX_OTHER_BYTES) + " bytes), not written back");
    }
    // Goes into user_ first, so cfg_ still shows the lower layers while bad values are logged.
    takeChecked(read, "config.ini in the user folder", user_, true);
    cfg_.putAll(user_);
}

std::pair<int32_t, int32_t> SettingsLayers::gameArea(int32_t displayW, int32_t displayH) const {
    // These defaults repeat the built-in texts of the rules for w and h, and so does the last
    // resort below; they must change together.
    auto area = [](const Settings& s) {
        return std::pair{s.get("w", int32_t{800}), s.get("h", int32_t{600})};
    };
    const auto wanted = area(cfg_);
    if (SettingCheck::fitsDisplay(wanted.first, wanted.second, displayW, displayH)) {
        return wanted;
    }
    auto used = area(lower_);
    // The lower layers can fail as well: a packaged width of 4000 is too much for a 640 x 480
    // display, whose limit is 2560 x 1920.
    if (!SettingCheck::fitsDisplay(used.first, used.second, displayW, displayH)) {
        used = {800, 600};
    }
    Log::out(LOG_SOURCE, Log::ERROR, "game area " + std::to_string(wanted.first) + "x" + std::to_string(wanted.second) +
               " cannot be shown on a " + std::to_string(displayW) + "x" + std::to_string(displayH) +
               " display, " + std::to_string(used.first) + "x" + std::to_string(used.second) + " used");
    return used;
}

std::string SettingsLayers::logLevels(bool debug) const {
    std::string letters = util::Ascii::toUpper(cfg_.get("log.level", "NWE"));
    if (debug) {
        letters += "D";
    }
    return letters;
}

// The value is not checked here; once saved, it meets its check when a later start reads the file.
void SettingsLayers::remember(const std::string& key, const std::string& value) { user_.set(key, value); }

void SettingsLayers::saveUser() const {
    // The storage's save logs "PROFILE : save: " + the file.
    desktop::engine::Properties props;
    for (const auto& [key, value] : user_.values()) {
        props.set(key, value);
    }
    desktop::engine::Storage::save("config.ini", props);
}

}  // namespace kq::desktop::app
