#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/locale/ILocaleContainer.h"
#include "engine/locale/LocaleString.h"

namespace kq::locale {

// A named string file of a language, as a locale file's `file` element declares it.
class LocaleFile : public core::Object, public ILocaleContainer {
public:
    LocaleFile(std::string name, std::string file);

    const std::string& getName() const { return name_; }
    // The file's path.
    const std::string& getPath() const { return file_; }
    bool isLoaded() const;

    void clear();
    bool contains(const std::string& name) const;
    // The string of that name; a miss logs
    // "(" + file name + ":" + path + ") value for name '" + name + "' not found : " + identity.
    LocaleStringPtr get(const std::string& name) override;
    // Strings of a file are read with its language; there is nothing to read on its own.
    void load() {}
    // Stores a new string; one already present is replaced with the duplicate warning.
    void set(const std::string& name, const std::string& value,
             const std::optional<std::string>& font) override;

private:
    const std::string name_;
    const std::string file_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, LocaleStringPtr> map_;
    bool loaded_ = false;
};

using LocaleFilePtr = std::shared_ptr<LocaleFile>;

}  // namespace kq::locale
