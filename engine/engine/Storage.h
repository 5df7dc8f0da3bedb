#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kq::engine {

// The profile storage service: text values by section and key in the open player profile.
// The desktop layer implements it (files, folder, profile names) and its initialiser installs
// the one instance; there is no Init or Reset.
//
// read/write store plain text. readBytes/writeBytes carry byte arrays (the desktop keeps them
// as hexadecimal text). The static facade gives typed access with defaults:
//   int, long   decimal text;
//   float       the shortest text that reads back as the same float ("1.0", "0.35", "1.0E7");
//   bool        "true"/"false", read as true exactly for "true" in any letter case.
// An absent value, a stored text that is not of the requested kind, and a missing service all
// give the default (the last two with a warning).
class Storage {
public:
    using Bytes = std::vector<uint8_t>;

    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    virtual ~Storage() = default;

    // Saves the open profile and empties the entries (the profile name stays).
    virtual void close() = 0;
    // Removes the entry.
    virtual void deleteValue(const std::string& section, const std::string& key) = 0;
    // The open profile's name, or nothing.
    virtual std::optional<std::string> getProfile() = 0;
    virtual std::vector<std::string> getProfiles() = 0;
    virtual void load() = 0;
    // The stored text, or nothing.
    virtual std::optional<std::string> read(const std::string& section, const std::string& key) = 0;
    virtual std::optional<Bytes> readBytes(const std::string& section, const std::string& key) = 0;
    virtual bool removeProfile(const std::string& name) = 0;
    virtual void save() = 0;
    virtual bool setProfile(const std::string& name) = 0;
    // Stores the text; nothing removes the entry.
    virtual void write(const std::string& section, const std::string& key,
                       const std::optional<std::string>& text) = 0;
    virtual void writeBytes(const std::string& section, const std::string& key,
                            const std::optional<Bytes>& bytes) = 0;

    // The installed storage, or null.
    static std::shared_ptr<Storage> getInstance();
    // True once a storage is installed.
    static bool initialized();

    // Text: the stored text or nothing / the default.
    static std::optional<std::string> get(const std::string& section, const std::string& key);
    static std::string get(const std::string& section, const std::string& key,
                           const std::string& def);
    static std::string get(const std::string& section, const std::string& key, const char* def);
    static int32_t get(const std::string& section, const std::string& key, int32_t def);
    // The same, a value outside lowest..highest logged and the default used.
    static int32_t get(const std::string& section, const std::string& key, int32_t def, int32_t lowest,
                       int32_t highest);
    static int64_t get(const std::string& section, const std::string& key, int64_t def);
    static float get(const std::string& section, const std::string& key, float def);
    // The same, NaN, an infinity or a value outside lowest..highest logged and the default used.
    static float get(const std::string& section, const std::string& key, float def, float lowest, float highest);
    static bool get(const std::string& section, const std::string& key, bool def);
    // Other default types (double, unsigned, ...) would pick a surprising overload.
    template <class T>
    static T get(const std::string& section, const std::string& key, T def) = delete;

    static void set(const std::string& section, const std::string& key, const std::string& value);
    static void set(const std::string& section, const std::string& key, const char* value);
    static void set(const std::string& section, const std::string& key, int32_t value);
    static void set(const std::string& section, const std::string& key, int64_t value);
    static void set(const std::string& section, const std::string& key, float value);
    static void set(const std::string& section, const std::string& key, bool value);
    template <class T>
    static void set(const std::string& section, const std::string& key, T value) = delete;

    static std::optional<Bytes> getBytes(const std::string& section, const std::string& key);
    static void setBytes(const std::string& section, const std::string& key,
                         const std::optional<Bytes>& bytes);
    static void remove(const std::string& section, const std::string& key);

protected:
    Storage() = default;

    // The desktop storage's initialiser installs its instance through these (and a host that
    // tears the engine down, or a test, removes it).
    static void install(std::shared_ptr<Storage> storage);
    static void uninstall();
};

}  // namespace kq::engine
