// The folder-backed resource service the data tests read the packaged files through.
#include "headless/FolderDataManager.h"

#include <gtest/gtest.h>

#include <iterator>

namespace kq::test {
namespace {

TEST(FolderDataManager, OpensPackagedFilesAndSizesPicturesFromTheirHeaders) {
    auto data = std::make_shared<FolderDataManager>(FolderDataManager::packagedData());
    auto res = data->getResource("config.ini");
    ASSERT_TRUE(res);
    // Reading through stream buffer iterators keeps whitespace, so the search below sees the
    // file's exact text.
    std::string text(std::istreambuf_iterator<char>(*res->getStream()), {});
    EXPECT_NE(text.find("w=1024"), std::string::npos);

    auto logo = data->getImage("images/ui/menu/logo.png");
    ASSERT_TRUE(logo);
    EXPECT_GT(logo->getWidth(), 0);
    EXPECT_GT(logo->getHeight(), 0);
    EXPECT_EQ(data->getImage("images/ui/menu/logo.png"), logo);  // one image per name

    EXPECT_FALSE(data->getImage("config.ini"));  // not a picture
    EXPECT_FALSE(data->getResource("no/such.xml"));
}

TEST(FolderDataManager, RefusesNamesLeavingTheFolder) {
    // The root is one level down, so "../config.ini" points at a file the test above can open. A
    // null result therefore means the name was refused, not that the file was absent.
    auto data = std::make_shared<FolderDataManager>(FolderDataManager::packagedData() / "screen");
    // The third name starts inside the folder and only then climbs out.
    for (const char* name : {"../config.ini", "/etc/passwd", "a/../../config.ini", "", "..\\config.ini"}) {
        EXPECT_FALSE(data->getResource(name)) << name;
    }
    // Refused names are recorded as misses too, the empty one included.
    EXPECT_EQ(data->misses().size(), 5u);
}

}  // namespace
}  // namespace kq::test
