#include "desktop/app/SettingsLayers.h"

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
        command_.set(arg.substr(0, eq), arg.substr(eq + 1));
    }
}

void SettingsLayers::readPackaged(const std::function<void(Settings&)>& read) {
    if (read) {
        read(cfg_);
    }
    cfg_.putAll(command_);
}

void SettingsLayers::readUser() {
    desktop::engine::Properties file;
    desktop::engine::Storage::load("config.ini", file);
    for (const auto& [key, value] : file) {
        user_.set(key, value);
    }
    cfg_.putAll(user_);
}

std::string SettingsLayers::logLevels(bool debug) const {
    std::string letters = util::Ascii::toUpper(cfg_.get("log.level", "NWE"));
    if (debug) {
        letters += "D";
    }
    return letters;
}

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
