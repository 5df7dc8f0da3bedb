/*
 * Checks how the desktop DataManager finds, opens and decodes resources. A name is looked for in
 * the archive first and then below the data folder; a leading slash bypasses both, and names that
 * climb out are refused. The fixture gives some names to both places with different content, so
 * the result shows which one answered. Images take a running number per load and may be
 * prefetched. The last tests use the static functions, which work on the packaged archive and the
 * current directory.
 */
#include "desktop/engine/DataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "desktop/engine/ResourceArchive.h"
#include "engine/xml/Attributes.h"
#include "headless/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingDir.h"

namespace kq::desktop::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::LogCapture;
using test::TempFolder;

// Gives an empty string when the archive has no such member.
std::string bytesOf(const char* packagedMember) {
    const auto bytes = ResourceArchive::packaged().member(packagedMember);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                 : std::string();
}

// Keeps a missing stream (nullopt) apart from an empty file (an empty string). Reading begins at
// the stream's current position, which the seek test relies on.
std::optional<std::string> readAll(std::istream* in) {
    if (in == nullptr) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

// A data folder beside a file that no resource name may reach, and a small archive whose
// members partly share names with the folder's files.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lies one level above the data folder, as the target for names that try to climb out.
        TempFolder::writeFile(tmp / "outside.txt", "secret");
        TempFolder::writeFile(data("shared.txt"), "from folder");
        TempFolder::writeFile(data("only-folder.txt"), "folder only");
        TempFolder::writeFile(data("empty.txt"), "");
        TempFolder::writeFile(data("sub/deep.txt"), "deep");
        TempFolder::writeFile(data("image.png"), icon);
        TempFolder::writeFile(data("folder-image.png"), icon);
        TempFolder::writeFile(data("broken.png"), "not a picture");
    }

    std::string data(const std::string& name) const { return tmp / ("data/" + name); }

    std::optional<std::string> content(const std::string& name) {
        const auto resource = manager->getResource(name);
        // The stream belongs to the resource, which stays in scope until everything is read.
        return resource ? readAll(resource->getStream()) : std::nullopt;
    }

    // The order of these members matters: entries points into logo's bytes, the archive is built
    // from entries, and the manager from the archive and tmp. Each must exist before the next and
    // outlive it.
    const std::string logo = bytesOf("logo.png");  // 256 x 128
    const std::string icon = bytesOf("icon/icon.png");  // 32 x 32
    // Both texts are 12 bytes long. image.png is the 256-pixel logo here but the 32-pixel icon in
    // the folder, so its width tells which was found.
    const ResourceArchive::Entry entries[3] = {
        {"shared.txt", "from archive", 12},
        {"only-archive.txt", "archive only", 12},
        {"image.png", logo.data(), logo.size()},
    };
    const ResourceArchive archive{entries};
    TempFolder tmp;
    // Created before SetUp writes the files, so the folder is consulted at each request and not
    // listed in advance.
    std::shared_ptr<DataManager> manager = std::make_shared<DataManager>(archive, tmp / "data");
    LogCapture log;
};

// Also shows how names are normalized: backslashes count as slashes, "." and empty parts vanish,
// and ".." is allowed as long as it stays inside the folder.
TEST_F(DataManagerTest, ArchiveComesBeforeTheDataFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"shared.txt", "from archive"},
        {"only-archive.txt", "archive only"},
        {"only-folder.txt", "folder only"},
        {"sub/deep.txt", "deep"},
        {"sub\\deep.txt", "deep"},
        {"./sub//deep.txt", "deep"},
        {"sub/../only-folder.txt", "folder only"},
        {"missing.txt", std::nullopt},
        {"sub", std::nullopt},  // a folder is no resource
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content(c.name), c.found) << c.name;
    }
    // A miss is the scopes' to report.
    EXPECT_EQ(log.text(), "");
}

TEST_F(DataManagerTest, ResourceCarriesItsLengthAndTheNameAsAsked) {
    struct Case {
        const char* name;
        int64_t size;
    };
    for (const Case& c : {Case{"shared.txt", 12}, Case{"only-folder.txt", 11},
                          Case{"empty.txt", 0}, Case{"./sub//deep.txt", 4}}) {
        const auto resource = manager->getResource(c.name);
        ASSERT_NE(resource, nullptr) << c.name;
        EXPECT_EQ(resource->getSize(), c.size) << c.name;
        // The name is kept as asked: "./sub//deep.txt" stays unchanged although the 4 bytes come
        // from sub/deep.txt.
        EXPECT_EQ(resource->getPath(), std::optional<std::string>(c.name));
        EXPECT_EQ(resource->getService(), manager);
    }
}

TEST_F(DataManagerTest, ArchiveStreamsSeekAndReportTheirLength) {
    const auto resource = manager->getResource("only-archive.txt");
    ASSERT_NE(resource, nullptr);
    std::istream& in = *resource->getStream();
    // Nothing has been read yet, so the whole length is available.
    EXPECT_EQ(in.rdbuf()->in_avail(), 12);
    // 4 back from the end of 12 bytes is offset 8, where "only" begins; the absolute seek below
    // reaches the same place.
    in.seekg(-4, std::ios::end);
    EXPECT_EQ(readAll(&in), "only");
    in.clear();
    in.seekg(8);
    std::string word(4, '\0');
    in.read(word.data(), 4);
    EXPECT_EQ(word, "only");
    // One more than the length of 12.
    in.seekg(13);
    EXPECT_TRUE(in.fail());  // past the end
}

TEST_F(DataManagerTest, LeadingSlashSkipsTheArchiveAndNamesAnAbsoluteFile) {
    // The archive has this member without the slash; with it, the name means a file in the root
    // directory.
    EXPECT_EQ(content("/only-archive.txt"), std::nullopt);
    EXPECT_EQ(content(data("shared.txt")), "from folder");
    EXPECT_EQ(content(tmp / "outside.txt"), "secret");
}

// In "sub/../../outside.txt" the depth goes to 1, back to 0 and then below the folder, which is
// refused. Backslash forms are judged the same way, and an absolute name may not climb above the
// root.
TEST_F(DataManagerTest, NamesThatClimbOutOfTheDataFolderAreRefused) {
    for (const char* name : {"../outside.txt", "..", "sub/../../outside.txt", "..\\outside.txt",
                             "sub\\..\\..\\outside.txt", "/../outside.txt"}) {
        // Cleared for each name, so that a message from an earlier one cannot satisfy the check.
        log.clear();
        EXPECT_EQ(content(name), std::nullopt) << name;
        EXPECT_EQ(manager->getImage(name), nullptr) << name;
        EXPECT_THAT(log.text(), HasSubstr("leaves the data folder")) << name;
    }
    // The explicit length of 3 keeps the zero byte in the name; a plain literal would end at "a".
    EXPECT_EQ(DataManager::filePath("data", std::string("a\0b", 3)), std::nullopt);
}

// Pure text work, so none of these paths needs to exist. An empty folder becomes ".", "a/.." comes
// down to the folder itself, and a name with a leading slash ignores the folder: "/x/../y" gives
// "/y".
TEST_F(DataManagerTest, FilePathsStayBelowTheDataFolder) {
    struct Case {
        const char* dir;
        const char* name;
        const char* path;
    };
    for (const Case& c : {Case{"d", "a/b.png", "d/a/b.png"}, Case{"d/", "a//./b", "d/a/b"},
                          Case{"", "a\\b", "./a/b"}, Case{"d", "a/..", "d"},
                          Case{"d", "/x/../y", "/y"}, Case{"d", "/", "/"}}) {
        EXPECT_EQ(DataManager::filePath(c.dir, c.name), std::optional<std::string>(c.path))
            << c.dir << " + " << c.name;
    }
}

// The number goes up with every getImage call, failed ones included: two loads give 2, the missing
// file 3 and the broken one 4.
TEST_F(DataManagerTest, ImagesAreDecodedAndEachLoadTakesANumber) {
    EXPECT_EQ(manager->getResID(), 0);
    const auto fromArchive = manager->getImage("image.png");
    ASSERT_NE(fromArchive, nullptr);
    EXPECT_EQ(fromArchive->getWidth(), 256);  // the archive's logo, not the folder's icon
    const auto fromFolder = manager->getImage("folder-image.png");
    ASSERT_NE(fromFolder, nullptr);
    EXPECT_EQ(fromFolder->getWidth(), 32);
    EXPECT_EQ(fromFolder->getHeight(), 32);
    EXPECT_EQ(manager->getResID(), 2);

    // A missing image is silent, whereas a file that is there but cannot be decoded logs an error.
    EXPECT_EQ(manager->getImage("missing.png"), nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(manager->getResID(), 3);

    EXPECT_EQ(manager->getImage("broken.png"), nullptr);
    EXPECT_THAT(log.lines('E'), ElementsAre(HasSubstr("broken.png")));
    EXPECT_EQ(manager->getResID(), 4);
}

TEST_F(DataManagerTest, OnlyNumbersHandedOutCanBeWaitedFor) {
    // The only load, so number 0 is the only one handed out and 1 is the next one free.
    manager->getImage("folder-image.png");
    EXPECT_TRUE(manager->loadResource(0));
    EXPECT_FALSE(manager->loadResource(1));
    EXPECT_FALSE(manager->loadResource(-1));
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("img failed to load : 1"),
                                            HasSubstr("img failed to load : -1")));
}

// A prefetched PNG is decoded on the pool and the next getImage of that name takes it: the
// file is read once (deleting it afterwards changes nothing for that call); names that are
// no PNG the lookup finds are refused; dropped prefetches leave getImage to the file.
TEST_F(DataManagerTest, PrefetchedImagesAreDecodedOnceAndTakenByTheNextLoad) {
    EXPECT_TRUE(manager->prefetchImage("folder-image.png"));
    EXPECT_TRUE(manager->prefetchImage("folder-image.png"));  // already waiting: no second decode
    EXPECT_TRUE(manager->prefetchImage("image.png"));         // the archive's member
    // Refused for different reasons: no such file, no PNG, a folder, a path out of the data
    // folder, and no name at all.
    for (const char* refused : {"missing.png", "shared.txt", "sub", "../image.png", ""}) {
        EXPECT_FALSE(manager->prefetchImage(refused)) << refused;
    }
    // Removed as soon as prefetchImage has returned, so the bytes must have been read by then,
    // even if the decoding still runs.
    std::filesystem::remove(data("folder-image.png"));
    const auto taken = manager->getImage("folder-image.png");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getWidth(), 32);
    EXPECT_EQ(manager->getImage("folder-image.png"), nullptr);  // taken once; the file is gone
    // Prefetching takes no numbers; only the two getImage calls count, the failed one included.
    EXPECT_EQ(manager->getResID(), 2);

    TempFolder::writeFile(data("folder-image.png"), icon);
    EXPECT_TRUE(manager->prefetchImage("folder-image.png"));
    manager->dropPrefetched();
    // With the waiting image dropped and the file gone, the next load has nothing left to use and
    // gives null.
    std::filesystem::remove(data("folder-image.png"));
    EXPECT_EQ(manager->getImage("folder-image.png"), nullptr);
    const auto member = manager->getImage("image.png");  // dropped too: decoded here
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getWidth(), 256);
}

// ---- the static lookup over the packaged archive and the working directory ----------------

TEST(DataManagerStaticTest, PackagedArchiveHidesFilesOfTheWorkingDirectory) {
    TempFolder cwd;
    TempFolder::writeFile(cwd / "logo.png", "not the logo");
    TempFolder::writeFile(cwd / "level.xml", "<screen/>");
    // Declared after cwd and so destroyed before it, while the folder still exists.
    const test::WorkingDir in(cwd.path());

    // The stream is a temporary that lives until the end of the full expression, long enough for
    // readAll to finish with the raw pointer.
    EXPECT_EQ(readAll(DataManager::getStream("logo.png").get()), bytesOf("logo.png"));
    EXPECT_EQ(readAll(DataManager::getStream("level.xml").get()), "<screen/>");
    // The slash leads past both the archive and the working directory to the root of the file
    // system.
    EXPECT_EQ(readAll(DataManager::getStream("/logo.png").get()), std::nullopt);
    EXPECT_EQ(DataManager::getStream("missing.xml"), nullptr);
}

TEST(DataManagerStaticTest, SettingsFileIsMergedOverTheRecord) {
    TempFolder cwd;
    // The lines cover a comment, "=" and ":" with and without spaces, an escape with two hex
    // digits where four are needed, and a Windows line ending.
    TempFolder::writeFile(cwd / "config.ini",
                          "# packaged settings\n"
                          "w = 1024\n"
                          "h  :  768\n"
                          "title=vantrel2\n"
                          "broken=\\u12\n"
                          "fullscreen=false\r\n");
    const test::WorkingDir in(cwd.path());
    LogCapture log;
    xml::Attributes cfg;
    cfg.set("title", "old");
    cfg.set("keep", "yes");

    // One bad line does not make the load fail: it is skipped and the lines after it still count.
    EXPECT_TRUE(DataManager::loadINI("config.ini", cfg));
    // Values from the file replace those already set, as with title, while keys the file does not
    // name, such as keep, survive.
    EXPECT_EQ(cfg.values(), (xml::Attributes::Values{{"w", "1024"},
                                                     {"h", "768"},
                                                     {"title", "vantrel2"},
                                                     {"fullscreen", "false"},
                                                     {"keep", "yes"}}));
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("config.ini line 5 skipped")));
}

TEST(DataManagerStaticTest, MissingSettingsFileChangesNothing) {
    TempFolder cwd;
    const test::WorkingDir in(cwd.path());
    xml::Attributes cfg;
    cfg.set("w", "800");
    // A missing file counts as success, so the settings file is optional.
    EXPECT_TRUE(DataManager::loadINI("config.ini", cfg));
    EXPECT_EQ(cfg.values(), (xml::Attributes::Values{{"w", "800"}}));
}

}  // namespace
}  // namespace kq::desktop::engine
