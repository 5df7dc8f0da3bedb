/*
 * Keeps the strings of one declared string file in a map by name, with each access to the map made
 * under mutex_. Both warnings are written after the lock is released, so the log, and the
 * toString() that a miss adds to its text, do not run while the map is held.
 */
#include "engine/locale/LocaleFile.h"

#include "engine/core/Log.h"

namespace kq::locale {

LocaleFile::LocaleFile(std::string name, std::string file)
    : name_(std::move(name)), file_(std::move(file)) {}

bool LocaleFile::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void LocaleFile::clear() {
    std::lock_guard lock(mutex_);
    map_.clear();
}

bool LocaleFile::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return map_.count(name) != 0;
}

LocaleStringPtr LocaleFile::get(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        const auto it = map_.find(name);
        if (it != map_.end()) {
            return it->second;
        }
    }
    core::Log::warning(this, "(" + name_ + ":" + file_ + ") value for name '" + name +
                                 "' not found : " + toString());
    return nullptr;
}

void LocaleFile::set(const std::string& name, const std::string& value,
                     const std::optional<std::string>& font) {
    auto string = std::make_shared<LocaleString>(name, value, font);
    LocaleStringPtr old;
    {
        std::lock_guard lock(mutex_);
        auto& slot = map_[name];
        // A name seen for the first time gets an empty slot above, so old stays null and no
        // warning follows; a replaced string lives on in old until its value is logged.
        old = std::move(slot);
        slot = std::move(string);
    }
    if (old) {
        core::Log::warning(this, "duplicate entry '" + name + "' override '" + old->getValue() + "'");
    }
}

}  // namespace kq::locale
