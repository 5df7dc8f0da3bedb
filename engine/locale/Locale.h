#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/locale/LocaleFile.h"
#include "engine/locale/LocaleString.h"

namespace kq::locale {

// One language: its id, display name, default fonts, resource folder and its strings by name
// (names match exactly). Single operations are locked: resource lookups on the loader thread
// ask for the current language's folder while the main thread reads strings.
class Locale : public core::Object {
public:
    // The string name under which every language keeps its own display name.
    static constexpr const char* LocaleNameAlias = "locale.name";

    // Stores the display name as the string "locale.name" with the language's fonts.
    Locale(std::string id, std::optional<std::string> name, std::optional<std::string> font,
           std::optional<std::string> path);
    ~Locale() override = default;

    const std::string& getId() const { return id_; }
    // The display name, or nothing.
    const std::optional<std::string>& getName() const { return name_; }
    // The default font names (space-separated), or nothing.
    const std::optional<std::string>& getFontText() const { return font_; }
    // The language's resource folder, or nothing.
    const std::optional<std::string>& getPath() const { return path_; }

    virtual void addFile(const LocaleFilePtr& file);
    // Removes all strings.
    virtual void clear();
    // Every string as a note line "name;value", in name order, for translators.
    virtual void dumpCVSdata() const;
    // The string of that name; a miss logs
    // "value for name '" + name + "' not found : " + toString() and answers null.
    virtual LocaleStringPtr get(const std::string& name) const;
    // The file of that name, or null.
    virtual LocaleFilePtr getFile(const std::string& name) const;
    // The path of the file of that name, or nothing.
    virtual std::optional<std::string> getFileName(const std::string& name) const;
    // The display-name string ("locale.name"), or null; never logs.
    virtual LocaleStringPtr getNameString() const;
    // Stores a string read from a locale file: a string without a name is refused with the
    // error "invalid value : name is null"; one without fonts takes the language's; a name
    // already present is replaced with the warning
    // "duplicate entry '" + name + "' override '" + old value + "'".
    virtual void set(const LocaleStringPtr& string);
    // The same, with the duplicate warning written through `duplicates` (a reading's cause of
    // them, so a file of 100,000 duplicates writes one line and its count).
    void set(const LocaleStringPtr& string, core::Log::Cause& duplicates);
    // Stores a new string as it is (no checks, no warning).
    virtual void set(const std::string& name, const std::string& value,
                     const std::optional<std::string>& font);

    // Whether a string of that name exists (never logs).
    bool contains(const std::string& name) const;
    // The string names, sorted.
    std::vector<std::string> names() const;
    int32_t size() const;

    // "Locale(" + id + ") size:" + number of strings.
    std::string toString() const override;

private:
    const std::string id_;
    const std::optional<std::string> name_;
    const std::optional<std::string> font_;
    const std::optional<std::string> path_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, LocaleStringPtr> map_;
    std::unordered_map<std::string, LocaleFilePtr> files_;
};

using LocalePtr = std::shared_ptr<Locale>;

}  // namespace kq::locale
