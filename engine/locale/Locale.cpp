/*
 * Keeps one locale's strings and its files in two tables by name, both guarded by mutex_. Lookups
 * hand out shared pointers, so an entry stays alive for its caller after it is replaced or
 * cleared. Messages are logged after the lock is released. The locale's own name is an ordinary
 * entry under LocaleNameAlias, stored by the constructor and read by getNameString.
 */
#include "engine/locale/Locale.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/LogCause.h"

namespace kq::locale {

Locale::Locale(std::string id, std::optional<std::string> name, std::optional<std::string> font,
               std::optional<std::string> path)
    : id_(std::move(id)), name_(std::move(name)), font_(std::move(font)), path_(std::move(path)) {
    // Not virtual here: the constructor stores straight into this type's table.
    Locale::set(LocaleNameAlias, name_.value_or(""), font_);
}

void Locale::addFile(const LocaleFilePtr& file) {
    if (!file) {
        return;
    }
    std::lock_guard lock(mutex_);
    files_[file->getName()] = file;
}

// Removes the locale's name entry as well, so getNameString answers null until it is set again.
// The files stay.
void Locale::clear() {
    std::lock_guard lock(mutex_);
    map_.clear();
}

void Locale::dumpCVSdata() const {
    // The rows are copied under the lock, then sorted and logged without it, one line per entry:
    // name "ok" with value "Yes" gives "ok;Yes".
    std::vector<std::pair<std::string, std::string>> rows;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, string] : map_) {
            rows.emplace_back(name, string->getValue());
        }
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& [name, value] : rows) {
        core::Log::note(name + ";" + value);
    }
}

LocaleStringPtr Locale::get(const std::string& name) const {
    {
        std::lock_guard lock(mutex_);
        const auto it = map_.find(name);
        if (it != map_.end()) {
            return it->second;
        }
    }
    // Outside the locked block because toString() takes the lock again through size(). Use
    // contains() to test for a name without this warning.
    core::Log::warning(this, "value for name '" + name + "' not found : " + toString());
    return nullptr;
}

LocaleFilePtr Locale::getFile(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(name);
    return it == files_.end() ? nullptr : it->second;
}

std::optional<std::string> Locale::getFileName(const std::string& name) const {
    // The shared pointer keeps the file alive here even if addFile replaces it meanwhile.
    const auto file = getFile(name);
    return file ? std::optional<std::string>(file->getPath()) : std::nullopt;
}

LocaleStringPtr Locale::getNameString() const {
    std::lock_guard lock(mutex_);
    const auto it = map_.find(LocaleNameAlias);
    return it == map_.end() ? nullptr : it->second;
}

void Locale::set(const LocaleStringPtr& string) {
    // A cause of this one call: its duplicate, if any, is written.
    core::Log::Cause one("duplicate entries");
    set(string, one);
}

void Locale::set(const LocaleStringPtr& string, core::Log::Cause& duplicates) {
    if (!string || !string->getName()) {
        core::Log::error(this, "invalid value : name is null");
        return;
    }
    // The locale's font is written into the caller's own object, and only when that has no fonts
    // yet.
    if (!string->getFonts()) {
        string->setFonts(font_);
    }
    const std::string name = *string->getName();
    LocaleStringPtr old;
    {
        std::lock_guard lock(mutex_);
        auto& slot = map_[name];
        // The old entry is moved out under the lock so that it can be reported afterwards; it is
        // null for a new name. The later string wins.
        old = std::move(slot);
        slot = string;
    }
    if (old) {
        duplicates.warning(this, "duplicate entry '" + name + "' override '" + old->getValue() + "'");
    }
}

// Unlike the overloads that take a string object, this one replaces an entry without a warning and
// does not fill in the locale's font when none is given.
void Locale::set(const std::string& name, const std::string& value,
                 const std::optional<std::string>& font) {
    auto string = std::make_shared<LocaleString>(name, value, font);
    std::lock_guard lock(mutex_);
    map_[name] = std::move(string);
}

bool Locale::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return map_.count(name) != 0;
}

std::vector<std::string> Locale::names() const {
    std::vector<std::string> out;
    {
        std::lock_guard lock(mutex_);
        out.reserve(map_.size());
        for (const auto& entry : map_) {
            out.push_back(entry.first);
        }
    }
    // Sorted so that the order does not depend on how the table stores its entries.
    std::sort(out.begin(), out.end());
    return out;
}

int32_t Locale::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(map_.size());
}

std::string Locale::toString() const { return "Locale(" + id_ + ") size:" + std::to_string(size()); }

}  // namespace kq::locale
