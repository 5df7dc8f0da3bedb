/*
 * Loads languages from XML files, keeps track of the current one and switches between them. Init()
 * builds an id list from its argument, the environment and the saved choice, and load() tries the
 * files in that order until one reads. The various ways to switch all end in the setLocale() that
 * takes a pointer, the one place that makes a language current; it checks the string names, saves
 * on request and empties the font cache. The mutex is held just long enough to copy or replace a
 * field, since these functions call each other and it cannot be locked twice by one thread.
 */
#include "engine/engine/LocaleManager.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/LogCause.h"
#include "engine/engine/Application.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/Storage.h"
#include "engine/locale/LocaleParser.h"
#include "engine/util/Ascii.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Vector.h"

namespace kq::engine {

using kq::locale::Locale;
using kq::locale::LocaleFile;
using util::Ascii;
using LocalePtr = LocaleManager::LocalePtr;

namespace {

constexpr const char* kLocaleSection = "Locale";
constexpr const char* kKey = "id";
constexpr const char* kLocaleSource = "LocaleManager";

// The registry's process-wide state. The lists lock themselves; the mutex covers the rest
// and is never held while files are read or hooks run (both may come back here).
struct LocaleRegistry {
    util::Vector<Locale> list;
    util::Vector<LocaleFile> files;
    std::mutex mutex;
    LocalePtr current;
    DataResPtr res = std::make_shared<DataRes>();
    std::optional<std::string> xmlLocales;
    LocaleManager::Environment environment;
};

LocaleRegistry& localeState() {
    static LocaleRegistry registry;
    return registry;
}

// Reads the current language without choosing one. setLocale() needs this form: locale() calls
// setLocale() when nothing is current, so using it there would recurse without end.
LocalePtr currentLocale() {
    auto& s = localeState();
    std::lock_guard lock(s.mutex);
    return s.current;
}

std::vector<std::string> idsOf(const std::string& ids) {
    return util::StringUtil::splitByChars(ids, " ");
}

// A language without a display name can match by its id alone.
bool names(const Locale& language, const std::string& id) {
    return Ascii::equalsIgnoreCase(language.getId(), id) ||
           (language.getName() && Ascii::equalsIgnoreCase(*language.getName(), id));
}

// Logs every string name of `a` that `b` lacks; true when there is none.
bool covers(const Locale& a, const Locale& b) {
    bool complete = true;
    // A language of many names the other lacks writes the first and a count.
    core::Log::Cause missing("names of " + a.toString() + " missing in " + b.toString());
    // Names that only `b` has go unnoticed here, so a full comparison takes a second call with the
    // arguments swapped.
    for (const auto& name : a.names()) {
        if (!b.contains(name)) {
            complete = false;
            const auto string = a.get(name);
            missing.note(kLocaleSource, "!k=" + name + " v=" + (string ? string->getValue() : ""));
        }
    }
    missing.report();
    if (!complete) {
        core::Log::warning(kLocaleSource, "failed compare a:" + a.toString() + " b:" + b.toString());
    }
    return complete;
}

// Without a storage the answer is the same as for a profile with no saved choice, so callers need
// no separate test.
std::optional<std::string> savedId() {
    if (!Storage::initialized()) {
        return std::nullopt;
    }
    return Storage::get(kLocaleSection, kKey);
}

void installLanguageFolder() {
    // The hook asks for the language when it is called instead of capturing one now, so it follows
    // later switches without being installed again. Through locale() it may also make the first
    // loaded language current.
    DataRes::setLanguageFolder([]() -> std::optional<std::string> {
        const auto language = LocaleManager::locale();
        return language ? language->getPath() : std::nullopt;
    });
}

std::optional<std::string> readEnvironment(const std::string& name) {
    LocaleManager::Environment environment;
    {
        auto& s = localeState();
        std::lock_guard lock(s.mutex);
        // The reader is copied out and called after the lock is released, so it may call back into
        // this class, and a setEnvironment() meanwhile cannot destroy it while it runs.
        environment = s.environment;
    }
    if (environment) {
        return environment(name);
    }
    const char* value = std::getenv(name.c_str());
    // An unset variable gives nothing and one set to an empty text gives an empty string;
    // systemLocales() skips both.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

void LocaleManager::Init(DataResPtr scope) {
    {
        auto& s = localeState();
        std::lock_guard lock(s.mutex);
        s.res = scope ? std::move(scope) : std::make_shared<DataRes>();
    }
    installLanguageFolder();
}

std::optional<std::string> LocaleManager::Init(const std::optional<std::string>& ids) {
    installLanguageFolder();
    core::Log::note("Locale : to load " + ids.value_or("null"));
    std::string list = ids.value_or("");
    if (!ids || Ascii::equalsIgnoreCase(*ids, "auto")) {
        list = systemLocales();
        core::Log::note("Locale : system locales : '" + list + "'");
    }
    if (list.find("en") == std::string::npos) {
        // Gives the search a last resort: "de DE de_DE" becomes "de DE de_DE en", while "en US
        // en_US" stays as it is.
        list += " en";
    }
    // The player's choice goes first whatever the list begins with, so that it is restored
    // also when the list starts with "en".
    const auto saved = savedId();
    if (saved && !saved->empty()) {
        const auto first = idsOf(list);
        // Avoids trying the same file twice in a row: with "fr" saved, "de en" becomes "fr de en",
        // but with "DE" saved it is left alone.
        if (first.empty() || !Ascii::equalsIgnoreCase(first.front(), *saved)) {
            list = *saved + " " + list;
        }
    }
    core::Log::note("Locale : loading " + list);
    const auto loaded = load(list);
    {
        auto& s = localeState();
        std::lock_guard lock(s.mutex);
        // Stored whether or not a file was read, so it tells what was tried, not what was loaded.
        s.xmlLocales = list;
    }
    core::Log::note("Locale : loaded " + loaded.value_or("null"));
    // A file may hold several languages, so the saved one need not be the first loaded.
    if (saved && !saved->empty()) {
        if (const auto language = get(*saved)) {
            // Not saved, because the id has just come from the profile.
            setLocale(language, false);
        }
    }
    // This is the id of the file that was read; the current language may be a different one from
    // the same file.
    return loaded;
}

std::optional<std::string> LocaleManager::load(const std::string& ids) {
    return load(ids, LOCALE_FOLDER, nullptr);
}

std::optional<std::string> LocaleManager::load(
    const std::string& ids, const std::string& folder,
    const std::shared_ptr<kq::locale::ILocaleContainer>& file) {
    // Holding the pointer keeps this scope alive through the whole search, even if Init() or
    // Reset() installs another meanwhile.
    const auto scope = getDataRes();
    for (const auto& id : idsOf(ids)) {
        if (const auto resource = scope->getResource(folder + "/" + id + ".xml")) {
            // A file that is found but does not parse counts like a missing one, and the next id
            // is tried.
            if (kq::locale::LocaleParser::load(*resource, file)) {
                return id;
            }
        }
    }
    core::Log::warning("LocaleManager : failed to load locale files '" + ids +
                       "' from folder: " + folder);
    return std::nullopt;
}

LocalePtr LocaleManager::locale() {
    if (auto current = currentLocale()) {
        return current;
    }
    const auto list = getList();
    if (list.empty()) {
        return nullptr;
    }
    // Not saved, so that a default does not look like the player's choice to isSelected().
    setLocale(list.front(), false);
    return currentLocale();
}

LocalePtr LocaleManager::getLocale() { return locale(); }

// Refusals come first, before any state changes, so a refused language leaves the current one, the
// profile and the font cache untouched. Callers get no result and have to read the current
// language to learn whether the switch took place.
void LocaleManager::setLocale(const LocalePtr& language, bool save) {
    if (!language) {
        return;
    }
    const auto old = currentLocale();
    // Compares the objects, not the ids: another Locale object with the same id still goes through
    // the full switch.
    if (old == language) {
        return;
    }
    // With no current language there is nothing to compare with, so the first one is accepted as
    // it is.
    if (old) {
        // Both directions are checked (and logged) before deciding.
        const bool forward = covers(*old, *language);
        const bool backward = covers(*language, *old);
        if (!forward || !backward) {
            return;
        }
    }
    {
        auto& s = localeState();
        std::lock_guard lock(s.mutex);
        s.current = language;
    }
    if (save && Storage::initialized()) {
        Storage::set(kLocaleSection, kKey, language->getId());
    }
    // Must follow the change of the current language: if the cache were emptied earlier, a lookup
    // in between could fill it again from the old language's folder.
    FontManager::Clear();
    Application::GC();
}

void LocaleManager::setLocale(int32_t index, bool save) {
    const auto language = getLocale(index);
    if (!language) {
        core::Log::warning(kLocaleSource, "no locale at index " + std::to_string(index) + " of " +
                                        std::to_string(size()));
        return;
    }
    setLocale(language, save);
}

void LocaleManager::setLocale(const std::string& id, bool save) {
    if (const auto language = get(id)) {
        setLocale(language, save);
    }
}

void LocaleManager::setLocaleSQ(const std::string& ids) {
    for (const auto& id : idsOf(ids)) {
        if (const auto language = get(id)) {
            setLocale(language, false);
            // The first id that names a loaded language ends the search, even if setLocale() then
            // refuses the switch.
            return;
        }
    }
}

void LocaleManager::switchNext() {
    const auto list = getList();
    if (list.empty()) {
        return;
    }
    const auto current = currentLocale();
    std::size_t next = 0;
    // Leaves out the last entry, so that `next` stays 0 for it: of three languages, index 0 leads
    // to 1, 1 to 2, and 2 or no match back to 0. With a single language that is already current,
    // setLocale() then does nothing.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] == current) {
            next = i + 1;
            break;
        }
    }
    setLocale(list[next], true);
}

bool LocaleManager::exists(const std::string& id) { return get(id) != nullptr; }

// Goes through a copy of the list, so languages added meanwhile do not disturb the loop. Id and
// display name are tested together for each language, so an earlier language's name wins over a
// later one's id.
LocalePtr LocaleManager::get(const std::string& id) {
    for (const auto& language : getList()) {
        if (language && names(*language, id)) {
            return language;
        }
    }
    return nullptr;
}

void LocaleManager::add(const LocalePtr& language) {
    if (language) {
        localeState().list.add(language);
    }
}

std::vector<LocalePtr> LocaleManager::getList() { return localeState().list.toVector(); }

LocalePtr LocaleManager::getLocale(int32_t index) {
    const auto list = getList();
    // The check and the access below use the same copy, so a list that shrinks in between cannot
    // put the index out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

int32_t LocaleManager::size() { return localeState().list.size(); }

// Tells whether an id is stored, not whether that language is loaded or current.
bool LocaleManager::isSelected() { return savedId().has_value(); }

std::optional<std::string> LocaleManager::getXmlLocales() {
    auto& s = localeState();
    std::lock_guard lock(s.mutex);
    return s.xmlLocales;
}

ResourcePtr LocaleManager::getFile(const std::string& name) {
    return getDataRes()->getResource(name + ".xml");
}

ResourcePtr LocaleManager::findResource(const std::string& name) {
    const auto scope = getDataRes();
    for (const auto& folder : scope->getPaths()) {
        if (auto found = scope->tryGetResource(folder + "/" + name)) {
            return found;
        }
    }
    return scope->tryGetResource(name);
}

DataResPtr LocaleManager::getDataRes() {
    auto& s = localeState();
    std::lock_guard lock(s.mutex);
    return s.res;
}

void LocaleManager::addFile(const std::string& name, const std::string& path) {
    core::Log::note(kLocaleSource, "add file " + name + " " + path);
    localeState().files.add(std::make_shared<LocaleFile>(name, path));
}

std::vector<LocaleManager::LocaleFilePtr> LocaleManager::getFiles() {
    return localeState().files.toVector();
}

// Changes the shared scope object in place, so pointers already handed out by getDataRes() see the
// new folder, whereas Init() swaps in another object.
void LocaleManager::addPath(const std::string& folder) { getDataRes()->addPath(folder); }

void LocaleManager::clearPath() { getDataRes()->reset(); }

void LocaleManager::Clear() {
    auto& s = localeState();
    for (const auto& language : getList()) {
        // Works on the shared objects, so a caller still holding one of these languages is
        // affected too.
        language->clear();
    }
    // The list is emptied before the current language is dropped; the other way round, a locale()
    // call in between would pick a language from the old list again.
    s.list.clear();
    std::lock_guard lock(s.mutex);
    s.current.reset();
}

void LocaleManager::Reset() {
    // Has to run before the lock below is taken, because Clear() locks the same mutex itself.
    Clear();
    // Either form of Init() installs the hook again.
    DataRes::setLanguageFolder(nullptr);
    auto& s = localeState();
    s.files.clear();
    std::lock_guard lock(s.mutex);
    s.res = std::make_shared<DataRes>();
    s.xmlLocales.reset();
    s.environment = nullptr;
}

std::string LocaleManager::systemLocales() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto found = readEnvironment(name);
        if (found && !found->empty()) {
            value = *found;
            // The first non-empty variable decides even when it names no real language: LC_ALL "C"
            // with LANG "de_DE" gives "en".
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    const auto languageEnd = value.find_first_of("_.@");
    // Without any separator the position is npos and the whole value is taken as the language.
    std::string language = Ascii::toLower(value.substr(0, languageEnd));
    std::string country;
    if (languageEnd != std::string::npos && value[languageEnd] == '_') {
        const auto countryEnd = value.find_first_of(".@", languageEnd + 1);
        // For "de_DE.UTF-8" the language ends at 2 and the country at 5, so 5 - 2 - 1 = 2
        // characters from position 3 give "DE".
        country = Ascii::toUpper(value.substr(languageEnd + 1, countryEnd == std::string::npos
                                                                 ? std::string::npos
                                                                 : countryEnd - languageEnd - 1));
    }
    // The codeset has been cut off and the case folded by now, so "C.UTF-8" ends up here as well.
    if (language.empty() || language == "c" || language == "posix") {
        return "en";
    }
    if (country.empty()) {
        return language;
    }
    // The order is the order in which load() tries the files, so a plain language file comes
    // before a regional one.
    return language + " " + country + " " + language + "_" + country;
}

void LocaleManager::setEnvironment(Environment environment) {
    auto& s = localeState();
    std::lock_guard lock(s.mutex);
    s.environment = std::move(environment);
}

}  // namespace kq::engine
