/*
 * Keeps profiles as tables in memory, with one open table that reads and writes work on. Changes
 * reach a profile's saved table only through save, close or a switch of profile, so entries() and
 * saved() can differ in between. Public methods take the mutex themselves, directly or through the
 * method they call.
 */
#include "headless/MemoryStorage.h"

namespace kq::test {

namespace {

std::string toHex(const engine::Storage::Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
        // The high half comes first: 0x2F becomes "2f".
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any other character counts as zero, so malformed text still decodes.
    return 0;
}

engine::Storage::Bytes fromHex(const std::string& text) {
    engine::Storage::Bytes bytes;
    // An odd last digit is dropped: "abc" gives the single byte 0xAB.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])));
    }
    return bytes;
}

}  // namespace

std::shared_ptr<MemoryStorage> MemoryStorage::install() {
    auto storage = std::make_shared<MemoryStorage>();
    engine::Storage::install(storage);
    return storage;
}

void MemoryStorage::uninstall() { engine::Storage::uninstall(); }

MemoryStorage::Table MemoryStorage::entries() const {
    std::lock_guard lock(mutex_);
    return table_;
}

MemoryStorage::Table MemoryStorage::saved(const std::string& profile) const {
    std::lock_guard lock(mutex_);
    const auto it = profiles_.find(profile);
    return it == profiles_.end() ? Table{} : it->second;
}

void MemoryStorage::put(const std::string& section, const std::string& key,
                        const std::string& text) {
    std::lock_guard lock(mutex_);
    table_[keyOf(section, key)] = text;
}

// The caller must hold mutex_, which is not recursive and so cannot be taken again here. Without
// an open profile nothing is saved.
void MemoryStorage::saveLocked() {
    if (profile_) {
        profiles_[*profile_] = table_;
    }
}

void MemoryStorage::close() {
    std::lock_guard lock(mutex_);
    // With no profile open the entries have nowhere to go, so they stay in the table.
    if (profile_) {
        saveLocked();
        table_.clear();
    }
}

void MemoryStorage::deleteValue(const std::string& section, const std::string& key) {
    std::lock_guard lock(mutex_);
    table_.erase(keyOf(section, key));
}

std::optional<std::string> MemoryStorage::getProfile() {
    std::lock_guard lock(mutex_);
    return profile_;
}

std::vector<std::string> MemoryStorage::getProfiles() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, table] : profiles_) {
        names.push_back(name);
    }
    return names;
}

void MemoryStorage::load() {
    // getProfile releases the lock before setProfile takes it; holding it across both would
    // deadlock.
    std::optional<std::string> profile = getProfile();
    if (profile) {
        setProfile(*profile);
    }
}

std::optional<std::string> MemoryStorage::read(const std::string& section,
                                               const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = table_.find(keyOf(section, key));
    return it == table_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<engine::Storage::Bytes> MemoryStorage::readBytes(const std::string& section,
                                                               const std::string& key) {
    const auto text = read(section, key);
    return text ? std::optional<Bytes>(fromHex(*text)) : std::nullopt;
}

bool MemoryStorage::removeProfile(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (profile_ && *profile_ == name) {
        // The open table goes too, otherwise the next setProfile would save it and bring the
        // profile back.
        table_.clear();
        profile_.reset();
    }
    return profiles_.erase(name) > 0;
}

void MemoryStorage::save() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

bool MemoryStorage::setProfile(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The profile being left is saved before its table is cleared, so a switch loses no entries.
    if (profile_) {
        saveLocked();
        table_.clear();
    }
    profile_ = name;
    auto& stored = profiles_[name];
    // Stored values win over entries written while no profile was open, and the others are kept:
    // a.x=1 and a.y=2 in the table with a stored a.x=5 give a.x=5 and a.y=2.
    for (const auto& [key, value] : stored) {
        table_[key] = value;
    }
    // The merged table is saved at once, so a new profile is listed by getProfiles without a call
    // to save.
    stored = table_;
    return true;
}

void MemoryStorage::write(const std::string& section, const std::string& key,
                          const std::optional<std::string>& text) {
    std::lock_guard lock(mutex_);
    if (text) {
        table_[keyOf(section, key)] = *text;
    } else {
        // No value means removal, while an empty text is stored as an entry.
        table_.erase(keyOf(section, key));
    }
}

void MemoryStorage::writeBytes(const std::string& section, const std::string& key,
                               const std::optional<Bytes>& bytes) {
    // An empty array is written as empty text and reads back as an empty array; only a missing one
    // erases the entry.
    write(section, key, bytes ? std::optional<std::string>(toHex(*bytes)) : std::nullopt);
}

}  // namespace kq::test
