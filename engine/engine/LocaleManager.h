#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/locale/ILocaleContainer.h"
#include "engine/locale/Locale.h"
#include "engine/locale/LocaleFile.h"

namespace kq::engine {

// The language registry (process-wide): the languages read from the locale files, in the
// order their `locale` elements were first met, the current one, and the player's choice
// kept in the profile as "Locale"/"id". Locale files are LOCALE_FOLDER + "/" + id + ".xml",
// read through the registry's own scope (see kq::locale::LocaleParser for the format).
//
// Once Init has run, resource scopes look in the current language's folder first.
// Switching language empties the font cache, so fonts load again from the new folder.
// A switch between languages whose string names differ is refused (and logged).
// Nothing here fails to the caller: a missing or unreadable file is logged and skipped.
class LocaleManager {
public:
    using LocalePtr = std::shared_ptr<kq::locale::Locale>;
    using LocaleFilePtr = std::shared_ptr<kq::locale::LocaleFile>;
    // Reads one environment variable (nothing when unset).
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr const char* LOCALE_FOLDER = "locale";

    LocaleManager() = delete;

    // Sets the registry scope (null: an empty one).
    static void Init(DataResPtr scope);
    // Start-up: reads the locale files for the space-separated ids; nothing or "auto" (any
    // case) asks the system (see systemLocales). " en" is added when the list holds no "en";
    // a language saved in the profile is tried first and, once loaded, made current.
    // Answers the id whose file was read, or nothing.
    static std::optional<std::string> Init(const std::optional<std::string>& ids);

    // Tries LOCALE_FOLDER/id.xml for each id in order; the first file read without failure
    // ends the search and its id is the answer. Nothing (with a warning) when none reads.
    static std::optional<std::string> load(const std::string& ids);
    static std::optional<std::string> load(const std::string& ids, const std::string& folder,
                                           const std::shared_ptr<kq::locale::ILocaleContainer>& file);

    // The current language; the first loaded one is made current on first use. Null when
    // nothing is loaded.
    static LocalePtr locale();
    static LocalePtr getLocale();

    // Makes the language current (save: also into the profile). Nothing for null or the
    // current one, or when its string names differ from the current one's.
    static void setLocale(const LocalePtr& language, bool save);
    // The language at that index; an index out of range is logged and changes nothing.
    static void setLocale(int32_t index, bool save);
    // The first language whose id or display name equals `id` ignoring case; else nothing.
    static void setLocale(const std::string& id, bool save);
    // The first id of the space-separated list that names a loaded language, not saved.
    static void setLocaleSQ(const std::string& ids);
    // The language after the current one (wrapping; the first when none is current), saved.
    static void switchNext();

    // A loaded language whose id or display name equals `id` ignoring case.
    static bool exists(const std::string& id);
    static LocalePtr get(const std::string& id);
    static void add(const LocalePtr& language);
    static std::vector<LocalePtr> getList();
    // Null when out of range.
    static LocalePtr getLocale(int32_t index);
    static int32_t size();

    // True when a storage is installed and the profile holds "Locale"/"id".
    static bool isSelected();
    // The id list Init last tried (after its additions), or nothing before Init.
    static std::optional<std::string> getXmlLocales();
    // name + ".xml" through the registry scope (a miss is logged by the scope).
    static ResourcePtr getFile(const std::string& name);
    // The registry scope's lookup without any warning: each folder, then the name itself.
    static ResourcePtr findResource(const std::string& name);
    static DataResPtr getDataRes();

    // Logs "add file " + name + " " + path and records the string file.
    static void addFile(const std::string& name, const std::string& path);
    static std::vector<LocaleFilePtr> getFiles();
    // The registry scope's addPath and reset.
    static void addPath(const std::string& folder);
    static void clearPath();

    // Clears every language's strings, forgets the languages; none is current.
    static void Clear();
    // Clear(), and forgets the string files, the scope's folders, the tried ids, the
    // environment reader and the scopes' language-folder hook (host teardown, tests).
    static void Reset();

    // The system's language as an id list: language code, country code and the two joined
    // ("de DE de_DE" for "de_DE.UTF-8@euro"), from the first non-empty of LC_ALL,
    // LC_MESSAGES and LANG; "C", "POSIX" or nothing at all give "en". Codes fold ASCII only.
    static std::string systemLocales();
    // Replaces how environment variables are read (null: the process environment).
    static void setEnvironment(Environment environment);
};

}  // namespace kq::engine
