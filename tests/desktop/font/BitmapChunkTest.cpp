/*
 * Checks how glyph images are cached in a strip and drawn from it, using real DejaVu Sans metrics
 * instead of made-up widths. Drawing goes to a recording render, whose "drawImage" lines are
 * parsed back into positions, so the tests can compare where copies land with the cells the chunk
 * reports. Preparing, adding and drawing characters all feed the same list of characters and
 * frames, and entry i of one belongs to entry i of the other.
 */
#include "desktop/font/BitmapChunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/font/SystemFont.h"
#include "desktop/font/SystemFontBmpWrapper.h"
#include "engine/xml/Attributes.h"
#include "headless/RecordingRender.h"

namespace kq::desktop::font {
namespace {

std::shared_ptr<SystemFont> dejaVu(const std::string& size) {
    xml::Attributes a;
    a.set("name", "DejaVu Sans");
    a.set("size", size);
    return std::make_shared<SystemFont>(a, nullptr);
}

// The x and cell of every cached glyph copy the render saw.
struct Copy {
    int x, y, cx, cy, cw, ch;
};
std::string text(const geom::Rectangle& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

// A line counts only if all seven fields parse, so a differently shaped call drops out here and
// shows up as a wrong number of copies. The width of 31 in the format leaves one byte of the name
// buffer for the terminator.
std::vector<Copy> copies(const test::RecordingRender& render) {
    std::vector<Copy> out;
    for (const auto& line : render.lines("drawImage")) {
        Copy c{};
        char name[32];
        if (std::sscanf(line.c_str(), "drawImage %31s %d %d [%d %d %d %d]", name, &c.x, &c.y, &c.cx,
                        &c.cy, &c.cw, &c.ch) == 7) {
            out.push_back(c);
        }
    }
    return out;
}

TEST(BitmapChunkTest, CellsAreCachedOnceInRowOrder) {
    const auto font = dejaVu("20");
    BitmapChunk chunk(font);
    EXPECT_EQ(chunk.getImageWidth(), BitmapChunk::BMP_WIDTH);
    EXPECT_EQ(chunk.getImageHeight(), font->getHeight());
    // Nothing is cached yet, so the whole text comes back as undrawable.
    EXPECT_EQ(chunk.cantDraw("ab"), "ab");

    test::RecordingRender render;
    chunk.draw(render, 7, 9, "aa");
    ASSERT_EQ(chunk.getChars(), U"a");
    const int wa = font->getWidth(U'a');
    const geom::Rectangle a = chunk.getFrames().at(0);
    // Frames hold the size minus one, so x + width is the last pixel inside the cell. The ink loop
    // below therefore runs with <=.
    EXPECT_EQ(text(a), text(geom::Rectangle(0, 0, wa - 1, font->getHeight() - 1)));

    chunk.prepChars("bab");
    ASSERT_EQ(chunk.getChars(), U"ab");
    EXPECT_EQ(text(chunk.getFrames().at(1)),
              text(geom::Rectangle(wa + BitmapChunk::CHARS_BORDER_X, 0, font->getWidth(U'b') - 1,
                                   font->getHeight() - 1)));
    EXPECT_FALSE(chunk.cantDraw("abba").has_value());
    // The length of 4 cuts the text to "abcx"; a and b are cached, which leaves "cx".
    EXPECT_EQ(chunk.cantDraw(u"abcxa", 4), "cx");

    const auto seen = copies(render);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].x, 7);
    EXPECT_EQ(seen[0].y, 9);
    // The second copy is placed one frame width on, which is wa - 1 and not the full glyph width.
    EXPECT_EQ(seen[1].x, 7 + wa - 1);
    // The cell holds the glyph's pixels.
    bool ink = false;
    for (int y = a.y; y <= a.y + a.height; ++y) {
        for (int x = a.x; x <= a.x + a.width; ++x) {
            ink = ink || (chunk.getImage()->getRGB(x, y) >> 24) != 0;
        }
    }
    EXPECT_TRUE(ink);
}

TEST(BitmapChunkTest, CantDrawListsMissingCharactersWithRepeats) {
    BitmapChunk chunk(dejaVu("12"));
    chunk.addChar(U'b');
    EXPECT_EQ(chunk.cantDraw("abca"), "aca");
    // The emoji takes two UTF-16 units but must come back whole, as one character.
    EXPECT_EQ(chunk.cantDraw("a😀b"), "a😀");
}

TEST(BitmapChunkTest, AFullRowStartsANewRowAndTheImageGrows) {
    const auto font = dejaVu("150");
    BitmapChunk chunk(font);
    const int h = font->getHeight();
    // At 150 pixels a handful of capitals fill the 1024-pixel row.
    chunk.addChar(U'W');
    const auto first = chunk.getFrames()[0];
    // Sampled before the image grows, so that the same pixel can be compared afterwards.
    const uint32_t probe = chunk.getImage()->getRGB(first.x + first.width / 2, first.y + h / 2);
    char32_t next = U'A';
    while (chunk.getFrames().back().y == 0) {
        chunk.addChar(next++);
    }
    const geom::Rectangle last = chunk.getFrames().back();
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, h + BitmapChunk::CHARS_BORDER_Y);
    EXPECT_EQ(chunk.getImageHeight(), 2 * h + BitmapChunk::CHARS_BORDER_Y);
    EXPECT_EQ(chunk.getImage()->getHeight(), chunk.getImageHeight());
    // The row before ends where the next glyph would have reached the image's edge.
    const geom::Rectangle before = chunk.getFrames()[chunk.getFrames().size() - 2];
    const int wLast = font->getWidth(chunk.getChars().back());
    // Adding 1 to the stored width gives the full glyph width. If the last cell starts at 900 with
    // width 99, it ends at 1000, and the border plus a next glyph of 100 pixels would pass 1024.
    EXPECT_GE(before.x + before.width + 1 + BitmapChunk::CHARS_BORDER_X + wLast, BitmapChunk::BMP_WIDTH);
    // Earlier cells keep their pixels.
    EXPECT_EQ(chunk.getImage()->getRGB(first.x + first.width / 2, first.y + h / 2), probe);
}

TEST(BitmapChunkTest, SpacingWidensOnlyCachedDrawing) {
    SystemFontBmpWrapper cached(NativeFont::decode("DejaVu Sans-20"));
    const int plainWidth = cached.getWidth("ab");
    test::RecordingRender before;
    cached.draw(before, 0, 0, "ab");
    cached.setSpacing(3);
    EXPECT_EQ(cached.getSpacing(), 3);
    test::RecordingRender after;
    cached.draw(after, 0, 0, std::u16string_view(u"ab"), 2);
    // Spacing moves the second glyph by 3 pixels, while the measured widths checked below stay as
    // they were.
    EXPECT_EQ(copies(after).at(1).x, copies(before).at(1).x + 3);
    EXPECT_EQ(cached.getWidth("ab"), plainWidth);
    EXPECT_EQ(cached.getFont()->getWidth("ab"), plainWidth);
    EXPECT_EQ(cached.getWidth(U'a'), cached.getFont()->getWidth(U'a'));
}

}  // namespace
}  // namespace kq::desktop::font
