/*
 * Checks which kind of font the desktop font manager hands out for a set of XML attributes, and
 * what those fonts share. A plain request gives a SystemFont; a forced one, like the call without
 * attributes, gives a SystemFontBmpWrapper whose chunk takes its cell height from the font's real
 * height. Two tests install process-wide services, a data manager or the font manager itself, and
 * reset them at their end so that the next test does not inherit them.
 */
#include "desktop/engine/FontManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "desktop/font/SystemFont.h"
#include "desktop/font/SystemFontBmpWrapper.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::engine {
namespace {

TEST(DesktopFontManagerTest, ForcedFontsAreCached) {
    FontManager manager;
    xml::Attributes a;
    a.set("size", "18");
    auto plain = manager.getSystemFont(a, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<font::SystemFont>(plain), nullptr);
    a.set("forced", "TRUE");
    // The upper-case "TRUE" counts as well as the lower-case spelling used in the next test.
    auto cached = std::dynamic_pointer_cast<font::SystemFontBmpWrapper>(manager.getSystemFont(a, nullptr));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getSize(), 18);
    // The cache is made for the configured font.
    EXPECT_EQ(cached->getChunk().getCellHeight(), plain->getHeight());
    EXPECT_EQ(cached->getChunk().getImageHeight(), plain->getHeight());
}

TEST(DesktopFontManagerTest, ItsFontsShareTheTypefaceOfAFile) {
    const auto data = test::MemoryDataManager::install();
    data->addFile("face.ttf", test::TempFolder::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const auto scope = std::make_shared<kq::engine::DataRes>();
    FontManager manager;
    xml::Attributes a;
    a.set("file", "face.ttf");
    std::vector<FontManager::SystemFontPtr> fonts;
    // The fonts come out as plain 12, plain 30, forced 12, forced 30, so indexes 0 and 3 below
    // differ in both size and kind.
    for (const char* forced : {"false", "true"}) {
        for (const char* size : {"12", "30"}) {
            a.set("size", size);
            a.set("forced", forced);
            fonts.push_back(manager.getSystemFont(a, scope));
        }
    }
    // Four requests for one path leave a single file record; a second one would mean the face was
    // loaded again for another size or kind.
    EXPECT_EQ(manager.files().size(), 1u);
    const auto plain = std::dynamic_pointer_cast<font::SystemFont>(fonts[0]);
    const auto cached = std::dynamic_pointer_cast<font::SystemFontBmpWrapper>(fonts[3]);
    ASSERT_TRUE(plain && cached);
    EXPECT_EQ(plain->getPlatformFont().face(), cached->getFont()->getPlatformFont().face());
    kq::engine::DataManager::Reset();
}

TEST(DesktopFontManagerTest, TheSystemFontIsCachedAtItsRealHeight) {
    FontManager manager;
    auto system = std::dynamic_pointer_cast<font::SystemFontBmpWrapper>(manager.getSystemFont());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getSize(), 12);
    // Strictly greater: a cell made from the nominal size 12 would be too low for the real font.
    EXPECT_GT(system->getHeight(), 12);
    EXPECT_EQ(system->getChunk().getCellHeight(), system->getHeight());
    EXPECT_EQ(system->getChunk().addChar(U'x').height, system->getHeight() - 1);
}

TEST(DesktopFontManagerTest, InstallServesTheEngine) {
    auto manager = FontManager::install();
    EXPECT_EQ(kq::engine::FontManager::getInstance(), manager);
    EXPECT_EQ(kq::engine::FontManager::getDataRes()->getPaths(), std::vector<std::string>{"fonts"});
    auto font = kq::engine::FontManager::get("System");
    EXPECT_NE(std::dynamic_pointer_cast<font::SystemFontBmpWrapper>(font), nullptr);
    kq::engine::FontManager::Reset();
}

}  // namespace
}  // namespace kq::desktop::engine
