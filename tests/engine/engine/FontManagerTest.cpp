/*
 * Checks how the static font lookup turns a name into a font. The word "system" goes to the
 * installed instance, while other names are read from an XML file in the fonts folder and the
 * result is cached until Clear. The fixture installs an in-memory file source, a fake instance, a
 * data scope and two bitmap callbacks before each of its tests, and takes them out afterwards
 * because they are shared by the whole process. The tests judge the lookup from outside: by the
 * files requested, the calls the fake counted and the captured log lines.
 */
#include "engine/engine/FontManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "headless/FakeFont.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::engine {
namespace {

using test::FakeFont;
using test::LogCapture;
using test::MemoryDataManager;

// A bitmap font as the font-file reader builds it (FakeFont is a system font, so chunks
// would be ignored for it): its spacing and the "chars" of each chunk it was given.
class BitmapFont : public font::Font {
public:
    explicit BitmapFont(const xml::Attributes& a) : spacing(a.get("spacingx", int32_t{0})) {
        // The characters on the font element itself count as the first chunk; without that
        // attribute the list starts empty.
        if (a.hasValue("chars")) chunks.push_back(a.get("chars", ""));
    }
    void draw(core::Render&, int, int, char32_t) override {}
    void draw(core::Render&, int, int, const std::string&) override {}
    void draw(core::Render&, int, int, std::u16string_view) override {}
    void draw(core::Render&, int, int, std::u16string_view, int) override {}
    int getCurretPos(const std::string&, int) const override { return 0; }
    int getHeight() const override { return 0; }
    int getSize() const override { return 0; }
    int getSpacing() const override { return spacing; }
    int getWidth(char32_t) const override { return 0; }
    int getWidth(const std::string&) const override { return 0; }
    int getWidth(std::u16string_view, int, int) const override { return 0; }
    bool isMonospaced() const override { return false; }
    void setMonospaced(bool) override {}
    void setSpacing(int pixels) override { spacing = pixels; }

    int spacing;
    std::vector<std::string> chunks;
};

class FakeFontManager : public FontManager {
public:
    SystemFontPtr getSystemFont() override {
        ++systemCalls;
        return system;
    }
    // Builds the fake from the record's name and size and keeps the scope, so a test can see that
    // both reached the instance.
    SystemFontPtr getSystemFont(const xml::Attributes& record, const DataResPtr& scope) override {
        recordScope = scope;
        return std::make_shared<FakeFont>(record.get("size", int32_t{1}), 20, record.get("name", ""));
    }

    std::shared_ptr<FakeFont> system = std::make_shared<FakeFont>(8, 16, "default");
    int systemCalls = 0;
    DataResPtr recordScope;
};

class FontManagerTest : public testing::Test {
protected:
    void SetUp() override {
        files_ = MemoryDataManager::install();
        FontManager::Init(manager_);
        FontManager::Init(std::make_shared<DataRes>("fonts"));
        // The first callback makes a font from its element, the second adds a later chunk to a
        // font already made and answers false if that font is of another type.
        FontManager::setBitmapFonts(
            {[](const xml::Attributes& a, const DataResPtr&) -> FontManager::FontPtr {
                 return std::make_shared<BitmapFont>(a);
             },
             [](font::Font& font, const xml::Attributes& a, const DataResPtr&) {
                 auto* bitmap = dynamic_cast<BitmapFont*>(&font);
                 if (!bitmap) return false;
                 bitmap->chunks.push_back(a.get("chars", ""));
                 return true;
             }});
    }
    // The callbacks and instances are static and would otherwise carry over into the next test.
    void TearDown() override {
        FontManager::Reset();
        FontManager::setBitmapFonts({});
        DataManager::Reset();
    }

    std::shared_ptr<MemoryDataManager> files_;
    std::shared_ptr<FakeFontManager> manager_ = std::make_shared<FakeFontManager>();
    LogCapture log_;
};

TEST_F(FontManagerTest, SystemNameIsTheSystemFontUncached) {
    EXPECT_EQ(FontManager::get("SYSTEM"), manager_->system);
    EXPECT_EQ(FontManager::get("system"), manager_->system);
    EXPECT_EQ(manager_->systemCalls, 2);
    // An empty request list shows that the name is decided before any file lookup.
    EXPECT_TRUE(files_->requests().empty()) << "no font file is read for the system font";
}

TEST_F(FontManagerTest, BitmapFontFileIsReadOnceAndCached) {
    files_->addFile("fonts/hud.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<FONT chars=\"abc\" image=\"hud.png\" spacingx=\"2\">\n"
                    "  <chunk chars=\"123\" image=\"digits.png\"/>\n"
                    "  <other/>\n"
                    "  <Chunk chars=\"!?\"/>\n"
                    "</FONT>\n");
    const auto font = std::dynamic_pointer_cast<BitmapFont>(FontManager::get("hud"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->spacing, 2);
    // Chunks keep file order: "abc" from the FONT element, then "123" and "!?". FONT and Chunk are
    // matched whatever their case, and the unknown element is passed over.
    EXPECT_EQ(font->chunks, (std::vector<std::string>{"abc", "123", "!?"}));

    // Dropping the earlier requests lets the empty list below prove that the second call was
    // answered from the cache.
    files_->clearRequests();
    EXPECT_EQ(FontManager::get("hud"), font);
    EXPECT_TRUE(files_->requests().empty());

    FontManager::Clear();
    // The local pointer keeps the old font alive, so a new font can't reuse its address and
    // compare equal by chance.
    EXPECT_NE(FontManager::get("hud"), font) << "a cleared cache reads the file again";
    EXPECT_TRUE(log_.lines('E').empty());
}

TEST_F(FontManagerTest, SysfontElementAsksTheInstance) {
    // Two top-level elements without a common root are accepted. Both make a font, and the later
    // one is returned.
    files_->addFile("fonts/menu.xml", "<font chars=\"x\"/><sysfont name=\"Serif\" size=\"12\"/>");
    const auto font = std::dynamic_pointer_cast<FakeFont>(FontManager::get("menu"));
    ASSERT_NE(font, nullptr) << "the last font-making element wins";
    EXPECT_EQ(font->name(), "Serif");
    EXPECT_EQ(manager_->recordScope, FontManager::getDataRes());
}

TEST_F(FontManagerTest, FilesThatGiveNoFont) {
    struct Case {
        const char* label;
        const char* content;
    };
    const Case cases[] = {
        {"chunk before any font", "<chunk chars=\"abc\"/>"},
        {"no font element", "<fonts><other/></fonts>"},
        {"broken XML", "<font chars=\"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        files_->addFile("fonts/bad.xml", c.content);
        log_.clear();
        EXPECT_EQ(FontManager::get("bad"), nullptr);
        // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
        ASSERT_FALSE(log_.lines('E').empty());
        EXPECT_NE(log_.lines('E').back().find("FontManager : failed to load font bad"), std::string::npos)
            << log_.text();
        // Each case reuses the name "bad", so nothing kept from one case may answer for the next.
        FontManager::Clear();
    }
}

TEST_F(FontManagerTest, MissingFileIsReportedEachTime) {
    FontManager::addPath("extra");
    EXPECT_EQ(FontManager::get("gone"), nullptr);
    EXPECT_EQ(FontManager::get("gone"), nullptr);
    const auto warnings = log_.lines('W');
    // Each of the two calls logs two warnings and one error, 2 x 2 = 4 and 2 x 1 = 2, so a failed
    // lookup is tried afresh and not remembered.
    ASSERT_EQ(warnings.size(), 4u);
    // The added path is listed, and so searched, ahead of the "fonts" path given at setup.
    EXPECT_EQ(warnings[0], "[W] : DataRes : file gone.xml not found on path: extra ; fonts");
    EXPECT_EQ(warnings[1], "[W] : font file parsing font gone.xml not found");
    const auto errors = log_.lines('E');
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("FontManager : failed to load font gone"), std::string::npos);

    FontManager::clearPath();
    EXPECT_TRUE(FontManager::getDataRes()->getPaths().empty());
}

// Stands outside the fixture because the fixture would install an instance.
TEST(FontManagerFacadeTest, NoInstanceIsLoggedNotFatal) {
    FontManager::Reset();
    LogCapture log;
    EXPECT_EQ(FontManager::get("system"), nullptr);
    EXPECT_EQ(log.lines('W').size(), 1u);
}

}  // namespace
}  // namespace kq::engine
