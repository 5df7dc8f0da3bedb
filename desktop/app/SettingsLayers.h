#pragma once

#include <functional>
#include <string>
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
    // The packaged layer (read by `read`, when given), then the command line over it. `debug`
    // and `log.to.file` are read between this and the user layer, so the user file cannot
    // turn them on.
    void readPackaged(const std::function<void(Settings&)>& read);
    // The user's "config.ini" from the user folder over both.
    void readUser();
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
    Settings cfg_;
    Settings user_;
    Settings command_;
};

}  // namespace kq::desktop::app
