/*
 * Checks the static registry of languages: which locale files are tried and in what order, which
 * language becomes current, and what a switch sets off. Ids come from an explicit list, the saved
 * choice or the system environment, and reading stops at the first file that reads. A switch goes
 * through only when both languages have the same string names; it then clears the font cache, runs
 * the host's memory hook and, if asked, saves the id. The fixture replaces files, host, fonts and
 * environment with fakes, so the tests can follow each effect through recorded requests, calls and
 * log lines.
 */
#include "engine/engine/LocaleManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/engine/Application.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/Storage.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeFont.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"
#include "headless/RecordingHost.h"
#include "tests/support/ScopedEnv.h"

namespace kq::engine {
namespace {

using kq::locale::Locale;
using test::LogCapture;
using test::MemoryDataManager;
using test::MemoryStorage;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SystemFonts : public FontManager {
public:
    SystemFontPtr getSystemFont() override { return std::make_shared<test::FakeFont>(); }
    SystemFontPtr getSystemFont(const xml::Attributes&, const DataResPtr&) override {
        return std::make_shared<test::FakeFont>();
    }
};

// A locale file with one language and the given string names.
std::string languageFile(const std::string& id, const std::vector<std::string>& names,
                         const std::string& path = "") {
    // Each value is built from the id and the name, so "k" in language "de" reads "de:k". The path
    // attribute is left out when empty, because a language with a folder also changes where
    // resources are looked up.
    std::string text = "<r><locale id=\"" + id + "\" name=\"" + id + "-name\"" +
                       (path.empty() ? "" : " path=\"" + path + "\"") + ">";
    for (const auto& n : names) text += "<string id=\"" + n + "\" value=\"" + id + ":" + n + "\"/>";
    return text + "</locale></r>";
}

class LocaleManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty registry, whatever ran before in the same process.
        LocaleManager::Reset();
        files_ = MemoryDataManager::install();
        LocaleManager::Init(std::make_shared<DataRes>());
        Application::Init(host_);
        FontManager::Init(std::make_shared<SystemFonts>());
        FontManager::Init(std::make_shared<DataRes>("fonts"));
        // An empty environment keeps the language settings of the machine that runs the tests from
        // changing the results.
        setEnvironment({});
    }
    // Storage is uninstalled here for every test, although only some install it, so a saved id
    // can't reach the next test.
    void TearDown() override {
        LocaleManager::Reset();
        MemoryStorage::uninstall();
        FontManager::Reset();
        Application::Reset();
        DataManager::Reset();
    }

    static void setEnvironment(std::map<std::string, std::string> env) {
        // The lambda keeps its own copy of the map, so it stays valid after this call returns. A
        // name that isn't in the map gives no value, which differs from a name set to an empty
        // text.
        LocaleManager::setEnvironment([env](const std::string& name) -> std::optional<std::string> {
            const auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }

    // The locale files asked for, in order.
    std::vector<std::string> tried() const {
        std::vector<std::string> out;
        for (const auto& r : files_->requests()) {
            // rfind from position 0 can match only at the start, so this is a prefix test that
            // drops requests for other files.
            if (r.rfind("locale/", 0) == 0) out.push_back(r);
        }
        return out;
    }

    // Languages en, de and fr with the same string names (and so interchangeable).
    void threeLanguages() {
        for (const char* id : {"en", "de", "fr"}) {
            auto l = std::make_shared<Locale>(id, std::string(id) + "-name", std::nullopt, std::nullopt);
            // All three need the same name "k", because a switch between languages whose names
            // differ is refused.
            l->set("k", std::string(id) + ":k", std::nullopt);
            LocaleManager::add(l);
        }
    }

    // Counts how often the font file was really asked for: the number stands still while the cache
    // answers and goes up by one after the cache is cleared.
    int fontFileReads() const {
        const auto r = files_->requests();
        return static_cast<int>(std::count(r.begin(), r.end(), "fonts/f.xml"));
    }

    std::shared_ptr<MemoryDataManager> files_;
    std::shared_ptr<test::RecordingHost> host_ = std::make_shared<test::RecordingHost>();
};

// One row of the table: the id list given to Init, the saved id, the environment and the ids whose
// files must be tried, in order. A missing list is not the same as an empty one; it stands for
// automatic choice.
struct InitCase {
    const char* name;
    std::optional<std::string> ids;
    std::optional<std::string> saved;
    std::map<std::string, std::string> env;
    std::vector<std::string> expected;
};

// googletest finds this by its name and prints the case name in a failure message instead of the
// raw bytes of the struct.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class LocaleInitOrderTest : public LocaleManagerTest,
                            public testing::WithParamInterface<InitCase> {};

TEST_P(LocaleInitOrderTest, TriesTheIdsInOrder) {
    const auto& c = GetParam();
    // Storage is installed only for rows with a saved id, so the other rows run with nothing
    // saved.
    if (c.saved) MemoryStorage::install()->put("Locale", "id", *c.saved);
    setEnvironment(c.env);
    LogCapture log;
    EXPECT_EQ(LocaleManager::Init(c.ids), std::nullopt);  // no file exists
    std::vector<std::string> files;
    std::string joined;
    for (const auto& id : c.expected) {
        files.push_back("locale/" + id + ".xml");
        joined += (joined.empty() ? "" : " ") + id;
    }
    // As no file can be read, Init walks the whole list, and the recorded requests show its full
    // order.
    EXPECT_THAT(tried(), ElementsAreArray(files));
    EXPECT_EQ(LocaleManager::getXmlLocales(), joined);
    EXPECT_THAT(log.lines('W'),
                Contains(HasSubstr("LocaleManager : failed to load locale files '" + joined +
                                   "' from folder: locale")));
    EXPECT_THAT(log.lines('N'), Contains(HasSubstr("Locale : loaded null")));
    EXPECT_EQ(LocaleManager::locale(), nullptr);
}

// In the "auto" row "fr_FR.UTF-8" loses its encoding and gives fr, FR and fr_FR, and "en" is added
// as the last resort. In "saved_not_twice" the saved "fr" equals "FR" apart from case, so nothing
// is put in front and the spelling of the list stays. In "auto_any_case" the system answer for "C"
// is already "en", so only the saved "it" is added.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleInitOrderTest,
    testing::Values(
        InitCase{"explicit", "de fr", std::nullopt, {}, {"de", "fr", "en"}},
        // Any "en" in the text counts, also inside another id.
        InitCase{"french_holds_en", "french", std::nullopt, {}, {"french"}},
        InitCase{"german_does_not", "german", std::nullopt, {}, {"german", "en"}},
        InitCase{"saved_first", "de en", "fr", {}, {"fr", "de", "en"}},
        // The saved choice goes first also when the list begins with "en".
        InitCase{"saved_before_en", "en de", "fr", {}, {"fr", "en", "de"}},
        InitCase{"saved_not_twice", "FR en", "fr", {}, {"FR", "en"}},
        InitCase{"auto", "auto", std::nullopt, {{"LANG", "fr_FR.UTF-8"}}, {"fr", "FR", "fr_FR", "en"}},
        InitCase{"null_is_auto", std::nullopt, std::nullopt, {{"LANG", "de_DE"}}, {"de", "DE", "de_DE", "en"}},
        InitCase{"auto_any_case", "AuTo", "it", {{"LANG", "C"}}, {"it", "en"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text is a list of ids separated by spaces, in the form that Init also accepts.
struct EnvCase {
    std::map<std::string, std::string> env;
    const char* expected;
};

class SystemLocalesTest : public LocaleManagerTest, public testing::WithParamInterface<EnvCase> {};

TEST_P(SystemLocalesTest, ReadsTheSystemLanguage) {
    setEnvironment(GetParam().env);
    EXPECT_EQ(LocaleManager::systemLocales(), GetParam().expected);
}

// LC_ALL goes before LC_MESSAGES and that before LANG, and an empty value counts as not set.
// "de_DE.UTF-8@euro" is cut to "de_DE" and gives the language, the country and both joined.
// "PT_br.utf8" has its case put right first, and "sr@latin" has no country, so a single id
// remains. "C" and "POSIX" mean English, and "C" in LC_ALL ends the search even though LANG names
// German.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemLocalesTest,
    testing::Values(
        EnvCase{{{"LANG", "de_DE.UTF-8@euro"}}, "de DE de_DE"},
        EnvCase{{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, "fr FR fr_FR"},
        EnvCase{{{"LC_ALL", ""}, {"LC_MESSAGES", "de_AT"}, {"LANG", "it_IT"}}, "de AT de_AT"},
        EnvCase{{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "it"}}, "it"},
        EnvCase{{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "en"},
        EnvCase{{{"LANG", "POSIX"}}, "en"},
        EnvCase{{{"LANG", "C.UTF-8"}}, "en"},
        EnvCase{{}, "en"},
        EnvCase{{{"LANG", "PT_br.utf8"}}, "pt BR pt_BR"},
        EnvCase{{{"LANG", "sr@latin"}}, "sr"}));

TEST_F(LocaleManagerTest, SystemLanguageComesFromTheProcessEnvironmentByDefault) {
    test::ScopedEnv env;
    // LC_ALL is looked at first, so other language variables of the machine can't disturb the
    // result.
    env.set("LC_ALL", "es_ES.UTF-8");
    // Null takes out the empty map from the setup and returns to reading the real process
    // environment.
    LocaleManager::setEnvironment(nullptr);
    EXPECT_EQ(LocaleManager::systemLocales(), "es ES es_ES");
}

TEST_F(LocaleManagerTest, InitReadsOnlyTheFirstFileThatReads) {
    files_->addFile("locale/de.xml", "<locale id=\"de\"><string id=");  // broken
    files_->addFile("locale/en.xml", languageFile("en", {"k"}));
    files_->addFile("locale/fr.xml", languageFile("fr", {"k"}));
    LogCapture log;
    EXPECT_EQ(LocaleManager::Init(std::string("de en fr")), "en");
    EXPECT_THAT(tried(), ElementsAre("locale/de.xml", "locale/en.xml"));
    // Failing over to the next file must not hide the error of the one before.
    EXPECT_FALSE(log.lines('E').empty());  // the broken file is reported
    // The broken file's language came before the failure and stays.
    ASSERT_EQ(LocaleManager::size(), 2);
    // Index 0 is held by the language left from the broken file, so the one that was read
    // completely comes second.
    EXPECT_EQ(LocaleManager::getLocale(1)->getId(), "en");
    EXPECT_FALSE(LocaleManager::exists("fr"));
}

TEST_F(LocaleManagerTest, MissingFilesAreLoggedAndNothingIsCurrent) {
    LogCapture log;
    EXPECT_EQ(LocaleManager::Init(std::string("xx")), std::nullopt);
    EXPECT_THAT(log.lines('W'), Contains(HasSubstr("file locale/xx.xml not found")));
    EXPECT_EQ(LocaleManager::locale(), nullptr);
    // With an empty registry, switching on, choosing by index and choosing by id must all return
    // without effect.
    LocaleManager::switchNext();
    LocaleManager::setLocale(0, true);
    LocaleManager::setLocale("xx", true);
    EXPECT_EQ(LocaleManager::locale(), nullptr);
}

TEST_F(LocaleManagerTest, SavedLanguageIsRestored) {
    // A file of its own for the saved language, behind a list that begins with "en".
    auto storage = MemoryStorage::install();
    storage->put("Locale", "id", "de");
    files_->addFile("locale/en.xml", languageFile("en", {"k"}));
    files_->addFile("locale/de.xml", languageFile("de", {"k"}));
    // The saved "de" is moved ahead of "en" and its file reads, so the English file is not opened.
    // Without the move Init would stop at "en", and the saved language would not be loaded at all.
    EXPECT_EQ(LocaleManager::Init(std::string("en de")), "de");
    ASSERT_TRUE(LocaleManager::locale());
    EXPECT_EQ(LocaleManager::locale()->getId(), "de");
    EXPECT_TRUE(LocaleManager::isSelected());
}

TEST_F(LocaleManagerTest, SavedLanguageIsRestoredFromAFileHoldingSeveral) {
    auto storage = MemoryStorage::install();
    storage->put("Locale", "id", "de");
    files_->addFile("locale/en.xml", R"(<r>
  <locale id="en" name="English"><string id="k" value="Key"/></locale>
  <locale id="de" name="Deutsch"><string id="k" value="Schlüssel"/></locale>
</r>)");
    // The result names the file that was read, not the current language. The file for the saved
    // "de" doesn't exist, so "en" is read, and the saved language is then found among the
    // languages inside it.
    EXPECT_EQ(LocaleManager::Init(std::string("en")), "en");
    ASSERT_TRUE(LocaleManager::locale());
    EXPECT_EQ(LocaleManager::locale()->getId(), "de");
    EXPECT_EQ(storage->entries().at("Locale.id"), "de");
}

TEST_F(LocaleManagerTest, UnknownSavedLanguageLeavesTheFirstLoaded) {
    MemoryStorage::install()->put("Locale", "id", "xx");
    files_->addFile("locale/en.xml", languageFile("en", {"k"}));
    // The file for "xx" is missing, and no loaded language has that id either, so the first one
    // loaded is used.
    EXPECT_EQ(LocaleManager::Init(std::string("en")), "en");
    EXPECT_EQ(LocaleManager::locale()->getId(), "en");
}

TEST_F(LocaleManagerTest, FirstUseSelectsTheFirstLanguage) {
    EXPECT_EQ(LocaleManager::locale(), nullptr);
    threeLanguages();
    EXPECT_EQ(LocaleManager::getLocale()->getId(), "en");
    // Taking the first language by default does not count as a selection, unlike restoring a saved
    // one.
    EXPECT_FALSE(LocaleManager::isSelected());
}

TEST_F(LocaleManagerTest, SwitchSavesClearsTheFontCacheAndRunsTheMemoryHook) {
    auto storage = MemoryStorage::install();
    files_->addFile("fonts/f.xml", "<sysfont name=\"x\"/>");
    threeLanguages();
    // Makes English current without saving, so the id found in storage later can only come from
    // the next switch.
    LocaleManager::setLocale("en", false);
    ASSERT_TRUE(FontManager::get("f"));
    ASSERT_TRUE(FontManager::get("f"));
    EXPECT_EQ(fontFileReads(), 1);  // cached
    // Setup and the first selection may already have run the hook, so later checks compare with
    // this count.
    const int gcs = host_->count("gc");

    LocaleManager::setLocale("DE-NAME", true);  // by display name, any case
    EXPECT_EQ(LocaleManager::locale()->getId(), "de");
    EXPECT_EQ(storage->entries().at("Locale.id"), "de");
    EXPECT_EQ(host_->count("gc"), gcs + 1);
    ASSERT_TRUE(FontManager::get("f"));
    EXPECT_EQ(fontFileReads(), 2);  // read again after the switch

    LocaleManager::setLocale("de", true);  // already current: nothing
    EXPECT_EQ(host_->count("gc"), gcs + 1);
    // Indexes follow the order of adding: en is 0, de is 1 and fr is 2.
    LocaleManager::setLocale(2, false);
    EXPECT_EQ(LocaleManager::locale()->getId(), "fr");
    EXPECT_EQ(storage->entries().at("Locale.id"), "de");  // not saved
}

TEST_F(LocaleManagerTest, SwitchIsRefusedWhenStringNamesDiffer) {
    auto storage = MemoryStorage::install();
    auto en = std::make_shared<Locale>("en", "English", std::nullopt, std::nullopt);
    en->set("shared", "S", std::nullopt);
    en->set("only.en", "E", std::nullopt);
    auto de = std::make_shared<Locale>("de", "Deutsch", std::nullopt, std::nullopt);
    de->set("shared", "S", std::nullopt);
    de->set("only.de", "D", std::nullopt);
    LocaleManager::add(en);
    LocaleManager::add(de);
    // Asking for the current language selects the first one, so the call below is a real switch
    // and not a first choice.
    ASSERT_EQ(LocaleManager::locale(), en);
    const int gcs = host_->count("gc");

    LogCapture log;
    LocaleManager::setLocale(de, true);
    EXPECT_EQ(LocaleManager::locale(), en);
    EXPECT_TRUE(storage->entries().empty());
    EXPECT_EQ(host_->count("gc"), gcs);
    // The names are compared in both directions, and each name that the other language lacks gets
    // its own note before the warning for that direction.
    EXPECT_THAT(log.lines('N'), ElementsAre(HasSubstr("!k=only.en v=E"), HasSubstr("!k=only.de v=D")));
    EXPECT_THAT(log.lines('W'),
                ElementsAre(HasSubstr("failed compare a:Locale(en) size:3 b:Locale(de) size:3"),
                            HasSubstr("failed compare a:Locale(de) size:3 b:Locale(en) size:3")));

    // One direction missing is enough to refuse.
    de->set("only.en", "E2", std::nullopt);
    log.clear();
    LocaleManager::setLocale(de, true);
    EXPECT_EQ(LocaleManager::locale(), en);
    // German now has every English name, but "only.de" is still missing in English. Only the
    // comparison that starts from German fails, hence a single warning.
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("failed compare a:Locale(de)")));

    // Both sides now hold the same names. "only.en" has the value "E" on one side and "E2" on the
    // other, which shows that values play no part.
    en->set("only.de", "D2", std::nullopt);
    LocaleManager::setLocale(de, true);
    EXPECT_EQ(LocaleManager::locale(), de);
    EXPECT_EQ(storage->entries().at("Locale.id"), "de");
}

TEST_F(LocaleManagerTest, SwitchNextWraps) {
    auto storage = MemoryStorage::install();
    threeLanguages();
    LocaleManager::switchNext();  // none current: the first
    EXPECT_EQ(LocaleManager::locale()->getId(), "en");
    LocaleManager::switchNext();
    EXPECT_EQ(LocaleManager::locale()->getId(), "de");
    LocaleManager::setLocale("fr", false);
    LocaleManager::switchNext();
    // French has index 2, the last of three, so the next step wraps to index 0.
    EXPECT_EQ(LocaleManager::locale()->getId(), "en");
    // French was chosen without saving, so this id was stored by switchNext itself.
    EXPECT_EQ(storage->entries().at("Locale.id"), "en");
}

TEST_F(LocaleManagerTest, SelectionByListAndBadIndex) {
    threeLanguages();
    // Ids are tried from left to right: "xx" is unknown, the double space does no harm, and "FR"
    // matches without regard to case, so "de" is not reached.
    LocaleManager::setLocaleSQ("xx  FR de");
    EXPECT_EQ(LocaleManager::locale()->getId(), "fr");
    LogCapture log;
    // Valid indexes run from 0 to 2. One past the end and one below zero each give one warning and
    // leave the current language alone.
    LocaleManager::setLocale(3, true);
    LocaleManager::setLocale(-1, true);
    EXPECT_EQ(LocaleManager::locale()->getId(), "fr");
    EXPECT_EQ(log.lines('W').size(), 2u);
    // Reading with a bad index gives null, so callers have to check the result.
    EXPECT_EQ(LocaleManager::getLocale(3), nullptr);
    LocaleManager::setLocale("nothing", true);
    EXPECT_EQ(LocaleManager::locale()->getId(), "fr");
}

TEST_F(LocaleManagerTest, LanguagesWithoutDisplayNameMatchByIdOnly) {
    LocaleManager::add(std::make_shared<Locale>("en", std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(LocaleManager::exists("EN"));
    // A missing display name must not be taken for an empty one, or the empty text would match
    // this language.
    EXPECT_FALSE(LocaleManager::exists(""));
}

TEST_F(LocaleManagerTest, ScopesLookInTheCurrentLanguagesFolderFirst) {
    files_->addFile("locale/en.xml", R"(<r>
  <locale id="en" path="lang/en"><string id="k" value="K"/></locale>
  <locale id="de" path="lang/de"><string id="k" value="K"/></locale>
</r>)");
    files_->addFile("lang/de/pic.txt", "german");
    files_->addFile("pic.txt", "plain");
    LocaleManager::Init(std::string("en"));
    DataRes scope("screens");
    files_->clearRequests();
    EXPECT_EQ(scope.getResource("pic.txt")->getPath(), "pic.txt");
    // The scope's folder is searched before the root, and each of them first inside the language
    // folder and then without it. Nothing exists in the first three places, so all four are asked.
    EXPECT_THAT(files_->requests(),
                ElementsAre("lang/en/screens/pic.txt", "screens/pic.txt", "lang/en/pic.txt", "pic.txt"));
    LocaleManager::setLocale("de", false);
    // German has the file in its own folder, the third place in the order, so the search ends
    // before the plain file.
    EXPECT_EQ(scope.getResource("pic.txt")->getPath(), "lang/de/pic.txt");

    LocaleManager::Reset();  // the hook goes with the registry
    files_->clearRequests();
    EXPECT_EQ(scope.getResource("pic.txt")->getPath(), "pic.txt");
    EXPECT_THAT(files_->requests(), ElementsAre("screens/pic.txt", "pic.txt"));
}

TEST_F(LocaleManagerTest, ClearForgetsTheLanguages) {
    threeLanguages();
    // This pointer keeps the language alive past Clear, so the last check can see that the object
    // itself was emptied and not just dropped from the registry.
    const auto en = LocaleManager::locale();
    LocaleManager::Clear();
    EXPECT_EQ(LocaleManager::size(), 0);
    EXPECT_EQ(LocaleManager::locale(), nullptr);
    EXPECT_EQ(en->size(), 0);
}

TEST_F(LocaleManagerTest, RegistryScopeFoldersAndFiles) {
    files_->addFile("data/locale/en.xml", languageFile("en", {"k"}));
    files_->addFile("data/extra.xml", "<x/>");
    LocaleManager::addPath("data");
    // The path, the locale folder, the id and the extension are joined to "data/locale/en.xml".
    EXPECT_EQ(LocaleManager::load("en"), "en");
    // getFile adds the extension but not the locale folder, so "extra" is found at
    // "data/extra.xml".
    EXPECT_TRUE(LocaleManager::getFile("extra"));
    LocaleManager::clearPath();
    EXPECT_TRUE(LocaleManager::getDataRes()->getPaths().empty());
}

}  // namespace
}  // namespace kq::engine
