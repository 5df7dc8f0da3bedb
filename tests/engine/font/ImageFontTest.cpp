/*
 * Builds fonts from in-memory image strips and checks how glyphs are found, measured and drawn.
 * The top pixel row of each glyph line is a marker row whose bright runs give the position and
 * width of the glyphs below. The fixture stores a strip under a name, a chunk loads it by that
 * name through the data scope, and a font looks its characters up in its chunks. Drawing goes to a
 * recording renderer and errors to a log capture, so the tests compare lines of text. Most
 * expected numbers follow from the glyph widths given to the strip helper.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/font/ImageFont.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeFont.h"
#include "tests/support/Bounded.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/RecordingRender.h"

namespace kq::font {
namespace {

using test::FakeImage;
using test::LogCapture;
using test::RecordingRender;
using testing::ElementsAre;
using testing::HasSubstr;
using Attrs = std::initializer_list<std::pair<const char*, const char*>>;
using Widths = std::vector<int>;

uint32_t grey(uint32_t v) { return 0xFF000000u | (v << 16) | (v << 8) | v; }

// A strip whose marker row (in each of `lines` glyph lines of `lineH` rows) holds one bright
// run per glyph width, each followed by a dark column.
std::shared_ptr<FakeImage> strip(const Widths& widths, int lineH, int lines = 1,
                                 const std::string& name = "strip") {
    // Each glyph takes its width plus one dark column. Widths {5, 6} give a strip 13 wide with
    // glyphs at x = 0 and x = 6.
    int w = 0;
    for (int g : widths) {
        w += g + 1;
    }
    auto image = FakeImage::create(w, lineH * lines, name);
    for (int line = 0; line < lines; ++line) {
        int x = 0;
        for (int g : widths) {
            for (int i = 0; i < g; ++i) {
                // Only marker pixels are painted. With two lines of 4 rows they lie in rows 0 and
                // 4.
                image->setRGB(x + i, line * lineH, grey(255));
            }
            x += g + 1;
        }
    }
    return image;
}

// A strip with the given marker row values (opaque grey) and `h` rows.
std::shared_ptr<FakeImage> markerRow(const std::vector<uint32_t>& argb, int h) {
    auto image = FakeImage::create(static_cast<int>(argb.size()), h, "strip");
    for (std::size_t x = 0; x < argb.size(); ++x) {
        image->setRGB(static_cast<int>(x), 0, argb[x]);
    }
    return image;
}

using Ints = std::vector<int>;

// Glyph i's rectangle as {x, y, width, height}.
Ints frame(const ImageFont::Chunk& chunk, int i) {
    // The rectangle is in pixels of the chunk's own image, so for a scaled chunk it is already
    // scaled.
    const auto r = chunk.getFrames().get(i);
    return {r->x, r->y, r->width, r->height};
}

Widths widthsOf(const ImageFont::Chunk& chunk) {
    Widths out;
    for (int32_t i = 0; i < chunk.getFrames().size(); ++i) {
        out.push_back(chunk.getFrames().get(i)->width);
    }
    return out;
}

std::string glyph(int x, int y, int gx, int gy, int gw, int gh, const std::string& name = "strip") {
    // This is the line the recording renderer must produce: image name, target position, then the
    // source rectangle in brackets. Source y is normally 1, as row 0 holds the markers.
    return "drawImage " + name + " " + std::to_string(x) + " " + std::to_string(y) + " [" +
           std::to_string(gx) + " " + std::to_string(gy) + " " + std::to_string(gw) + " " +
           std::to_string(gh) + "]";
}

// Gives each test its own file store, data scope, renderer and log. A chunk reads its image from
// the installed store, so the image has to be added under its name before the chunk is made.
class ImageFontTest : public testing::Test {
protected:
    void SetUp() override {
        files_ = test::MemoryDataManager::install();
        scope_ = std::make_shared<engine::DataRes>();
    }
    // The data manager is shared by the whole process, so it is reset to keep one test's images
    // out of the next.
    void TearDown() override { engine::DataManager::Reset(); }

    static xml::Attributes record(Attrs attrs) {
        xml::Attributes r;
        for (const auto& [name, value] : attrs) {
            r.set(name, value);
        }
        return r;
    }

    // A chunk over `image` stored under `name`.
    ImageFont::ChunkPtr chunk(const std::shared_ptr<FakeImage>& image, const char* chars,
                              Attrs more = {}, const std::string& name = "strip.png") {
        files_->addImage(name, image);
        // This has to happen after the image is stored and before the chunk is made, or the scope
        // could hand back the strip it loaded earlier under the same name.
        scope_->clear(true, false);  // a name may stand for a new strip
        xml::Attributes r = record(more);
        r.set("chars", chars);
        r.set("image", name);
        return std::make_shared<ImageFont::Chunk>(r, scope_);
    }

    // A font of one chunk whose glyphs have the given widths, 6 rows high.
    ImageFont font(const Widths& widths, const char* chars) {
        ImageFont f;
        f.addChunk(chunk(strip(widths, 6), chars));
        return f;
    }

    std::shared_ptr<test::MemoryDataManager> files_;
    engine::DataResPtr scope_;
    RecordingRender render_;
    // Captures from the start of the test, so errors logged while a font is being built are seen
    // too. Tests clear it before checking a later step.
    LogCapture log_;
};

TEST_F(ImageFontTest, GlyphsLieBelowTheBrightRunsOfTheMarkerRow) {
    // Runs at columns 0-4 and 7-9 of a 10-wide strip: the run at the edge loses its last column.
    std::vector<uint32_t> row(10, grey(0));
    for (int x : {0, 1, 2, 3, 4, 7, 8, 9}) {
        row[static_cast<std::size_t>(x)] = grey(255);
    }
    const auto image = markerRow(row, 6);
    const auto c = chunk(image, "ab");

    ASSERT_EQ(c->getFrames().size(), 2);
    // The first run ends at dark column 5, so its width is 5 - 0. The second is closed by the last
    // column itself, so its width is 9 - 7 = 2.
    EXPECT_EQ(frame(*c, 0), (Ints{0, 1, 5, 5}));
    EXPECT_EQ(frame(*c, 1), (Ints{7, 1, 2, 5}));
    EXPECT_EQ(c->getMaxCharW(), 5);
    EXPECT_EQ(c->getHeight(), 5) << "the strip less its marker row";
    EXPECT_EQ(c->getImage(), image) << "an unprocessed strip is not copied";
    EXPECT_TRUE(log_.lines('E').empty());
}

TEST_F(ImageFontTest, MarkerBrightnessIsTheSmallerOfAlphaAndBrightestChannel) {
    const uint32_t dark = grey(0);
    // Two limits apply: a run starts above 128 and ends below 128, so exactly 128 keeps the
    // current state. 0xFF810000 counts as min(255, 129) = 129 and starts a glyph. 0x80FFFFFF
    // counts as min(128, 255) = 128 and does not.
    const struct {
        const char* label;
        std::vector<uint32_t> row;
        Widths widths;
    } cases[] = {
        {"128 does not start a glyph", {grey(128), grey(128), dark}, {}},
        {"129 does", {grey(129), grey(129), dark}, {2}},
        {"128 does not end one either", {grey(255), grey(128), grey(255), dark}, {3}},
        {"127 ends it", {grey(255), grey(127), grey(255), dark}, {1, 1}},
        {"one bright channel is enough", {0xFF810000u, dark}, {1}},
        {"translucent white is not bright", {0x80FFFFFFu, 0x80FFFFFFu, dark}, {}},
        {"a run opened in the last column closes nowhere", {dark, grey(255)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log_.clear();
        const auto made = chunk(markerRow(c.row, 3), "");
        EXPECT_EQ(widthsOf(*made), c.widths);
    }
}

TEST_F(ImageFontTest, EachGlyphLineHasItsOwnMarkerRow) {
    const auto c = chunk(strip({2, 3}, 4, 2), "abcd", {{"lines", "2"}});
    ASSERT_EQ(c->getFrames().size(), 4);
    EXPECT_EQ(frame(*c, 1), (Ints{3, 1, 3, 3}));
    // Glyphs are numbered line by line. The third is the first of line two, whose marker row is y
    // = 4, so its pixels start at y = 5.
    EXPECT_EQ(frame(*c, 2), (Ints{0, 5, 2, 3}));
    EXPECT_EQ(c->getHeight(), 7) << "the whole strip's height less one";
}

TEST_F(ImageFontTest, FewerGlyphsThanCharactersAreLoggedAndTakeNoRoom) {
    // Three characters share two glyphs, so 'c' has index 2 with no frame behind it. Building the
    // font logs this but does not fail.
    ImageFont f = font({5, 6}, "abc");
    EXPECT_THAT(log_.lines('E'),
                ElementsAre(HasSubstr("Invalid font data : chars : 3 frames found : 2")));
    log_.clear();

    EXPECT_EQ(f.getWidth(U'c'), 0);
    EXPECT_THAT(log_.lines('E'),
                ElementsAre(HasSubstr("Invalid font data. Char 'c'(99) set:'abc' 2/2")));
    f.draw(render_, 0, 0, std::string("cb"));
    // 'c' advances by nothing, so 'b' lands at x = 0.
    EXPECT_THAT(render_.lines(), ElementsAre(glyph(0, 0, 6, 1, 6, 5)));
}

TEST_F(ImageFontTest, CharactersInNoChunkAreLoggedBlanksAreNot) {
    ImageFont f = font({9, 3}, "ab");
    // A blank needs no glyph: its width is a share of the widest one, here 9, rounded to the
    // nearest pixel.
    EXPECT_EQ(f.getWidth(U' '), 5) << "(int)(9 * 0.5 + 0.5)";
    EXPECT_EQ(f.getWidth(U'z'), 0);
    EXPECT_THAT(log_.lines('E'), ElementsAre(HasSubstr("Invalid char : 'z'(122) not in set 'ab'")));

    log_.clear();
    f.draw(render_, 0, 0, std::string("a zb"));
    // a (9) + blank (5) + z (0), spacing 0.
    EXPECT_THAT(render_.lines(), ElementsAre(glyph(0, 0, 0, 1, 9, 5), glyph(14, 0, 10, 1, 3, 5)));
    // The unknown 'z' is logged once for the draw and the blank not at all.
    EXPECT_EQ(log_.lines('E').size(), 1u);
}

TEST_F(ImageFontTest, SpacingSitsBetweenCharactersWhenMeasuredAndAfterEachWhenDrawn) {
    ImageFont f = font({5, 6}, "ab");
    f.setSpacing(2);
    // 5 + 2 + 6 = 13, with no spacing after the last character.
    EXPECT_EQ(f.getWidth(std::string("ab")), 13);
    EXPECT_EQ(f.getWidth(std::string("")), 0);
    EXPECT_EQ(f.getCurretPos("aba", 2), 13);
    // 5 + 2 + 6 + 2 + 5 = 20, the same as measuring the text.
    EXPECT_EQ(f.getCurretPos("aba", 99), 20) << "an index past the end measures the text";

    f.draw(render_, 10, 3, std::string("aba"));
    // The pen moves by glyph width plus spacing: 10 + 5 + 2 = 17, then 17 + 6 + 2 = 25.
    EXPECT_THAT(render_.lines(), ElementsAre(glyph(10, 3, 0, 1, 5, 5), glyph(17, 3, 6, 1, 6, 5),
                                             glyph(25, 3, 0, 1, 5, 5)));

    // Code-unit arrays: a unit 0 ends the text; counts never run past the end.
    render_.clearLines();
    // The explicit length 4 keeps the zero unit and the 'b' after it inside the view. Drawing must
    // still stop at the zero, after two glyphs, although the count asks for 99.
    f.draw(render_, 0, 0, std::u16string_view(u"ab\0b", 4), 99);
    EXPECT_EQ(render_.lines().size(), 2u);
    EXPECT_EQ(f.getWidth(u"ab", 0, 2), 13);
    EXPECT_EQ(f.getWidth(u"ab", 1, 2), 6) << "a range counts its own characters";
    EXPECT_EQ(f.getWidth(u"ab", 0, 9), 13);
}

TEST_F(ImageFontTest, MonospacedCellsAreTheWidestGlyph) {
    ImageFont f = font({8, 3}, "ab");
    f.setMonospaced(true);
    f.setSpacing(1);
    // A cell is 8 wide, the widest glyph, and spacing goes between cells: 8 + 2 * (8 + 1) = 26.
    EXPECT_EQ(f.getWidth(std::string("abb")), 26);
    EXPECT_EQ(f.getWidth(std::string("b")), 8);
    EXPECT_EQ(f.getWidth(std::string("")), 0);
    EXPECT_EQ(f.getWidth(U'b'), 8);

    f.draw(render_, 0, 0, std::string("ba"));
    // 'b' is drawn at the left edge of its cell with its own width of 3, but the next character
    // starts a full cell further on, at 8 + 1 = 9.
    EXPECT_THAT(render_.lines(), ElementsAre(glyph(0, 0, 9, 1, 3, 5), glyph(9, 0, 0, 1, 8, 5)));
}

TEST_F(ImageFontTest, LowerChunksAlignWithinTheLine) {
    ImageFont f;
    f.addChunk(chunk(strip({2}, 11, 1, "tall"), "a", {}, "tall.png"));  // glyph height 10
    f.addChunk(chunk(strip({2}, 5, 1, "bottom"), "ba", {}, "bottom.png"));
    f.addChunk(chunk(strip({2}, 5, 1, "mid"), "c", {{"aligny", "0.5"}}, "mid.png"));
    f.addChunk(chunk(strip({2}, 5, 1, "top"), "d", {{"aligny", "0"}}, "top.png"));
    // The line is as high as the tallest chunk, whichever order they were added in.
    EXPECT_EQ(f.getHeight(), 10);

    f.draw(render_, 0, 20, U'a');
    f.draw(render_, 0, 20, U'b');
    f.draw(render_, 0, 20, U'c');
    f.draw(render_, 0, 20, U'd');
    // The free room is 10 - 4 = 6 rows, and aligny says how much of it goes above the glyph. 'b'
    // uses the default and sits at 20 + 6, 'c' at 20 + 3 and 'd' at 20.
    EXPECT_THAT(render_.lines(),
                ElementsAre(glyph(0, 20, 0, 1, 2, 10, "tall"), glyph(0, 26, 0, 1, 2, 4, "bottom"),
                            glyph(0, 23, 0, 1, 2, 4, "mid"), glyph(0, 20, 0, 1, 2, 4, "top")))
        << "'a' comes from the first chunk that holds it";
}

TEST_F(ImageFontTest, CharactersCountAsUtf16Units) {
    // "a😀" is three units, so three glyphs: the emoji is its two units side by side.
    ImageFont f = font({2, 3, 4}, "a😀");
    EXPECT_TRUE(log_.lines('E').empty());
    f.setSpacing(1);
    // Both units are measured with spacing between them: 3 + 1 + 4 = 8.
    EXPECT_EQ(f.getWidth(U'😀'), 8);
    EXPECT_EQ(f.getWidth(std::string("a😀")), 11);
    EXPECT_EQ(f.getCurretPos("a😀a", 1), 2);
    // The index counts units as well, so 3 covers 'a' and both halves of the emoji: 2 + 1 + 3 + 1
    // + 4 = 11.
    EXPECT_EQ(f.getCurretPos("a😀a", 3), 11);
    f.setMonospaced(true);
    EXPECT_EQ(f.getWidth(std::string("a😀")), 4 + 2 * (4 + 1));
}

TEST_F(ImageFontTest, ProcessedStripsAreCopiesTheCacheKeepsItsImage) {
    const auto image = strip({5, 2}, 6);
    // The loaded image may be shared by other chunks, so the pixels are kept here to prove that
    // processing leaves them alone.
    const std::vector<uint32_t> before = image->pixels();
    const auto scaled = chunk(image, "ab", {{"scale", "2.0"}});
    EXPECT_NE(scaled->getImage(), image);
    EXPECT_EQ(scaled->getImage()->getWidth(), 18);
    // One row is taken off after scaling: 6 * 2 - 1 = 11.
    EXPECT_EQ(scaled->getHeight(), 11);
    // The frame is found on the unscaled strip as {6, 1, 2, 5} and then doubled.
    EXPECT_EQ(frame(*scaled, 1), (Ints{12, 2, 4, 10}));
    EXPECT_EQ(scaled->getMaxCharW(), 5) << "unscaled";

    const auto tinted = chunk(image, "ab", {{"coloroverlay", "0xFF00FF00"}});
    EXPECT_NE(tinted->getImage(), image);
    EXPECT_EQ(tinted->getColorOverlay(), 0xFF00FF00u);
    EXPECT_EQ(image->pixels(), before);
    EXPECT_EQ(image->getWidth(), 9);

    // The size of the mask does not matter here; having one is enough to force a copy.
    files_->addImage("mask.png", FakeImage::create(1, 1, "mask"));
    const auto masked = chunk(image, "ab", {{"mask", "mask.png"}});
    ASSERT_TRUE(masked->getMask());
    EXPECT_NE(masked->getImage(), image);
    EXPECT_EQ(image->pixels(), before);
}

TEST_F(ImageFontTest, FontElementIsItsFirstChunk) {
    files_->addImage("fonts/f.png", strip({4, 6}, 6));
    const auto r = record({{"chars", "xy"},
                           {"image", "fonts/f.png"},
                           {"spacingx", "3"},
                           {"monospace", "true"},
                           {"space", "1.0"}});
    const auto makers = ImageFont::bitmapFonts();
    const auto made = makers.makeFont(r, scope_);
    // The maker returns a general font pointer, so the cast also proves that a bitmap font was
    // made.
    auto* f = dynamic_cast<ImageFont*>(made.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getChunks().size(), 1);
    EXPECT_EQ(f->getSpacing(), 3);
    EXPECT_TRUE(f->isMonospaced());
    EXPECT_EQ(f->getSpaceWidth(), 1.0f);
    EXPECT_EQ(f->getMaxCharW(), 6);
    EXPECT_EQ(f->getHeight(), 5);

    files_->addImage("fonts/g.png", strip({7}, 9));
    EXPECT_TRUE(makers.addChunk(*f, record({{"chars", "z"}, {"image", "fonts/g.png"}}), scope_));
    EXPECT_EQ(f->getChunks().size(), 2);
    EXPECT_EQ(f->getMaxCharW(), 7);
    // The font's measures follow its largest chunk: the new strip is 9 rows high, which leaves 8.
    EXPECT_EQ(f->getHeight(), 8);

    test::FakeFont system;
    // A font of another kind is turned down with false, not with an exception.
    EXPECT_FALSE(
        makers.addChunk(system, record({{"chars", "z"}, {"image", "fonts/g.png"}}), scope_));

    // Without "chars" the element only sets the font's values.
    ImageFont plain(record({{"spacingx", "2"}}), scope_);
    EXPECT_EQ(plain.getChunks().size(), 0);
    EXPECT_EQ(plain.getSpacing(), 2);
}

TEST_F(ImageFontTest, ChunkWithoutUsableStripFails) {
    // The four failures are an image that does not exist, no image named at all, zero glyph lines,
    // and 4 lines in a strip of 3 rows.
    EXPECT_THROW(ImageFont::Chunk(record({{"chars", "a"}, {"image", "none.png"}}), scope_),
                 core::Exception);
    EXPECT_THROW(ImageFont::Chunk(record({{"chars", "a"}}), scope_), core::Exception);
    files_->addImage("s.png", strip({2}, 3));
    EXPECT_THROW(ImageFont::Chunk(record({{"image", "s.png"}, {"lines", "0"}}), scope_),
                 core::Exception);
    EXPECT_THROW(ImageFont::Chunk(record({{"image", "s.png"}, {"lines", "4"}}), scope_),
                 core::Exception)
        << "glyph lines under one pixel";
}

}  // namespace
// This test stands outside the unnamed namespace but in the same file, so the fixture and helpers
// above are still visible to it.
TEST_F(ImageFontTest, ScaleOutsideItsLimitsFailsBeforeAnyCopy) {
    // A strip of 300 x 6: scale 1000 would copy 1.8 billion pixels.
    const auto image = strip(Widths(60, 4), 6);
    struct Case {
        const char* scale;
        bool ok;
    };
    const Case cases[] = {{"1000", false}, {"-2", false}, {"0", false}, {"NaN", false},
                          {"16", true},    {"0.5", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const test::Cost cost = test::measure([&] {
            if (c.ok) {
                EXPECT_NO_THROW(chunk(image, "", {{"scale", c.scale}}));
            } else {
                EXPECT_THROW(chunk(image, "", {{"scale", c.scale}}), core::Exception);
            }
        });
        // The memory limit holds for refused scales too, which shows that the check comes before
        // the big image is allocated.
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    }
    // 16 x 16 times the pixels of a 1200 x 1200 strip is more than a scaled copy may hold.
    EXPECT_THROW(chunk(FakeImage::create(1200, 1200, "big"), "", {{"scale", "16"}}, "big.png"), core::Exception);
}

}  // namespace kq::font
