/*
 * Characters to draw are looked up in chars; a missing one is rendered by the font into the next
 * cell of img, and its rectangle goes into frames. Drawing then copies that rectangle to the
 * Render. chars and frames grow together, so one index serves both, while lx and ly hold where the
 * next cell goes. Cells are neither moved nor dropped, so known rectangles stay valid as the image
 * grows.
 */
#include "desktop/font/BitmapChunk.h"

#include <algorithm>
#include <utility>

#include "desktop/core/Graphics.h"
#include "desktop/font/SystemFont.h"
#include "engine/core/Render.h"
#include "engine/util/Utf16.h"

namespace kq::desktop::font {

namespace {

using util::Utf16;

std::u32string chunkCodePoints(std::u16string_view chars, int count) {
    // A negative count becomes 0 and one past the end is cut to the length, so substr stays in
    // range.
    const std::size_t n =
        std::min<std::size_t>(chars.size(), static_cast<std::size_t>(std::max(count, 0)));
    return Utf16::toCodePoints(Utf16::toUtf8(chars.substr(0, n)));
}

}  // namespace

BitmapChunk::BitmapChunk(std::shared_ptr<SystemFont> f) : font(std::move(f)) {
    fheight = font ? font->getHeight() : 0;
    prepImage(fheight);
}

void BitmapChunk::prepImage(int32_t height) {
    height = std::max(height, 1);
    if (!img) {
        img = core::Image::CreateImage(BMP_WIDTH, height);
    } else if (bh < height) {
        auto grown = core::Image::CreateImage(BMP_WIDTH, height);
        if (!grown) {
            return;
        }
        // Old pixels keep their coordinates, so the rectangles already in frames still match.
        grown->draw(*img, 0, 0);
        img = std::move(grown);
    } else {
        return;
    }
    bw = img ? img->getWidth() : 0;
    bh = img ? img->getHeight() : 0;
}

geom::Rectangle BitmapChunk::addChar(char32_t ch) {
    // Does not look for ch in chars first; callers here do, since a repeat would take a second
    // cell.
    const int32_t w = font->getWidth(ch);
    // With a font height of 20, the second row starts at ly 25 and needs an image 45 high. Growing
    // comes before drawing because prepImage may replace img and its surface.
    if (lx + w >= bw) {
        ly = ly + fheight + CHARS_BORDER_Y;
        lx = 0;
        prepImage(ly + fheight);
    }
    chars.push_back(ch);
    if (img) {
        core::Graphics g(img->getSurface());
        font->prepare(g);
        std::string one;
        Utf16::appendUtf8(one, ch);
        font->draw(g, lx, ly, one);
    }
    // A character without width gets an empty cell rather than one reaching back into the
    // gap before it.
    const geom::Rectangle r(lx, ly, std::max(w - 1, 0), std::max(fheight - 1, 0));
    frames.push_back(r);
    lx = lx + w + CHARS_BORDER_X;
    return r;
}

geom::Rectangle BitmapChunk::cell(char32_t ch) {
    const auto i = chars.find(ch);
    return i == std::u32string::npos ? addChar(ch) : frames[i];
}

std::optional<std::string> BitmapChunk::cantDraw(const std::string& text) const {
    std::string missing;
    for (const char32_t ch : Utf16::toCodePoints(text)) {
        if (chars.find(ch) == std::u32string::npos) {
            Utf16::appendUtf8(missing, ch);
        }
    }
    if (missing.empty()) {
        return std::nullopt;
    }
    return missing;
}

std::optional<std::string> BitmapChunk::cantDraw(std::u16string_view text, int count) const {
    const std::u32string cps = chunkCodePoints(text, count);
    std::string utf8;
    for (const char32_t ch : cps) {
        Utf16::appendUtf8(utf8, ch);
    }
    return cantDraw(utf8);
}

void BitmapChunk::draw(kq::core::Render& render, int x, int y, char32_t ch) {
    const geom::Rectangle r = cell(ch);
    if (img && r.width > 0 && r.height > 0) {
        render.drawImage(*img, x, y, r);
    }
}

void BitmapChunk::draw(kq::core::Render& render, int x, int y, const std::string& text) {
    for (const char32_t ch : Utf16::toCodePoints(text)) {
        // Look up the cell before touching img: caching a new character may swap in a taller
        // image.
        const geom::Rectangle r = cell(ch);
        if (img && r.width > 0 && r.height > 0) {
            render.drawImage(*img, x, y, r);
        }
        // A getWidth of 10 with spacing 1 advances 9 + 1 = 10. An empty cell still advances by the
        // spacing.
        x += r.width + font->getSpacing();
    }
}

void BitmapChunk::draw(kq::core::Render& render, int x, int y, std::u16string_view chars16,
                       int count) {
    const std::size_t n =
        std::min<std::size_t>(chars16.size(), static_cast<std::size_t>(std::max(count, 0)));
    draw(render, x, y, Utf16::toUtf8(chars16.substr(0, n)));
}

void BitmapChunk::prepChars(const std::string& text) {
    for (const char32_t ch : Utf16::toCodePoints(text)) {
        if (chars.find(ch) == std::u32string::npos) {
            addChar(ch);
        }
    }
}

}  // namespace kq::desktop::font
