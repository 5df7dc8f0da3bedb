/*
 * Covers the desktop storage from end to end: choosing the user folder, turning profile names into
 * file names, keeping entries in memory, and saving and loading profiles and settings files. The
 * main path is setProfile, which saves the profile open before and reads the new one, then write,
 * then save or close, which puts the table on disk. Much of the rest damages, oversizes, links or
 * locks files and checks that old contents survive and that the log says what happened. Tests
 * using the StorageTest fixture work in their own temporary folder, with the environment, the
 * engine's Application and the installed Storage put back afterwards.
 */
#include "desktop/engine/Storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "engine/core/Application.h"
#include "engine/engine/Application.h"
#include "engine/engine/ProfileRules.h"
#include "headless/LogCapture.h"
#include "headless/RecordingHost.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using test::TempFolder;
using Map = Properties::Map;

// Sorted, because a directory iterator gives its entries in no fixed order and the callers compare
// the whole list in order.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Each test gets its own folder; the environment and the host are given back afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With APPDATA inside the temporary folder, the static calls that work out the user folder
        // by themselves cannot reach the real one of whoever runs the tests.
        env.set("APPDATA", tmp / "appdata");
        env.set("XDG_DATA_HOME", std::nullopt);
    }
    // Both are process-wide; a host or a storage left behind would change the folders or the
    // entries the next test sees.
    void TearDown() override {
        ::kq::engine::Application::Reset();
        Storage::shutdown();
    }

    // Given to the constructor directly, so tests that use it do not depend on the environment at
    // all.
    std::string userDir() const { return tmp / "user"; }
    std::string profileFile(const std::string& fileName) const {
        return userDir() + "/profile/" + fileName;
    }

    TempFolder tmp;
    test::ScopedEnv env;
    test::LogCapture log;
};

// ---- user folder ----

struct FolderCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> params;
    std::string expected;
};

// Copies the map into the lookup, so the function may outlive its argument. A name set to "" still
// comes back as a value; treating it as unset is left to the code under test.
Storage::Lookup lookupIn(const std::map<std::string, std::string>& values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(StorageUserDir, FolderRules) {
    // With all three variables set the order of preference shows: APPDATA first, then
    // XDG_DATA_HOME, then HOME with .local/share added.
    const std::map<std::string, std::string> all = {
        {"APPDATA", "/a"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}};
    // Two choices are tested at once: the base folder from the environment, and the name under it
    // from profile.dir, else title, else KQ-App. Dot parts are removed from the name, so
    // "../../etc/./x" ends as "etc/x" below the base; a name that has nothing left after that
    // falls back to the default. With no variable at all the result is a relative path.
    const std::vector<FolderCase> cases = {
        {"APPDATA first, profile.dir over title", all, {{"profile.dir", "pd"}, {"title", "T"}}, "/a/pd"},
        {"empty APPDATA counts as unset", {{"APPDATA", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
         {{"title", "T"}}, "/x/T"},
        {"relative XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h/"}},
         {{"title", "T"}}, "/h/.local/share/T"},
        {"home fallback and default name", {{"HOME", "/h"}}, {}, "/h/.local/share/KQ-App"},
        {"empty profile.dir gives title", all, {{"profile.dir", ""}, {"title", "My Club"}}, "/a/My Club"},
        {"nested profile.dir", {{"APPDATA", "/a/"}}, {{"profile.dir", "Maker/Game"}}, "/a/Maker/Game"},
        {"no climbing out", {{"APPDATA", "/a"}}, {{"profile.dir", "../../etc/./x"}}, "/a/etc/x"},
        {"only dots", {{"APPDATA", "/a"}}, {{"title", ".."}}, "/a/KQ-App"},
        {"control characters", {{"APPDATA", "/a"}}, {{"title", "x\ny"}}, "/a/x_y"},
        {"nothing at all", {}, {}, ".local/share/KQ-App"},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Storage::userDir(lookupIn(c.env), lookupIn(c.params)), c.expected);
    }
    // Changing a configured name must not pass silently, or the player's files would seem to have
    // moved without a reason.
    EXPECT_TRUE(anyLineHas(log.lines('W'), "'../../etc/./x' used as 'etc/x'"));
}

TEST_F(StorageTest, UserDirComesFromTheEnvironmentAndTheHost) {
    // No host is installed yet, so there are no parameters and the default name applies.
    EXPECT_EQ(Storage::userDir(), tmp / "appdata/KQ-App");
    const auto host = std::make_shared<test::RecordingHost>();
    host->params = {{"profile.dir", "pd"}, {"title", "T"}};
    ::kq::engine::Application::Init(host);
    EXPECT_EQ(Storage::userDir(), tmp / "appdata/pd");
    EXPECT_EQ(Storage::profileDir(), tmp / "appdata/pd/profile");

    // The folder is worked out anew at every call: changing the environment is enough to move it,
    // without a new host or a new storage.
    env.set("APPDATA", std::nullopt);
    env.set("XDG_DATA_HOME", tmp / "xdg");
    EXPECT_EQ(Storage::userDir(), tmp / "xdg/pd");
    env.set("XDG_DATA_HOME", std::nullopt);
    env.set("HOME", tmp / "home");
    EXPECT_EQ(Storage::userDir(), tmp / "home/.local/share/pd");
}

TEST_F(StorageTest, InitInstallsAndLogsTheFoldersWithoutCreatingThem) {
    const auto storage = Storage::init(userDir());
    EXPECT_EQ(::kq::engine::Storage::getInstance(), storage);
    EXPECT_TRUE(anyLineHas(log.lines('N'), "[N] : Storage : USER DIR : " + userDir()));
    EXPECT_TRUE(anyLineHas(log.lines('N'), "[N] : Storage : PROFILE DIR : " + userDir() + "/profile"));
    // Starting the program must not leave folders behind; they appear when something is first
    // saved or listed.
    EXPECT_FALSE(fs::exists(userDir()));

    // The facade reaches it.
    ::kq::engine::Storage::set("Media", "volume", 0.5f);
    // The engine call hands over a float and the table holds its text, so this also fixes how 0.5
    // is written.
    EXPECT_EQ(storage->read("Media", "volume"), "0.5");
}

// ---- names ----

TEST(StorageNames, ProfileNamesAreTwoHexDigitsPerByte) {
    // Hex keeps any name usable as one file name: "../x/" becomes 2e2e2f782f, with no slash or dot
    // left in it. The name with a zero byte is built with its length, or the literal would end
    // there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ab", "6162"},
        {"Bob", "426f62"},
        {std::string("\x01\x0f\x00", 3), "010f00"},
        {"\xC3\xA9t\xC3\xA9", "c3a974c3a9"},  // UTF-8 bytes
        {"../x/", "2e2e2f782f"},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Storage::IDtoFN(name), file);
        EXPECT_EQ(Storage::FNtoID(file), name);
    }
    // Upper-case digits are refused although they are valid hex, since IDtoFN writes lower case
    // and a second spelling would give one profile two files. The last two are temporary and
    // damaged-copy names that share the folder with the profiles.
    for (const char* bad : {"", "616", "6G62", "4F62", ".tmp-abc", "426f62.damaged"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Storage::FNtoID(bad), std::nullopt);
    }
}

TEST(StorageNames, HexBytes) {
    EXPECT_EQ(Storage::toHEX(Storage::Bytes{0x0A, 0xFF, 0x00}), "0aff00");
    EXPECT_EQ(Storage::fromHEX("0aff00"), (Storage::Bytes{0x0A, 0xFF, 0x00}));
    // More lenient than FNtoID: upper case is read here, as the bytes are values and not file
    // names.
    EXPECT_EQ(Storage::fromHEX("4F"), (Storage::Bytes{0x4F}));
    EXPECT_EQ(Storage::fromHEX("616"), (Storage::Bytes{0x61}));  // the odd digit is ignored
    // Empty text is an empty byte array, a valid value; nullopt is kept for text that is not
    // hexadecimal.
    EXPECT_EQ(Storage::fromHEX(""), Storage::Bytes{});
    EXPECT_EQ(Storage::fromHEX("zz"), std::nullopt);
    EXPECT_EQ(Storage::getKey("hof", ""), "hof.");
}

// ---- entries ----

TEST_F(StorageTest, EntriesAndBytes) {
    Storage storage(userDir());
    EXPECT_EQ(storage.read("User", "name"), std::nullopt);
    storage.write("User", "name", "B\xC3\xB3" "b");
    EXPECT_EQ(storage.read("User", "name"), "B\xC3\xB3" "b");
    // Writing nullopt deletes the entry instead of storing an empty one, which the empty table at
    // the end of the test confirms.
    storage.write("User", "name", std::nullopt);
    EXPECT_EQ(storage.read("User", "name"), std::nullopt);

    EXPECT_EQ(storage.readBytes("hof", "data"), std::nullopt);
    storage.writeBytes("hof", "data", Storage::Bytes{0x0A, 0xFF});
    // Bytes share the table with text and are stored as lower-case hex, so read shows them as
    // "0aff".
    EXPECT_EQ(storage.read("hof", "data"), "0aff");
    EXPECT_EQ(storage.readBytes("hof", "data"), (Storage::Bytes{0x0A, 0xFF}));
    storage.writeBytes("hof", "data", std::nullopt);
    EXPECT_EQ(storage.read("hof", "data"), std::nullopt);

    storage.write("hof", "text", "not hex");
    // To the caller a bad value looks like an absent one; the warning, which names section and
    // key, is the only trace of the difference.
    EXPECT_EQ(storage.readBytes("hof", "text"), std::nullopt);
    EXPECT_TRUE(anyLineHas(log.lines('W'), "not hexadecimal : hof.text"));
    storage.deleteValue("hof", "text");
    EXPECT_TRUE(storage.entries().empty());
}

// ---- profiles ----

TEST_F(StorageTest, OpenWriteCloseAndReopen) {
    Storage storage(userDir());
    EXPECT_EQ(storage.getProfile(), std::nullopt);
    EXPECT_TRUE(storage.getProfiles().empty());
    // Listing the profiles is enough to have the folder made, before any profile is open.
    EXPECT_TRUE(fs::is_directory(userDir() + "/profile"));

    ASSERT_TRUE(storage.setProfile("Bob"));
    // The file is written at once on opening a new profile, so the name shows up in the list even
    // if nothing is ever saved to it.
    EXPECT_TRUE(fs::is_regular_file(profileFile("426f62")));
    EXPECT_EQ(storage.getProfile(), "Bob");
    EXPECT_TRUE(anyLineHas(log.lines('N'), "[N] : Storage : load profile : Bob"));

    storage.write("User", "name", "\xC3\xA9 = :#!\\ x");
    storage.write("Media", "volume", "0.35");
    storage.close();
    // close saves and empties the table but keeps the name, so the caller can still tell which
    // profile was last in use.
    EXPECT_EQ(storage.getProfile(), "Bob");
    EXPECT_EQ(storage.read("Media", "volume"), std::nullopt);
    // The table key is section, dot, name. The blank inside the value stays bare, since only a
    // leading one needs an escape.
    EXPECT_THAT(TempFolder::readFile(profileFile("426f62")),
                HasSubstr("User.name=\\u00E9 \\= \\:\\#\\!\\\\ x"));
    // A closed profile is not saved over: neither the emptied table nor later entries.
    const std::string saved = TempFolder::readFile(profileFile("426f62"));
    // Goes into the emptied table and waits there. Had save still written to Bob's file, this
    // single entry would have replaced all that close just stored.
    storage.write("User", "typed", "later");
    storage.save();
    storage.close();
    EXPECT_EQ(TempFolder::readFile(profileFile("426f62")), saved);

    // Opening the same name again after close must read the file again and not return early
    // because the name has not changed.
    ASSERT_TRUE(storage.setProfile("Bob"));
    EXPECT_EQ(storage.read("User", "name"), "\xC3\xA9 = :#!\\ x");
    EXPECT_EQ(storage.read("Media", "volume"), "0.35");
    // Was never in the file: it comes from the table and is merged in, as entries written before
    // any profile are.
    EXPECT_EQ(storage.read("User", "typed"), "later");

    // A plain load keeps what the profile holds.
    storage.load();
    EXPECT_EQ(storage.read("Media", "volume"), "0.35");
}

TEST_F(StorageTest, SwitchingSavesTheOldProfileAndStartsTheNewOneEmpty) {
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Ann"));
    storage.write("play", "level", "3");
    ASSERT_TRUE(storage.setProfile("\xC3\x89lise"));
    // Entries of a profile that was open are not carried over, unlike those written while none was
    // open.
    EXPECT_EQ(storage.read("play", "level"), std::nullopt);
    storage.write("play", "level", "7");
    ASSERT_TRUE(storage.setProfile("Ann"));
    EXPECT_EQ(storage.read("play", "level"), "3");
    EXPECT_THAT(storage.getProfiles(), UnorderedElementsAre("Ann", "\xC3\x89lise"));

    // A second storage has an empty table of its own, so the 7 it finds must have been written to
    // disk when the first one switched back to Ann.
    Storage other(userDir());
    ASSERT_TRUE(other.setProfile("\xC3\x89lise"));
    EXPECT_EQ(other.read("play", "level"), "7");
}

TEST_F(StorageTest, EntriesWrittenBeforeAnyProfileMergeUnderTheFilesValues) {
    TempFolder::writeFile(profileFile(Storage::IDtoFN("Carl")), "Media.volume=9\n");
    Storage storage(userDir());
    storage.write("Media", "volume", "5");
    storage.write("Locale", "id", "en");
    ASSERT_TRUE(storage.setProfile("Carl"));
    // On a clash the file wins over what was typed before: 9 stays and 5 is lost, while Locale.id,
    // which the file lacks, is added.
    EXPECT_EQ(storage.read("Media", "volume"), "9");
    EXPECT_EQ(storage.read("Locale", "id"), "en");
}

TEST_F(StorageTest, RemoveProfile) {
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Ann"));
    ASSERT_TRUE(storage.setProfile("Bob"));
    storage.write("User", "name", "Bob");

    EXPECT_TRUE(storage.removeProfile("Bob"));
    // Removing the open profile also closes it and empties the table, or the next save would bring
    // the file back.
    EXPECT_EQ(storage.getProfile(), std::nullopt);
    EXPECT_EQ(storage.read("User", "name"), std::nullopt);
    EXPECT_FALSE(fs::exists(profileFile("426f62")));
    EXPECT_THAT(storage.getProfiles(), ElementsAre("Ann"));

    // Already gone, so the answer is false; true means that a file was really removed.
    EXPECT_FALSE(storage.removeProfile("Bob"));
    // The empty name would be the profile folder itself.
    EXPECT_FALSE(storage.removeProfile(""));
    EXPECT_FALSE(storage.setProfile(""));
    // 416e6e is "Ann"; neither the repeated removal nor the empty names may touch a neighbour.
    EXPECT_TRUE(fs::is_regular_file(profileFile("416e6e")));

    // Nothing is saved over the removed profile later.
    storage.close();
    EXPECT_FALSE(fs::exists(profileFile("426f62")));
}

TEST_F(StorageTest, ListingSkipsWhatIsNoProfile) {
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Ann"));
    TempFolder::writeFile(profileFile(".tmp-AbC123"), "");
    TempFolder::writeFile(profileFile("416e6e.damaged"), "");
    TempFolder::writeFile(profileFile("notes.txt"), "");
    // Would decode to "Ann" as well; listing it would show the same profile twice.
    TempFolder::writeFile(profileFile("416E6E"), "");
    // The name is that of a valid profile, "Bob", but it is a folder, and only files are listed.
    fs::create_directories(profileFile("426f62"));
    EXPECT_THAT(storage.getProfiles(), ElementsAre("Ann"));
    EXPECT_TRUE(anyLineHas(log.lines('W'), "not a profile file : notes.txt"));
}

// ---- static files ----

TEST_F(StorageTest, UserSettingsGoToTheUserFolder) {
    Properties settings{{"profile", "Bob"}, {"fullscreen", "false"}};
    // The static save takes a bare file name and places it in the user folder worked out from the
    // environment; no storage needs to be installed.
    ASSERT_TRUE(Storage::save("config.ini", settings));
    const std::string file = tmp / "appdata/KQ-App/config.ini";
    const std::string text = TempFolder::readFile(file);
    EXPECT_EQ(text.rfind("#USER CONFIG\n#", 0), 0U) << text;
    EXPECT_TRUE(anyLineHas(log.lines('N'), "[N] : PROFILE : save: " + file));

    // A table with defaults is the usual target of a load: entries of the file replace equal keys,
    // and the others, here w, stay.
    Properties read{{"w", "1024"}, {"profile", "old"}};
    log.clear();
    ASSERT_TRUE(Storage::load("config.ini", read));
    EXPECT_EQ(read.entries(), (Map{{"w", "1024"}, {"profile", "Bob"}, {"fullscreen", "false"}}));
    EXPECT_TRUE(anyLineHas(log.lines('N'), "[N] : PROFILE : load: " + file));

    // A missing file is the normal case at a first start: the answer is false, but no error is
    // logged and the table keeps its three entries.
    EXPECT_FALSE(Storage::load("missing.ini", read));
    EXPECT_TRUE(log.lines('E').empty());
    EXPECT_EQ(read.size(), 3U);
}

// Lets the process write no more than `bytes` into any file while alive.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error code instead, which is the case wanted here.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Lowers the soft limit alone; the hard one stays, so the destructor can raise it again
        // without special rights.
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back first and the handler second. In the other order a long write in between
    // could end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Must be asked before relying on the limit: if setrlimit failed, the write would succeed and
    // the test would fail for the wrong reason.
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(StorageTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    const std::string folder = tmp / "cfg";
    const std::string file = folder + "/config.ini";
    ASSERT_TRUE(Storage::saveFile(file, Properties{{"k", "old"}}));
    const std::string before = TempFolder::readFile(file);

    // A hundred lines of at least 56 bytes, more than 5600 in all, go far beyond the limit set
    // below.
    Properties big;
    for (int i = 0; i < 100; ++i) {
        big.set("key" + std::to_string(i), std::string(50, 'v'));
    }
    // Declared outside the block so that the checks run after the limit is lifted; it holds for
    // every regular file the process writes, not just for the one under test.
    bool saved = true;
    {
        FileSizeLimit limit(before.size() + 10);
        ASSERT_TRUE(limit.ok());
        saved = Storage::saveFile(file, big);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolder::readFile(file), before);
    // The folder listing shows that the half-written temporary was taken away too, not just that
    // the old file survived.
    EXPECT_THAT(folderEntries(folder), ElementsAre("config.ini"));
    EXPECT_TRUE(anyLineHas(log.lines('E'), "PROFILE : save: " + file));
}

TEST_F(StorageTest, ReadOnlyFolderLeavesTheOldFileWhole) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const std::string folder = tmp / "ro";
    const std::string file = folder + "/config.ini";
    ASSERT_TRUE(Storage::saveFile(file, Properties{{"k", "old"}}));
    const std::string before = TempFolder::readFile(file);
    // Without write permission on the folder no new file can be made or renamed in it, though
    // config.ini itself stays writable. The mode is put back before the checks so that the
    // temporary folder can be deleted.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_FALSE(Storage::saveFile(file, Properties{{"k", "new"}}));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(TempFolder::readFile(file), before);
    EXPECT_THAT(folderEntries(folder), ElementsAre("config.ini"));
}

TEST_F(StorageTest, FolderThatCannotBeCreatedIsAnError) {
    // A regular file where a folder is needed makes folder creation fail for every user, the
    // superuser included, so no skip is needed here.
    TempFolder::writeFile(tmp / "blocker", "a file, not a folder");
    EXPECT_FALSE(Storage::saveFile(tmp / "blocker/sub/config.ini", Properties{{"k", "v"}}));
    EXPECT_TRUE(anyLineHas(log.lines('E'), "cannot create folder"));

    Storage storage(tmp / "blocker");
    EXPECT_FALSE(storage.setProfile("Bob"));
    // Listing under a user folder that cannot exist gives an empty list and does not throw.
    EXPECT_TRUE(storage.getProfiles().empty());
}

TEST_F(StorageTest, ANewProfileThatCannotBeWrittenIsNotOpened) {
    TempFolder::writeFile(tmp / "blocker", "a file, not a folder");
    Storage storage(tmp / "blocker");
    // Written while no profile is open; the failed opening below must not swallow it.
    storage.write("s", "k", "kept");
    EXPECT_FALSE(storage.setProfile("Bob"));
    EXPECT_EQ(storage.getProfile(), std::nullopt);
    EXPECT_TRUE(anyLineHas(log.lines('W'), "Bob cannot be written, it is not opened"));
    // Nothing is saved anywhere, and what was written before waits for the next profile.
    storage.save();
    storage.close();
    EXPECT_EQ(storage.read("s", "k"), std::optional<std::string>("kept"));
}

TEST_F(StorageTest, OverLongProfileNamesAreRefusedWhenMade) {
    Storage storage(userDir());
    // 123 bytes make a file name of 246 characters, 255 with the longest damaged copy's suffix.
    const std::string longest(123, 'n');
    // 124 bytes would give 248 hex characters, and 257 with the nine of ".damaged2", past the
    // usual 255 for a file name. The limit is thus set by the damaged copies and not by the
    // profile file alone.
    const std::string tooLong(124, 'n');
    EXPECT_TRUE(storage.setProfile(longest));
    // Refused before the open profile is left, unlike an unreadable one, which leaves no profile
    // open.
    EXPECT_FALSE(storage.setProfile(tooLong));
    EXPECT_TRUE(anyLineHas(log.lines('E'), "load profile : the name is too long (124 bytes; at most 123)"));
    // The profile open before stays open and is saved as before.
    EXPECT_EQ(storage.getProfile(), std::optional<std::string>(longest));
    storage.write("s", "k", "v");
    storage.close();
    EXPECT_TRUE(fs::exists(profileFile(Storage::IDtoFN(longest))));
    EXPECT_THAT(storage.getProfiles(), ElementsAre(longest));
}

TEST_F(StorageTest, StaleTemporariesOfKilledSavesAreRemovedWhenTheFolderIsOpened) {
    const std::string folder = userDir() + "/profile";
    fs::create_directories(folder);
    const std::string stale = folder + "/.tmp-AbC123";
    const std::string young = folder + "/.tmp-XyZ789";
    // A temporary has exactly six characters after ".tmp-"; this one has seven, so it is foreign
    // and must stay however old it is.
    const std::string other = folder + "/.tmp-notours";
    // All three hold the same text, so name and age alone can decide which one goes.
    for (const auto& f : {stale, young, other}) TempFolder::writeFile(f, "half a save");
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(Storage::STALE_TEMP_SECONDS * 2);
    fs::last_write_time(stale, old);
    fs::last_write_time(other, old);
    Storage storage(userDir());
    // Listing is what triggers the cleaning here; the temporaries themselves are never reported as
    // profiles.
    EXPECT_TRUE(storage.getProfiles().empty());
    EXPECT_FALSE(fs::exists(stale));
    // One that may belong to a save running now, and what is not a temporary, stay.
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(anyLineHas(log.lines('N'), "removed the temporary file of an unfinished save : " + stale));

    // Opening a profile first cleans as well.
    TempFolder::writeFile(stale, "half a save");
    // Writing the file again made it young, so it has to be aged a second time.
    fs::last_write_time(stale, old);
    Storage second(userDir());
    EXPECT_TRUE(second.setProfile("Ann"));
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(StorageTest, AtStartEveryTemporaryOlderThanTheRunningCopyGoes) {
    const std::string user = userDir();
    fs::create_directories(user + "/profile");
    // Taken before the files are made; each is then set relative to it, which makes the outcome
    // independent of how fast the test runs.
    const auto started = fs::file_time_type::clock::now();
    const std::string days = user + "/.tmp-AbC123";
    const std::string second = user + "/profile/.tmp-XyZ789";
    const std::string after = user + "/.tmp-new456";
    const std::string notOurs = user + "/.tmp-notours";
    // Its name fits the pattern and its target is made old below, so only the fact that it is a
    // link can spare it.
    const std::string link = user + "/profile/.tmp-link01";
    const std::string target = tmp / "target";
    for (const auto& f : {days, second, after, notOurs, target}) TempFolder::writeFile(f, "half a save");
    fs::create_symlink(target, link);
    fs::last_write_time(days, started - std::chrono::hours(72));
    fs::last_write_time(second, started - std::chrono::seconds(1));
    fs::last_write_time(notOurs, started - std::chrono::hours(72));
    fs::last_write_time(target, started - std::chrono::hours(72));
    fs::last_write_time(after, started + std::chrono::seconds(1));
    // One call covers both the user folder and the profile folder in it. The limit is the given
    // start time here and not STALE_TEMP_SECONDS, so a file one second older goes.
    Storage::removeStaleTemporaries(user, started);
    EXPECT_FALSE(fs::exists(days));
    // A second before this copy started is old enough: the lock says no other copy runs.
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(after));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(anyLineHas(log.lines('N'), "removed the temporary file of an unfinished save : " + days));
}

TEST_F(StorageTest, ValuesTheirRulesRefuseAreDroppedWithALineWhenTheProfileOpens) {
    using ::kq::engine::ProfileRules;
    ProfileRules::add("map.levels.opened", ProfileRules::Kind::Integer, 1, 58);
    // Both this pattern and the wider "map.level*" match map.levels.level4. Its value 9 would pass
    // the wide rule, yet it must be dropped for being outside 0..3.
    ProfileRules::add("map.levels.level*", ProfileRules::Kind::Integer, 0, 3);
    ProfileRules::add("map.level*", ProfileRules::Kind::Integer, -2147483648.0, 2147483647.0);
    ProfileRules::add("stats.*", ProfileRules::Kind::Number, -1e9, 1e9);
    // The rules are global. Clearing them from a destructor also works when an ASSERT leaves the
    // function early, so they cannot reach the other tests.
    struct Guard {
        ~Guard() { ::kq::engine::ProfileRules::clear(); }
    } guard;
    const std::string file = profileFile("426f62");
    TempFolder::writeFile(file,
                          "map.levels.opened=2147483647\n"
                          "map.levels.level3=2\n"
                          "map.levels.level4=9\n"
                          "map.level3.best=1200\n"
                          "map.level4.best=lots\n"
                          "stats.served=NaN\n"
                          "stats.money=1e400\n"
                          "stats.time=12.5\n"
                          "stats.count=x7\n"
                          "other.text=anything\n");
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    // Four of ten entries stay. NaN is refused although it parses as a number, 1e400 is too large
    // for a double, and other.text passes because no rule speaks of it.
    EXPECT_EQ(storage.entries().entries(), (Map{{"map.levels.level3", "2"},
                                                {"map.level3.best", "1200"},
                                                {"stats.time", "12.5"},
                                                {"other.text", "anything"}}));
    const auto lines = log.lines('W');
    // One warning for each dropped entry, so nothing disappears from a profile unmentioned.
    EXPECT_EQ(lines.size(), 6U) << log.text();
    EXPECT_TRUE(anyLineHas(lines, file + " : map.levels.opened=2147483647 dropped (outside 1..58)")) << log.text();
    EXPECT_TRUE(anyLineHas(lines, "map.level4.best=lots dropped (not a whole number)")) << log.text();
    EXPECT_TRUE(anyLineHas(lines, "stats.served=NaN dropped")) << log.text();
    // Not saved again, and the next opening says nothing.
    storage.close();
    // close has rewritten the file without the refused entries, which is why opening it again
    // finds nothing to report.
    log.clear();
    const std::string saved = TempFolder::readFile(file);
    EXPECT_EQ(saved.find("2147483647"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("NaN"), std::string::npos) << saved;
    ASSERT_TRUE(storage.setProfile("Bob"));
    EXPECT_TRUE(log.lines('W').empty()) << log.text();
}

// ---- damaged and unreadable files ----

TEST_F(StorageTest, DamagedProfileIsReadAsFarAsValidAndKeptAside) {
    const std::string file = profileFile("426f62");
    // The second of three lines is broken, so entries on both sides of the damage must be found.
    const std::string damaged = "a=1\nb=\\u00\nc=3\n";
    TempFolder::writeFile(file, damaged);
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    EXPECT_EQ(storage.entries().entries(), (Map{{"a", "1"}, {"c", "3"}}));
    EXPECT_TRUE(anyLineHas(log.lines('W'), file + " line 2 : malformed"));
    // Opening it rewrote nothing; a copy of what was there is kept beside it.
    EXPECT_EQ(TempFolder::readFile(file), damaged);
    EXPECT_EQ(TempFolder::readFile(file + ".damaged"), damaged);
    EXPECT_THAT(storage.getProfiles(), ElementsAre("Bob"));

    storage.close();
    // The save drops the broken line for good, while the copy still holds it for a repair by hand.
    EXPECT_EQ(Properties::parse(TempFolder::readFile(file)).entries(), (Map{{"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(TempFolder::readFile(file + ".damaged"), damaged);
}

TEST_F(StorageTest, EveryKindOfDamageLeavesACopyAndALineAndJunkIsNotSavedAgain) {
    // A whole profile as the storage writes it, then damaged in the ways a disk or a copy does.
    std::string whole;
    {
        Storage writer(userDir());
        ASSERT_TRUE(writer.setProfile("Ann"));
        // Values are seven times the index, so the last one, level39, must read 273 at the end of
        // the test.
        for (int i = 0; i < 40; ++i) writer.write("map", "level" + std::to_string(i), std::to_string(i * 7));
        writer.close();
        whole = TempFolder::readFile(profileFile("416e6e"));
        Storage::shutdown();
    }
    std::string random(4096, '\0');
    // A fixed seed with unsigned wrap-around gives the same bytes on every run, so a failure can
    // be repeated.
    uint32_t seed = 12345;
    for (auto& c : random) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    // One past the last line break at or before the middle: the cut leaves only complete lines,
    // and nothing but the missing end line can give it away.
    const auto atLineBreak = whole.rfind('\n', whole.size() / 2) + 1;
    struct Case {
        const char* what;
        std::string bytes;
        const char* sign;
    };
    // Each row pairs the damage with the phrase the warning must contain, so that damage of one
    // kind is not reported as another. In the last row a genuine start stands before the noise,
    // and the header must not make it pass.
    const std::vector<Case> cases = {
        {"cut in a line", whole.substr(0, whole.size() / 2), "the last line is cut"},
        {"cut at a line break", whole.substr(0, atLineBreak), "ends before its end line"},
        {"random bytes", random, "bytes that are no text"},
        {"random bytes after the header", whole.substr(0, 40) + random, "bytes that are no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const std::string file = profileFile("416e6e");
        // The copy of the previous case would keep the name ".damaged" taken, and this one would
        // go to ".damaged2".
        fs::remove(file + ".damaged");
        TempFolder::writeFile(file, c.bytes);
        Storage storage(userDir());
        ASSERT_TRUE(storage.setProfile("Ann"));
        EXPECT_TRUE(anyLineHas(log.lines('W'), c.sign)) << log.text();
        EXPECT_TRUE(anyLineHas(log.lines('W'), "damaged file " + file + " kept as " + file + ".damaged"));
        EXPECT_EQ(TempFolder::readFile(file + ".damaged"), c.bytes);
        const Properties kept = storage.entries();
        for (const auto& [key, value] : kept) {
            for (const char ch : key + value) {
                // The cast matters where char is signed: bytes of a UTF-8 letter would otherwise
                // be negative and count as control characters.
                EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "junk kept: " << key;
            }
        }
        storage.close();
        // Saved again, it reads back whole.
        log.clear();
        Properties again;
        // Loaded with the static call into a fresh table, so no entry still in memory can hide a
        // fault in the file.
        EXPECT_TRUE(Storage::loadFile(file, again));
        EXPECT_TRUE(log.lines('W').empty()) << log.text();
    }
    // The whole file is no damage.
    log.clear();
    TempFolder::writeFile(profileFile("416e6e"), whole);
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Ann"));
    EXPECT_TRUE(log.lines('W').empty()) << log.text();
    EXPECT_EQ(storage.read("map", "level39"), "273");
}

TEST_F(StorageTest, FilesTheFormatAllowsReadWholeAndLeaveNoDamagedCopy) {
    struct Case {
        const char* what;
        std::string bytes;
        Map expected;
    };
    // The counterpart to the damage cases: odd but legal files. The format reads bytes as
    // ISO-8859-1, so UTF-8 typed in an editor becomes two letters for each one and is no damage.
    // Files without a note about an end line are not held to be cut when they lack it, and a line
    // added after #END is read like the others.
    const std::vector<Case> cases = {
        {"ISO-8859-1 letters", "name=Ren\xE9" "e\ncity=K\xF6ln\n", {{"name", "Ren\xC3\xA9" "e"}, {"city", "K\xC3\xB6ln"}}},
        {"UTF-8 as an editor saves it", "name=\xC3\xA9\n", {{"name", "\xC3\x83\xC2\xA9"}}},
        {"a last line without its break", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"written before the end line existed", "#USER CONFIG\n#Sat Dec 14 03:34:05 CET 2024\na=1\nb=2\n",
         {{"a", "1"}, {"b", "2"}}},
        {"the same without its last break", "#USER CONFIG\n#Sat Dec 14 03:34:05 CET 2024\na=1", {{"a", "1"}}},
        {"a byte-order mark", "\xEF\xBB\xBF" "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"DEL and tabs", "a=\x7F\tx\n", {{"a", "\x7F\tx"}}},
        {"a line added after the end line", "#USER CONFIG\n#Sat Dec 14 03:34:05 CET 2024\n"
         "#whole when its last line is #END\na=1\n#END\nb=2", {{"a", "1"}, {"b", "2"}}},
    };
    const std::string file = profileFile("426f62");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        TempFolder::writeFile(file, c.bytes);
        Storage storage(userDir());
        ASSERT_TRUE(storage.setProfile("Bob"));
        EXPECT_EQ(storage.entries().entries(), c.expected);
        EXPECT_TRUE(log.lines('W').empty()) << log.text();
        // A copy here would tell the player that a good file was damaged, and would use up one of
        // the few copy names.
        EXPECT_FALSE(fs::exists(file + ".damaged"));
        // Saved again, it is a file of ours and reads whole as well.
        storage.close();
        log.clear();
        // After the save the same entries must come back from the new spelling, with letters as
        // escapes and with the end line.
        Properties again;
        EXPECT_TRUE(Storage::loadFile(file, again));
        EXPECT_EQ(again.entries(), c.expected);
        EXPECT_TRUE(log.lines('W').empty()) << log.text();
        Storage::shutdown();
    }
}

TEST_F(StorageTest, LinkedUserAndProfileFoldersAreFollowed) {
    // The user folder on another disk, and the profile folder on a third.
    const std::string disk = tmp / "disk";
    const std::string other = tmp / "other";
    fs::create_directories(disk);
    fs::create_directories(other);
    fs::create_directories(tmp / "appdata");
    // The link stands for the user folder itself, so the static save and the storage below must
    // both go through it.
    fs::create_symlink(disk, tmp / "appdata/KQ-App");
    ASSERT_TRUE(Storage::save("config.ini", Properties{{"profile", "Bob"}}));
    EXPECT_TRUE(fs::is_regular_file(disk + "/config.ini"));
    // Made inside the first link's target, so a profile is reached through two links, one after
    // the other.
    fs::create_symlink(other, disk + "/profile");
    Storage storage(Storage::userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    storage.write("map", "x", "1");
    storage.close();
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
    Properties read;
    // Read from the real folder and not through the links, which proves where the file ended up.
    ASSERT_TRUE(Storage::loadFile(other + "/426f62", read));
    EXPECT_EQ(read.get("map.x"), "1");
    EXPECT_THAT(storage.getProfiles(), ElementsAre("Bob"));
}

TEST_F(StorageTest, ALinkInPlaceOfAFileOfOursIsReplacedNotWrittenThrough) {
    // Links where the profile, its damaged copy and a temporary would go, all to one victim.
    const std::string victim = tmp / "victim";
    TempFolder::writeFile(victim, "precious");
    const std::string file = profileFile("426f62");
    // The malformed second line makes opening produce a damaged copy, right where a link to the
    // victim already waits.
    TempFolder::writeFile(file, "a=1\nb=\\u00\n");
    fs::create_symlink(victim, file + ".damaged");
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    // The link is gone and a regular file has its place; writing through it would have overwritten
    // the victim.
    EXPECT_FALSE(fs::is_symlink(file + ".damaged"));
    EXPECT_EQ(TempFolder::readFile(file + ".damaged"), "a=1\nb=\\u00\n");
    // The profile is already open, so the coming save meets a link it did not see when it read the
    // file.
    fs::remove(file);
    fs::create_symlink(victim, file);
    storage.write("map", "x", "1");
    storage.save();
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(TempFolder::readFile(victim), "precious");
}

TEST_F(StorageTest, DamagedUserSettingsGiveTheirValidEntries) {
    const std::string file = tmp / "appdata/KQ-App/config.ini";
    // The broken escape is in a key this time, and the last line has no line break, which is no
    // damage by itself.
    TempFolder::writeFile(file, "w=800\nbad\\uXYZW=1\nh=600");
    Properties read;
    EXPECT_TRUE(Storage::load("config.ini", read));
    EXPECT_EQ(read.entries(), (Map{{"w", "800"}, {"h", "600"}}));
    EXPECT_EQ(log.lines('W').size(), 2U);  // the line, and the copy kept
}

// Each new damage of one file keeps its own copy while a name is free; then the oldest copy
// is the one replaced. The copies are never taken for profiles, and go with their profile.
TEST_F(StorageTest, DamagedCopiesNeverReplaceEachOtherWhileANameIsFree) {
    const std::string file = profileFile("426f62");
    // Writes damaged text with a number of its own, opens the profile so that a copy is kept, and
    // returns the bytes. The number tells the copies apart later.
    const auto damage = [&](int n) {
        const std::string bytes = "n=" + std::to_string(n) + "\nbad=\\u00\n";
        TempFolder::writeFile(file, bytes);
        Storage storage(userDir());
        EXPECT_TRUE(storage.setProfile("Bob"));
        return bytes;
    };
    std::vector<std::string> held;
    // Fills every free name, one copy for each damage, in the order of the list below.
    for (int n = 1; n <= Storage::MAX_DAMAGED_COPIES; ++n) {
        held.push_back(damage(n));
    }
    const std::vector<std::string> names = {".damaged", ".damaged2", ".damaged3", ".damaged4", ".damaged5"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(TempFolder::readFile(file + names[i]), held[i]);
    }
    // All names taken: the sixth damage replaces the oldest copy (the third, made oldest).
    fs::last_write_time(file + ".damaged3", fs::file_time_type::clock::now() - std::chrono::hours(48));
    const std::string sixth = damage(6);
    EXPECT_EQ(TempFolder::readFile(file + ".damaged3"), sixth);
    EXPECT_EQ(TempFolder::readFile(file + ".damaged"), held[0]);
    EXPECT_EQ(TempFolder::readFile(file + ".damaged5"), held[4]);
    EXPECT_FALSE(fs::exists(file + ".damaged6"));

    Storage storage(userDir());
    EXPECT_THAT(storage.getProfiles(), ElementsAre("Bob"));
    EXPECT_FALSE(anyLineHas(log.lines('W'), "not a profile file"));
    EXPECT_TRUE(storage.removeProfile("Bob"));
    // The five copies were removed along with the profile, so nothing under its name is left in
    // the folder.
    EXPECT_THAT(folderEntries(userDir() + "/profile"), ::testing::IsEmpty());
}

// A file past the bounds is moved aside whole (the same file: nothing of it was read or
// copied), one error line says so, and the program starts as with no file: a profile opens
// empty, the user settings are empty.
TEST_F(StorageTest, AFileOverItsBoundsIsMovedAsideUnreadAndTheStartIsAsWithoutIt) {
    struct Case {
        const char* name;
        bool profile;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    // Resizing extends the file without writing the added bytes, so on common file systems the 1
    // GB case takes hardly any disk space.
    const auto sparse = [](std::uint64_t size) {
        return [size](const std::string& path) {
            TempFolder::writeFile(path, "a=1\n");
            fs::resize_file(path, size);
        };
    };
    // Lines such as "k20000=1" are at most nine bytes with the break, so 20001 of them stay below
    // 200 KB, far under the 4194304 bytes. Only the bound on entries can refuse this file.
    const auto keys = [](std::size_t count) {
        return [count](const std::string& path) {
            std::string text;
            for (std::size_t i = 0; i < count; ++i) {
                text += "k" + std::to_string(i) + "=1\n";
            }
            TempFolder::writeFile(path, text);
        };
    };
    const std::vector<Case> cases = {
        {"profile of 1 GB", true, sparse(std::uint64_t{1} << 30), "1073741824 bytes, more than the 4194304"},
        {"profile one byte over", true, sparse(Storage::MAX_FILE_BYTES + 1), "4194305 bytes"},
        {"profile of too many keys", true, keys(Storage::MAX_KEYS + 1), "20001 entries, more than the 20000"},
        {"config.ini of 1 GB", false, sparse(std::uint64_t{1} << 30), "1073741824 bytes"},
        {"config.ini of too many keys", false, keys(Storage::MAX_KEYS + 1), "20001 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders start fresh for each case, so that the name ".damaged" is free and the kept
        // file is surely this one's.
        fs::remove_all(tmp / "appdata");
        fs::remove_all(userDir());
        log.clear();
        const std::string file =
            c.profile ? profileFile("426f62") : std::string(tmp / "appdata/KQ-App/config.ini");
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        struct stat before{};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        if (c.profile) {
            Storage storage(userDir());
            // Opening still succeeds: with the big file out of the way, the profile is treated as
            // new.
            ASSERT_TRUE(storage.setProfile("Bob"));
            EXPECT_TRUE(storage.entries().empty());
            // A new file of its own.
            EXPECT_EQ(Properties::parse(TempFolder::readFile(file)).size(), 0U);
        } else {
            Properties read;
            // For the settings the answer is false, just as for a missing file, so a caller keeps
            // its defaults; no new file is made either.
            EXPECT_FALSE(Storage::load("config.ini", read));
            EXPECT_TRUE(read.empty());
            EXPECT_FALSE(fs::exists(file));
        }
        struct stat aside{};
        ASSERT_EQ(::stat((file + ".damaged").c_str(), &aside), 0);
        // The same inode number means that the file was renamed; a copy would have another one.
        EXPECT_EQ(aside.st_ino, before.st_ino);
        EXPECT_EQ(aside.st_size, before.st_size);
        ASSERT_EQ(log.lines('E').size(), 1U) << log.text();
        EXPECT_THAT(log.lines('E')[0], HasSubstr(c.says));
        EXPECT_THAT(log.lines('E')[0], HasSubstr("kept aside as " + file + ".damaged"));
        EXPECT_THAT(log.text(), ::testing::Not(HasSubstr("\tat "))) << "a stack trace for a file";
    }
}

// An oversized profile that cannot be moved aside (every copy's name is a folder here) is
// not opened, so no save replaces it.
TEST_F(StorageTest, AnOversizedProfileThatCannotBeMovedAsideIsNotOpenedNorSavedOver) {
    const std::string file = profileFile("426f62");
    TempFolder::writeFile(file, "a=1\n");
    // One byte over the bound is enough, and the file is extended without writing 4 MB of text.
    fs::resize_file(file, Storage::MAX_FILE_BYTES + 1);
    // A file cannot be renamed over a folder, and these are all the names a copy may have, so
    // every way out is blocked.
    for (const char* suffix : {".damaged", ".damaged2", ".damaged3", ".damaged4", ".damaged5"}) {
        TempFolder::writeFile(file + suffix + "/inside", "x");
    }
    Storage storage(userDir());
    EXPECT_FALSE(storage.setProfile("Bob"));
    EXPECT_EQ(storage.getProfile(), std::nullopt);
    // With no profile open this has nothing to write to; the unchanged size below shows that the
    // refused file is still there.
    storage.save();
    EXPECT_EQ(fs::file_size(file), Storage::MAX_FILE_BYTES + 1);
    ASSERT_EQ(log.lines('E').size(), 1U) << log.text();
    EXPECT_THAT(log.lines('E')[0], HasSubstr("cannot be kept aside"));
}

// The bounds hold on the writing side too: a table the next start would refuse is not
// written, and the file there stays as it was.
TEST_F(StorageTest, ASaveOverTheBoundsLeavesTheOldFile) {
    const std::string file = tmp / "appdata/KQ-App/config.ini";
    ASSERT_TRUE(Storage::save("config.ini", Properties{{"w", "800"}}));
    const std::string before = TempFolder::readFile(file);
    Properties many;
    // The loop includes MAX_KEYS itself, which makes one entry more than the bound allows.
    for (std::size_t i = 0; i <= Storage::MAX_KEYS; ++i) {
        many.set("k" + std::to_string(i), "1");
    }
    // The value alone fills the bound, so the key and the header push the written text over it.
    Properties large{{"big", std::string(Storage::MAX_FILE_BYTES, 'x')}};
    for (const Properties* table : {&many, &large}) {
        log.clear();
        EXPECT_FALSE(Storage::save("config.ini", *table));
        EXPECT_EQ(log.lines('E').size(), 1U);
        // Refusing must come before the old file is touched, or the user would lose good settings
        // to a table that cannot be read again.
        EXPECT_EQ(TempFolder::readFile(file), before);
    }
}

// A profile file that is a link is replaced by a file of its own at its first save; that
// once, a warning names the link and its target, which keeps what it held.
TEST_F(StorageTest, ALinkedProfileFileIsToldOnceWhenItIsReplaced) {
    const std::string target = tmp / "elsewhere/bob.profile";
    TempFolder::writeFile(target, "map.x=1\n");
    const std::string file = profileFile("426f62");
    fs::create_directories(fs::path(file).parent_path());
    fs::create_symlink(target, file);
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    EXPECT_EQ(storage.read("map", "x"), "1");
    // Reading through the link is fine and gives no warning; the message belongs to the moment the
    // link is replaced.
    EXPECT_TRUE(log.lines('W').empty()) << log.text();
    storage.write("map", "y", "2");
    // The first save replaces the link with a regular file and warns; the second finds that
    // regular file and has nothing to tell.
    storage.save();
    storage.save();
    const auto warnings = log.lines('W');
    ASSERT_EQ(warnings.size(), 1U) << log.text();
    EXPECT_THAT(warnings[0], HasSubstr(file + " was a link to " + target));
    EXPECT_FALSE(fs::is_symlink(file));
    // The target keeps its old entry and does not get map.y, so from here on the two files go
    // separate ways.
    EXPECT_EQ(TempFolder::readFile(target), "map.x=1\n");
    const Properties saved = Properties::parse(TempFolder::readFile(file));
    EXPECT_EQ(saved.get("map.x"), "1");
    EXPECT_EQ(saved.get("map.y"), "2");
}

TEST_F(StorageTest, UnreadableProfileIsNotOpenedAndNeverSavedOver) {
    // A folder where the profile file should be: it exists, and reading it fails.
    const std::string file = profileFile("426f62");
    TempFolder::writeFile(file + "/inside", "precious");
    Storage storage(userDir());
    // Opened first, to show what a failed switch does to the profile that is being left.
    ASSERT_TRUE(storage.setProfile("Ann"));
    storage.write("User", "name", "Ann");

    EXPECT_FALSE(storage.setProfile("Bob"));
    // Neither Bob nor Ann is open now. Staying with Ann would put what the player types next into
    // the wrong profile.
    EXPECT_EQ(storage.getProfile(), std::nullopt);
    EXPECT_FALSE(log.lines('E').empty());
    storage.write("User", "name", "typed after");
    storage.save();
    storage.close();
    // Shows that the save and the close after the failed opening did not replace the folder or
    // anything in it.
    EXPECT_EQ(TempFolder::readFile(file + "/inside"), "precious");
    // The profile open before was saved when it was left.
    Storage other(userDir());
    ASSERT_TRUE(other.setProfile("Ann"));
    // Ann's file holds the value from before the switch, not "typed after", which was written
    // while no profile was open.
    EXPECT_EQ(other.read("User", "name"), "Ann");
}

TEST_F(StorageTest, UnreadablePermissionsLeaveTheFileAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const std::string file = profileFile("426f62");
    TempFolder::writeFile(file, "a=1\n");
    // Mode 0 forbids reading the file, but the folder around it stays writable, so a save by
    // rename could still replace it. Only the refusal to open keeps the contents.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    Storage storage(userDir());
    EXPECT_FALSE(storage.setProfile("Bob"));
    // Has no open profile to save. The mode is restored after it so that the contents can be
    // compared.
    storage.close();
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(TempFolder::readFile(file), "a=1\n");
}

// ---- threads ----

TEST_F(StorageTest, ConcurrentWritesAreAllKept) {
    Storage storage(userDir());
    ASSERT_TRUE(storage.setProfile("Bob"));
    constexpr int THREADS = 4;
    constexpr int WRITES = 300;
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t) {
        writers.emplace_back([&storage, t] {
            for (int i = 0; i < WRITES; ++i) {
                // The thread number is part of the key, so no two threads write the same entry and
                // each write can be checked for on its own.
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                storage.write("User", key, "v" + key);
                if (i % 3 == 0) {
                    // Every third round adds an entry and deletes it again, which makes deletions
                    // run among the writes and saves of other threads.
                    storage.write("User", key + "-gone", "x");
                    storage.deleteValue("User", key + "-gone");
                }
            }
        });
    }
    // Saves and reads run on this thread while the writers are busy, so the table is being written
    // out while it changes. What read returns is ignored, as the entry may not exist yet.
    for (int i = 0; i < 20; ++i) {
        storage.save();
        (void)storage.read("User", "0-0");
    }
    for (auto& writer : writers) {
        writer.join();
    }
    // Only after every writer has joined, so this last save holds the complete table.
    storage.close();

    Storage reopened(userDir());
    ASSERT_TRUE(reopened.setProfile("Bob"));
    const Properties entries = reopened.entries();
    // Exactly 4 * 300 = 1200: fewer would mean a lost write, more that a "-gone" entry outlived
    // its deletion.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(THREADS * WRITES));
    for (int t = 0; t < THREADS; ++t) {
        for (int i = 0; i < WRITES; ++i) {
            const std::string key = std::to_string(t) + "-" + std::to_string(i);
            // ASSERT stops at the first wrong entry instead of printing up to 1200 failures.
            ASSERT_EQ(entries.get("User." + key), "v" + key);
        }
    }
}

}  // namespace
}  // namespace kq::desktop::engine
