#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine/Storage.h"

namespace kq::test {

// An in-memory profile storage: entries "section.key" -> text, one table per profile. Text is
// stored plain; byte arrays as two lower-case hexadecimal digits per byte, as the desktop does.
// Entries written while no profile is open stay in the table and go with the next profile.
class MemoryStorage : public engine::Storage {
public:
    using Table = std::map<std::string, std::string>;

    // A new storage installed as the engine's storage.
    static std::shared_ptr<MemoryStorage> install();
    // Removes whatever storage is installed.
    static void uninstall();

    // The open table (a copy), and a profile's saved table.
    Table entries() const;
    Table saved(const std::string& profile) const;
    // Puts one raw entry into the open table.
    void put(const std::string& section, const std::string& key, const std::string& text);

    void close() override;
    void deleteValue(const std::string& section, const std::string& key) override;
    std::optional<std::string> getProfile() override;
    std::vector<std::string> getProfiles() override;
    void load() override;
    std::optional<std::string> read(const std::string& section, const std::string& key) override;
    std::optional<Bytes> readBytes(const std::string& section, const std::string& key) override;
    bool removeProfile(const std::string& name) override;
    void save() override;
    bool setProfile(const std::string& name) override;
    void write(const std::string& section, const std::string& key,
               const std::optional<std::string>& text) override;
    void writeBytes(const std::string& section, const std::string& key,
                    const std::optional<Bytes>& bytes) override;

private:
    static std::string keyOf(const std::string& section, const std::string& key) {
        return section + "." + key;
    }
    void saveLocked();

    mutable std::mutex mutex_;
    Table table_;
    std::optional<std::string> profile_;
    std::map<std::string, Table> profiles_;
};

}  // namespace kq::test
