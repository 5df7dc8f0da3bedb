#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/xml/Attributes.h"

namespace kq::core {
class Object;
}

namespace kq::desktop::app {

// The host's three settings layers, later ones winning: the packaged "config.ini", the
// command line, and the user's "config.ini" in the user folder. The merged record is what
// the program reads; the user record is what shutdown writes back.
class SettingsLayers {
public:
    using Settings = xml::Attributes;

    // Each "key=value" argument (split at the first "=") into the command-line record; an
    // argument without "=" is logged (as from `source`) and ignored.
    void parseArguments(const std::vector<std::string>& arguments, const kq::core::Object* source);
    // The packaged layer (read by `read`, when given), then the command line over it. Every
    // value the host checks (SettingCheck) is checked here; a bad one is dropped with an error
    // line naming the layer, the key, the value and what is used instead.
    void readPackaged(const std::function<void(Settings&)>& read);
    // The user's "config.ini" from the user folder over both, checked the same way. A dropped
    // value is not kept for the user record either, so it is not written back; `debug`,
    // `log.to.file`, `profile.dir` and `title` are never taken from this file. Keys the host
    // knows (a checked one, one of the lower layers, `profile`) are all taken; of the others
    // at most MAX_OTHER_KEYS and MAX_OTHER_BYTES (key and value bytes), the rest dropped with
    // one warning, so the shutdown's write never carries a stuffed file on.
    void readUser();
    static constexpr std::size_t MAX_OTHER_KEYS = 1000;
    static constexpr std::size_t MAX_OTHER_BYTES = 64 * 1024;
    // The game area the merged settings give when it can be shown on a display whose largest
    // mode is displayW x displayH (zero: unknown); else, with an error line, the area of the
    // packaged and command-line layers, else the built-in 800 x 600.
    std::pair<int32_t, int32_t> gameArea(int32_t displayW, int32_t displayH) const;
    // The enabled log levels: `log.level` (ASCII letters folded to upper case), with D added
    // in debug mode.
    std::string logLevels(bool debug) const;
    // Remembers a value for the user file (the merged record is left alone).
    void remember(const std::string& key, const std::string& value);
    // Writes the user record to "config.ini" in the user folder.
    void saveUser() const;

    const Settings& merged() const { return cfg_; }
    const Settings& user() const { return user_; }
    const Settings& command() const { return command_; }

private:
    // Moves the values of `layer` that pass their check into `into`, logging each one that
    // does not (`fallback` gives what is used instead).
    void takeChecked(const Settings& layer, const std::string& layerName, Settings& into,
                     bool userFile);

    Settings cfg_;
    Settings lower_;
    Settings user_;
    Settings command_;
};

}  // namespace kq::desktop::app
