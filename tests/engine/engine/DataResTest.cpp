/*
 * Checks how a file name is resolved against a list of folders and an optional language folder,
 * and what is cached, logged or copied on the way. The in-memory service records each path it is
 * asked for, so tests can compare the exact search order as well as the file found. Lookups go
 * from the resource object to the global service, while the language comes from a global supplier
 * function; the fixture clears both after each test. The last test needs neither and works on a
 * single opened resource.
 */
#include "engine/engine/DataRes.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::engine {
namespace {

using test::FakeImage;
using test::LogCapture;
using test::MemoryDataManager;
using Names = std::vector<std::string>;

class DataResTest : public testing::Test {
protected:
    void SetUp() override { files_ = MemoryDataManager::install(); }
    void TearDown() override {
        DataManager::Reset();
        // The supplier is static, so a language left set here would add candidates to the searches
        // of later tests.
        DataRes::setLanguageFolder(nullptr);
    }

    // The folder is captured by value because the supplier is called long after this function has
    // returned. An empty optional means that no language candidates are produced.
    static void language(std::optional<std::string> folder) {
        DataRes::setLanguageFolder([folder] { return folder; });
    }

    std::shared_ptr<MemoryDataManager> files_;
    LogCapture log_;
};

// Every candidate asked for when nothing is found, in order.
struct OrderCase {
    const char* label;
    Names folders;  // in the order addPath is called
    std::optional<std::string> language;
    // Full list of paths expected at the service; the search has to miss on every one for the list
    // to be complete.
    Names asked;
};

TEST_F(DataResTest, CandidateOrder) {
    // Each added folder goes to the front, so adding "a" then "b" searches "b" first. Every folder
    // is tried with the language in front and then without, and the bare name follows in the same
    // two forms.
    const OrderCase cases[] = {
        {"no folders, no language", {}, std::nullopt, {"n.xml"}},
        {"no folders", {}, "de", {"de/n.xml", "n.xml"}},
        {"one folder, no language", {"a"}, std::nullopt, {"a/n.xml", "n.xml"}},
        {"one folder", {"a"}, "de", {"de/a/n.xml", "a/n.xml", "de/n.xml", "n.xml"}},
        {"folder added last first",
         {"a", "b"},
         "de",
         {"de/b/n.xml", "b/n.xml", "de/a/n.xml", "a/n.xml", "de/n.xml", "n.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        language(c.language);
        DataRes res;
        for (const auto& folder : c.folders) {
            res.addPath(folder);
        }
        files_->clearRequests();
        EXPECT_EQ(res.getResource("n.xml"), nullptr);
        EXPECT_EQ(files_->requests(), c.asked);
        // Clearing between the two lookups lets the image search be compared with the same list,
        // which proves that both kinds of lookup share one order.
        files_->clearRequests();
        EXPECT_EQ(res.getImage("n.xml"), nullptr);
        EXPECT_EQ(files_->requests(), c.asked);
    }
}

// Which of several existing files a name resolves to.
TEST_F(DataResTest, FirstCandidateFoundWins) {
    struct Case {
        const char* label;
        Names present;
        const char* expected;
    };
    const Case cases[] = {
        {"language folder over plain folder", {"b/n.xml", "de/b/n.xml"}, "de/b/n.xml"},
        {"front folder over later folder", {"a/n.xml", "b/n.xml"}, "b/n.xml"},
        {"any folder over the language's bare name", {"a/n.xml", "de/n.xml"}, "a/n.xml"},
        {"language's bare name over bare name", {"n.xml", "de/n.xml"}, "de/n.xml"},
        {"bare name last", {"n.xml"}, "n.xml"},
    };
    language("de");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new service for each case keeps the files of earlier cases from being found.
        auto manager = MemoryDataManager::install();
        for (const auto& name : c.present) {
            // The content equals the path, so reading the stream shows which file was really
            // opened, independently of what getPath reports.
            manager->addFile(name, name);
        }
        DataRes res;
        res.addPath("a");
        res.addPath("b");
        const auto found = res.getResource("n.xml");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPath(), std::optional<std::string>(c.expected));
        std::string content;
        std::getline(*found->getStream(), content);
        EXPECT_EQ(content, c.expected);
    }
    // Candidates that miss before the hit are not reported; a warning belongs to a search that
    // fails as a whole.
    EXPECT_TRUE(log_.lines('W').empty());
}

TEST_F(DataResTest, MissesAreLoggedWithTheFolders) {
    // The constructor's folder comes first in time but "common" is put in front of it, hence
    // "common ; screens" in the messages. With no folders the text simply ends after the colon and
    // space.
    DataRes res("screens");
    res.addPath("common");
    EXPECT_EQ(res.getResource("menu.xml"), nullptr);
    EXPECT_EQ(res.getImage("logo.png"), nullptr);
    DataRes empty;
    EXPECT_EQ(empty.getResource("x"), nullptr);
    EXPECT_EQ(log_.lines(), (Names{
                                "[W] : DataRes : file menu.xml not found on path: common ; screens",
                                "[W] : DataRes : image logo.png not found on path: common ; screens",
                                "[W] : DataRes : file x not found on path: ",
                            }));
}

TEST_F(DataResTest, TryFormsDoNotSearchFoldersOrLog) {
    language("de");
    DataRes res("a");
    // This file would be found by getResource, so a null result shows that the try form skips the
    // folder list. Only the language form and the bare name are asked for.
    files_->addFile("a/n.xml", "x");
    EXPECT_EQ(res.tryGetResource("n.xml"), nullptr);
    EXPECT_EQ(res.tryGetImage("n.png"), nullptr);
    EXPECT_EQ(files_->requests(), (Names{"de/n.xml", "n.xml", "de/n.png", "n.png"}));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DataResTest, ImageCacheReuse) {
    const auto logo = FakeImage::create(4, 2, "logo");
    files_->addImage("img/logo.png", logo);
    DataRes res("img");

    EXPECT_EQ(res.getImage("logo.png"), logo);
    EXPECT_EQ(res.getImage("logo.png"), logo);
    EXPECT_EQ(files_->imageLoads("img/logo.png"), 1) << "getImage(N) loads once";

    // A miss is harmless with caching turned off as well: the result is null.
    EXPECT_EQ(res.getImage("uncached.png", false), nullptr);
    files_->addImage("img/other.png", FakeImage::create(1, 1, "other"));
    res.getImage("other.png", false);
    res.getImage("other.png", false);
    EXPECT_EQ(files_->imageLoads("img/other.png"), 2) << "getImage(N, false) does not cache";

    // The cache key is the name as given, case-sensitive.
    files_->addImage("img/LOGO.png", logo);
    res.getImage("LOGO.png");
    EXPECT_EQ(files_->imageLoads("img/LOGO.png"), 1);

    // A miss is not cached: the image is found once it exists.
    EXPECT_EQ(res.getImage("late.png"), nullptr);
    files_->addImage("late.png", logo);
    EXPECT_EQ(res.getImage("late.png"), logo);

    // The first flag drops cached images and the second drops references. The load count stays at
    // 1 after clearing references alone and rises to 2 once the images are dropped.
    res.clear(false, true);
    res.getImage("logo.png");
    EXPECT_EQ(files_->imageLoads("img/logo.png"), 1) << "clearing references keeps images";
    res.clear(true, false);
    res.getImage("logo.png");
    EXPECT_EQ(files_->imageLoads("img/logo.png"), 2);
}

// A record's pictures go to the service as getImage would look them up: each `src` of the
// record and of its child records at any depth, in the order written, a shared child once,
// candidates in the search order up to the first the service has, cached names not at all.
TEST_F(DataResTest, PrefetchAsksForTheCandidatesGetImageWouldLoad) {
    language("de");
    DataRes res;
    res.addPath("a");
    for (const char* name : {"a/p.png", "de/q.png", "r.png", "c.png"}) {
        files_->addImage(name, std::make_shared<FakeImage>(1, 1));
    }
    // Loads the picture into the cache first, so that the record naming "c.png" below must produce
    // no prefetch at all.
    ASSERT_NE(res.getImage("c.png"), nullptr);
    auto record = [](const char* src) {
        auto r = std::make_shared<xml::Attributes>();
        if (src != nullptr) {
            r->set("src", src);
        }
        return r;
    };
    xml::Attributes top;
    top.set("src", "p.png");
    // Placed both directly under the top record and inside the nested one, to show that the second
    // visit adds nothing.
    const auto shared = record("q.png");
    const auto inner = record(nullptr);
    inner->addChild(record("r.png"));
    inner->addChild(shared);
    top.addChild(shared);
    top.addChild(inner);
    top.addChild(record("c.png"));
    top.addChild(record("missing.png"));
    // Removes the request made while loading "c.png"; otherwise the later check for no requests
    // would fail.
    files_->clearRequests();
    res.prefetchImages(top);
    // Records are walked level by level: "missing.png" precedes "r.png" although the nested record
    // was added earlier, because "r.png" sits one level deeper. Each list stops at the first
    // existing file, so "p.png" ends at "a/p.png", while "missing.png" runs through all four
    // candidates.
    EXPECT_EQ(files_->prefetches(),
              (Names{"de/a/p.png", "a/p.png",                                          // p.png
                     "de/a/q.png", "a/q.png", "de/q.png",                              // q.png, once
                     "de/a/missing.png", "a/missing.png", "de/missing.png", "missing.png",
                     "de/a/r.png", "a/r.png", "de/r.png", "r.png"}));                  // r.png
    // A hint only: nothing is loaded, nothing is cached, nothing is logged.
    EXPECT_TRUE(files_->requests().empty());
    EXPECT_EQ(log_.text(), "");
}

TEST_F(DataResTest, Folders) {
    DataRes res("a");
    res.addPath("b");
    res.addPath("a");  // already listed: stays where it is
    EXPECT_EQ(res.getPaths(), (Names{"b", "a"}));
    res.addPath("c");
    res.removePath("b");
    // Removing a folder that is not listed changes nothing and is not an error.
    res.removePath("missing");
    EXPECT_EQ(res.getPaths(), (Names{"c", "a"}));
    res.reset();
    EXPECT_TRUE(res.getPaths().empty());
}

TEST_F(DataResTest, ReferenceDefinitionsIgnoreCase) {
    DataRes res;
    const auto button = std::make_shared<xml::Attributes>();
    res.setRefData("Button", button);
    EXPECT_EQ(res.getRefData("BUTTON"), button);
    EXPECT_EQ(res.getRefData("button"), button);
    EXPECT_EQ(res.getRefData("other"), nullptr);

    const auto replacement = std::make_shared<xml::Attributes>();
    res.setRefData("BUTTON", replacement);
    EXPECT_EQ(res.getRefData("Button"), replacement);
    EXPECT_EQ(res.refs().size(), 1u);
    // Keys are stored in upper case, so code that reads the map directly must use that form. The
    // second definition replaced the first instead of adding an entry.
    EXPECT_EQ(res.refs().count("BUTTON"), 1u);
}

TEST_F(DataResTest, CopyKeepsFoldersOnly) {
    const auto logo = FakeImage::create(1, 1);
    files_->addImage("b/logo.png", logo);
    DataRes res("a");
    res.addPath("b");
    res.setRefData("x", std::make_shared<xml::Attributes>());
    res.getImage("logo.png");

    const auto copy = res.clone();
    // The order is copied as well, since it decides which file wins.
    EXPECT_EQ(copy->getPaths(), (Names{"b", "a"}));
    EXPECT_EQ(copy->getRefData("x"), nullptr);
    copy->getImage("logo.png");
    EXPECT_EQ(files_->imageLoads("b/logo.png"), 2) << "the copy has its own image cache";
    copy->addPath("c");
    // The folder list is a separate copy: adding to the clone leaves the source's search as it
    // was.
    EXPECT_EQ(res.getPaths(), (Names{"b", "a"}));
}

TEST_F(DataResTest, NoServiceIsLoggedNotFatal) {
    // Removes the service that SetUp installed, so the lookups below have nothing to ask.
    DataManager::Reset();
    DataRes res("a");
    EXPECT_EQ(res.getResource("n.xml"), nullptr);
    EXPECT_EQ(res.getImage("n.png"), nullptr);
    EXPECT_EQ(res.tryGetResource("n.xml"), nullptr);
    // One warning each from getResource and getImage; the try form returns null without adding a
    // third.
    EXPECT_EQ(log_.lines('W').size(), 2u);
    EXPECT_NE(log_.text().find("DataManager not initialized"), std::string::npos);
}

TEST(DataManagerResourceTest, SizeAndText) {
    auto manager = std::make_shared<MemoryDataManager>();
    // No size is passed, so it is taken from the stream: six characters are ready, which gives 6.
    DataManager::Resource sized(manager, std::make_unique<std::istringstream>("abcdef"));
    EXPECT_EQ(sized.getSize(), 6) << "bytes readable at once";
    EXPECT_EQ(sized.getPath(), std::nullopt);
    EXPECT_EQ(sized.getService(), manager);

    // A null stream with an explicit size must still be printable, so the text shows "null" for
    // the stream and the size exactly as given.
    DataManager::Resource named(manager, nullptr, -1, "fonts/a.xml");
    const std::string text = named.toString();
    EXPECT_NE(text.find("[path=fonts/a.xml size=-1 is=null]"), std::string::npos) << text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // What follows the "@" is left open.
    EXPECT_EQ(text.rfind("Resource@", 0), 0u) << text;
}

}  // namespace
}  // namespace kq::engine
