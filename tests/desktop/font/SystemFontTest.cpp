/*
 * Checks the measuring and drawing of system fonts against the known design metrics of DejaVu
 * Sans. Most fonts are built from attributes, with the font file served from an in-memory data
 * manager; others come from an installed name or from raw font bytes. Measurements are compared
 * with a plain 20-pixel font, and drawing is checked by reading pixels back from a real image. The
 * cases also cover what happens when a font file cannot be read, and when several fonts share one
 * set of loaded files.
 */
#include "desktop/font/SystemFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/core/Image.h"
#include "desktop/core/Render.h"
#include "desktop/core/RenderImage.h"
#include "desktop/font/SystemFontBmpWrapper.h"
#include "engine/core/Exception.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "support/PixelNear.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::font {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// DejaVu Sans: 2048 units per em, ascender 1901, descender 483, no line gap. At 20 pixels
// the ascent is 18.56 (base 19) and the line 23.28 (height 23).
constexpr int kBase20 = 19;
constexpr int kHeight20 = 23;

// Each test gets a fresh in-memory data manager holding one good and one broken font file. The
// manager is reached through static state, so TearDown resets it to keep one test's files out of
// the next.
class SystemFontTest : public testing::Test {
protected:
    void SetUp() override {
        data = test::MemoryDataManager::install();
        data->addFile("DejaVuSans.ttf", test::TempFolder::readFile(kDejaVu));
        data->addFile("broken.ttf", "not a font at all");
        res = std::make_shared<kq::engine::DataRes>();
    }
    void TearDown() override { kq::engine::DataManager::Reset(); }

    // A font from the DejaVu resource at 20 pixels plus the given attributes.
    std::shared_ptr<SystemFont> make(std::vector<std::pair<std::string, std::string>> extra = {}) {
        xml::Attributes a;
        a.set("file", "DejaVuSans.ttf");
        a.set("size", "20");
        // Extras are set after the defaults, so a caller can replace them: passing {"size", "40"}
        // gives a 40-pixel font.
        for (const auto& [k, v] : extra) {
            a.set(k, v);
        }
        return std::make_shared<SystemFont>(a, res);
    }

    std::shared_ptr<test::MemoryDataManager> data;
    std::shared_ptr<kq::engine::DataRes> res;
};

TEST_F(SystemFontTest, PlainFontMeasuresTheLineOfItsDesign) {
    const auto font = make();
    ASSERT_EQ(font->getPlatformFont().getFamily(), "DejaVu Sans");
    EXPECT_EQ(font->getBase(), kBase20);
    EXPECT_EQ(font->getHeight(), kHeight20);
    // The line height comes from the font and not from the letters, so tall and descending glyphs
    // do not change it.
    EXPECT_EQ(font->getHeight("PWgy"), kHeight20);
    EXPECT_EQ(font->getSize(), 20);
    EXPECT_EQ(font->getWidth(""), 0);
    EXPECT_EQ(font->getCurretPos("", 0), 0);
    // Whole-pixel advances add up; the caret before "i" is the width of "H".
    const int h = font->getWidth("H");
    EXPECT_GT(h, 10);
    EXPECT_EQ(font->getWidth("HH"), 2 * h);
    EXPECT_EQ(font->getCurretPos("Hi", 1), h);
    // A position past the end of the text counts as its end.
    EXPECT_EQ(font->getCurretPos("Hi", 99), font->getWidth("Hi"));
    EXPECT_EQ(font->getWidth(U'H'), h);
    // The two numbers are a start and an end that is not included: 1 and 3 pick "Hi" out of
    // "xHix". A start beyond the end, as in the next check, measures 0.
    EXPECT_EQ(font->getWidth(u"xHix", 1, 3), font->getWidth("Hi"));
    EXPECT_EQ(font->getWidth(u"Hi", 2, 1), 0);
    EXPECT_FALSE(font->isMonospaced());
}

TEST_F(SystemFontTest, EffectsWidenTheBox) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attrs;
        float left, top, right, bottom;  // growth of each margin over the plain font
    };
    // A border grows each side by its radius plus 1, so radius 2 gives 3 and the default gives 2.
    // A shadow grows only the sides it falls towards: dx -2 widens the left by 2 and leaves the
    // right alone. With both, each side takes the larger growth and not the sum: on the right,
    // shadow 4 beats border 2, and at the bottom, border 2 beats shadow 1.
    const std::vector<Case> cases = {
        {"border r 2", {{"border", "true"}, {"border.r", "2"}}, 3, 3, 3, 3},
        {"border default r", {{"border", "TRUE"}}, 2, 2, 2, 2},
        {"shadow default offset", {{"shadow", "true"}}, 0, 0, 1, 1},
        {"shadow up left", {{"shadow", "true"}, {"shadow.dx", "-2"}, {"shadow.dy", "-3"}}, 2, 3, 0, 0},
        {"border and shadow", {{"border", "true"}, {"shadow", "true"}, {"shadow.dx", "4"}}, 2, 2, 4, 2},
    };
    const auto plain = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto font = make(c.attrs);
        EXPECT_FLOAT_EQ(font->getMarginLeft(), c.left);
        EXPECT_FLOAT_EQ(font->getMarginTop(), kBase20 + c.top);
        EXPECT_FLOAT_EQ(font->getMarginRight(), c.right);
        EXPECT_FLOAT_EQ(font->getMarginBottom(), kHeight20 - kBase20 + c.bottom);
        EXPECT_EQ(font->getHeight(), kHeight20 + static_cast<int>(c.top + c.bottom));
        EXPECT_EQ(font->getWidth("Hi"), plain->getWidth("Hi") + static_cast<int>(c.left + c.right));
        // Even an empty text keeps the room for its effects, while a plain font measures it as 0.
        EXPECT_EQ(font->getWidth(""), static_cast<int>(c.left + c.right));
        // Only the left growth shifts the caret, since the right growth lies after the last glyph.
        EXPECT_EQ(font->getCurretPos("Hi", 1), plain->getCurretPos("Hi", 1) + static_cast<int>(c.left));
    }
    const auto bordered = make({{"border", "true"}, {"border.r", "2"}, {"border.color", "0xFF00FF00"}});
    // A stroke is centred on the glyph's outline, so it must be twice the radius wide to reach 2
    // pixels outwards.
    EXPECT_DOUBLE_EQ(bordered->getBorderStroke().width, 4.0);
    EXPECT_EQ(bordered->getBorderStroke().cap, CAIRO_LINE_CAP_ROUND);
    EXPECT_EQ(bordered->getBorderStroke().join, CAIRO_LINE_JOIN_BEVEL);
    EXPECT_EQ(bordered->getBorderColor(), 0xFF00FF00u);
    EXPECT_FALSE(plain->getBorderColor().has_value());
    EXPECT_FALSE(plain->getShadowColor().has_value());
}

TEST_F(SystemFontTest, FillIsOpaqueColourGradientOrMask) {
    // The alpha of the colour is dropped: 0x80FF0000 fills as 0xFFFF0000, and below even an alpha
    // of 00 becomes opaque.
    EXPECT_EQ(make({{"color", "0x80FF0000"}})->getPaint().argb, 0xFFFF0000u);
    EXPECT_EQ(make()->getPaint().argb, 0xFFFFFFFFu);

    // One colour is no gradient.
    const auto one = make({{"color", "0x00123456"}, {"gradient", "true"}, {"gradient.colors", "0xFFFF0000"}});
    EXPECT_FALSE(one->getPaint().isTexture());
    EXPECT_EQ(one->getPaint().argb, 0xFF123456u);

    // The last row of the gradient is 22. Position 0.25 falls at 5.5 and is cut to row 5; the
    // middle of three evenly spread colours falls on row 11.
    const int last = kHeight20 - 1;
    struct Case {
        const char* name;
        std::string colors;
        const char* positions;  // null: absent
        std::vector<std::pair<int, uint32_t>> rows;
    };
    const std::vector<Case> cases = {
        {"two colours, even", "0xFFFF0000 0xFF0000FF", nullptr, {{0, 0xFFFF0000}, {last, 0xFF0000FF}}},
        {"three colours at positions", "0xFFFF0000 0xFF00FF00 0xFF0000FF", "0 0.25 1",
         {{0, 0xFFFF0000}, {static_cast<int>(0.25f * last), 0xFF00FF00}, {last, 0xFF0000FF}}},
        {"too few positions are ignored", "0xFFFF0000 0xFF00FF00 0xFF0000FF", "0 0.1",
         {{0, 0xFFFF0000}, {static_cast<int>(0.5f * last), 0xFF00FF00}, {last, 0xFF0000FF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> attrs = {{"gradient", "true"}, {"gradient.colors", c.colors}};
        // Without this attribute the colours are spread evenly. The third case gives two positions
        // for three colours and expects that same even spread.
        if (c.positions != nullptr) {
            attrs.emplace_back("gradient.positions", c.positions);
        }
        const auto font = make(attrs);
        ASSERT_TRUE(font->getPaint().isTexture());
        const core::Image strip(font->getPaint().texture);
        EXPECT_EQ(strip.getWidth(), 10);
        EXPECT_EQ(strip.getHeight(), kHeight20);
        for (const auto& [row, argb] : c.rows) {
            // The first and last columns are both read, because the colour may change only from
            // top to bottom.
            EXPECT_TRUE(test::near(argb, strip.getRGB(0, row))) << "row " << row;
            EXPECT_TRUE(test::near(argb, strip.getRGB(9, row))) << "row " << row;
        }
    }

    // A mask wins over colour and gradient, and is a copy of the scope's image.
    auto mask = core::Image::CreateImage(std::vector<uint32_t>(6, 0xFF00FF00), 3, 2);
    data->addImage("stripes.png", mask);
    const auto masked = make({{"color", "0xFFFF0000"}, {"gradient", "true"},
                              {"gradient.colors", "0xFFFF0000 0xFF0000FF"}, {"mask", "stripes.png"}});
    ASSERT_TRUE(masked->getPaint().isTexture());
    // The font must hold its own surface, while the size and pixels checked below still match the
    // source image.
    EXPECT_NE(masked->getPaint().texture, mask->getSurface());
    const core::Image texture(masked->getPaint().texture);
    EXPECT_EQ(texture.getWidth(), 3);
    EXPECT_EQ(texture.getHeight(), 2);
    EXPECT_TRUE(test::near(0xFF00FF00, texture.getRGB(2, 1)));
}

// The rectangle around every pixel at least half covered (rounding the baseline to a whole
// pixel lets the antialiased edge of a descender touch the row below the box).
struct Ink {
    // The minimums start huge and the maximums at -1, so the first inked pixel replaces all four.
    // An x1 still at -1 means that nothing was found.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

Ink inkOf(const core::Image& image) {
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if ((image.getRGB(x, y) >> 24) >= 0x80) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
        }
    }
    return ink;
}

TEST_F(SystemFontTest, DrawnTextStaysInsideItsMeasuredBox) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> looks = {
        {},
        {{"border", "true"}, {"border.r", "2"}},
        {{"shadow", "true"}, {"shadow.dx", "3"}, {"shadow.dy", "2"}},
        {{"border", "true"}, {"shadow", "true"}, {"gradient", "true"}, {"gradient.colors", "0xFFFF0000 0xFF0000FF"}},
    };
    // Letters with an accent above and tails below press against both the top and the bottom of
    // the box.
    const std::string text = "gÅjyW";
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        const auto font = make(looks[i]);
        auto target = core::RenderImage::CreateImage(200, 80);
        auto render = target->createRender();
        // Drawing at 10, 20 leaves empty image around the box, so ink that strays out on any side
        // is seen and not clipped away.
        font->draw(*render, 10, 20, text);
        render->dispose();
        const Ink ink = inkOf(*target->image());
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.x0, 10);
        EXPECT_GE(ink.y0, 20);
        // x1 is the last inked column, so it has to be strictly less than the box's right edge;
        // the same holds for the bottom.
        EXPECT_LT(ink.x1, 10 + font->getWidth(text));
        EXPECT_LT(ink.y1, 20 + font->getHeight());
    }
}

TEST_F(SystemFontTest, DrawingFillsOpaqueAndLeavesTheRenderAsItWas) {
    const auto font = make({{"color", "0x80FF0000"}, {"size", "40"}});
    auto target = core::RenderImage::CreateImage(60, 60);
    auto render = target->createRender();
    render->setColor(0xFF0000FF);
    // Saved before drawing, as the font may change the hints for its own use but has to put them
    // back.
    const auto before = render->getGraphics()->getHints();
    font->draw(*render, 0, 0, "I");
    EXPECT_EQ(render->getGraphics()->getColor(), 0xFF0000FFu);
    EXPECT_EQ(render->getGraphics()->getHints(), before);
    // The stem of "I" at 40 pixels covers the middle of the glyph box.
    const int mid = font->getWidth("I") / 2;
    EXPECT_TRUE(test::near(0xFFFF0000, target->image()->getRGB(mid, font->getBase() - 10)));
    // Filling with the render's current colour shows on real pixels that blue is still in force
    // after the red text.
    render->fillRect(50, 50, 2, 2);
    EXPECT_TRUE(test::near(0xFF0000FF, target->image()->getRGB(50, 50)));
    render->dispose();
}

TEST_F(SystemFontTest, UnreadableFileKeepsAUsableFont) {
    test::LogCapture log;
    xml::Attributes a;
    a.set("file", "broken.ttf");
    a.set("size", "20");
    const SystemFont broken(a, res);
    a.set("file", "missing.ttf");
    const SystemFont missing(a, res);
    // Each of the two fonts logs one error, and neither constructor throws. The loop below then
    // checks that both still have a valid platform font at the requested size.
    EXPECT_EQ(log.lines('E').size(), 2u) << log.text();
    for (const SystemFont* font : {&broken, &missing}) {
        EXPECT_TRUE(font->getPlatformFont().isValid());
        EXPECT_EQ(font->getSize(), 20);
        EXPECT_GT(font->getHeight(), 0);
    }
}

TEST_F(SystemFontTest, FontsOfOneFileShareItsTypeface) {
    test::LogCapture log;
    // The fonts made through this lambda are given the same FontFiles, which is what lets them
    // share a typeface.
    const auto files = std::make_shared<FontFiles>();
    const auto of = [&](const std::string& file, const std::string& size, bool bold) {
        xml::Attributes a;
        a.set("file", file);
        a.set("size", size);
        a.set("bold", bold);
        return std::make_shared<SystemFont>(a, res, files);
    };
    const auto a = of("DejaVuSans.ttf", "20", false);
    const auto b = of("DejaVuSans.ttf", "30", false);
    const auto bold = of("DejaVuSans.ttf", "20", true);
    // Read once: the same face at every size, and the font measures as one read alone.
    EXPECT_EQ(files->size(), 1u);
    EXPECT_EQ(a->getPlatformFont().face(), b->getPlatformFont().face());
    // Bold gets a face of its own, although the file behind it is still counted once.
    EXPECT_NE(a->getPlatformFont().face(), bold->getPlatformFont().face());
    EXPECT_EQ(a->getHeight(), kHeight20);
    EXPECT_EQ(a->getWidth("HH"), make()->getWidth("HH"));
    EXPECT_NE(make()->getPlatformFont().face(), a->getPlatformFont().face()) << "a font without the files reads its own";
    // A file that is no font is not kept: each font made from it says so.
    of("broken.ttf", "20", false);
    of("broken.ttf", "20", false);
    EXPECT_EQ(files->size(), 1u);
    EXPECT_EQ(log.lines('E').size(), 2u) << log.text();
}

TEST_F(SystemFontTest, InstalledFontsByName) {
    xml::Attributes a;
    // The number after the dash is the size. When a separate size attribute is added below, it
    // wins over this one: 30 instead of 15.
    a.set("name", "DejaVu Sans Mono-15");
    const SystemFont mono(a, res);
    EXPECT_EQ(mono.getPlatformFont().getFamily(), "DejaVu Sans Mono");
    EXPECT_EQ(mono.getSize(), 15);
    // In a fixed-width face the narrowest and the widest letters advance equally, which shows that
    // the Mono family was really found and not replaced.
    EXPECT_EQ(mono.getWidth("iiii"), mono.getWidth("WWWW"));
    a.set("size", "30");
    a.set("bold", "true");
    const SystemFont big(a, res);
    EXPECT_EQ(big.getSize(), 30);
    EXPECT_TRUE(big.getPlatformFont().isBold());

    // With no attributes at all, the font falls back to size 12.
    const SystemFont byDefault(xml::Attributes{}, res);
    EXPECT_EQ(byDefault.getSize(), 12);
    EXPECT_GT(byDefault.getHeight(), 12);
}

TEST_F(SystemFontTest, MonospacedIsNotSupported) {
    const auto font = make();
    SystemFontBmpWrapper cached(NativeFont::defaultFont());
    // Both kinds of font are called through their common base, so one loop covers them. The
    // failure line inside the try is reached only if the call does not throw.
    for (kq::font::Font* f : std::vector<kq::font::Font*>{font.get(), &cached}) {
        try {
            f->setMonospaced(true);
            ADD_FAILURE() << "no error";
        } catch (const kq::core::Exception& e) {
            EXPECT_STREQ(e.what(), "Not supported yet.");
        }
    }
}

TEST_F(SystemFontTest, FontOverAPlatformFontHasRealMetrics) {
    const std::string bytes = test::TempFolder::readFile(kDejaVu);
    // This font skips attributes and resources: the bytes are loaded first and then given a size.
    // Its metrics must equal those of the same file read through the data manager.
    const SystemFont font(NativeFont::fromData(std::vector<uint8_t>(bytes.begin(), bytes.end())).deriveSize(20));
    EXPECT_EQ(font.getBase(), kBase20);
    EXPECT_EQ(font.getHeight(), kHeight20);
    EXPECT_EQ(font.getWidth("H"), make()->getWidth("H"));
    // Loading bytes directly throws on bad data, whereas a font built from attributes logs the
    // error and keeps a usable font.
    EXPECT_THROW(NativeFont::fromData({1, 2, 3}), kq::core::Exception);
}

}  // namespace
}  // namespace kq::desktop::font
