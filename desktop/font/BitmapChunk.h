#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/core/Image.h"
#include "engine/geom/Rectangle.h"

namespace kq::core {
class Render;
}

namespace kq::desktop::font {

class SystemFont;

// A glyph cache: each character a font draws is drawn once into a strip image 1024 pixels
// wide, in rows of cells 5 pixels apart that grow downward, and afterwards copied from there.
// A character's cell is its getWidth - 1 wide and the font's height - 1 high; in cached
// drawing a character advances by the cell's width plus the font's spacing. Characters are
// Unicode code points; counts of the UTF-16 forms are in code units. No lock: fonts are
// used on the main thread.
class BitmapChunk {
public:
    static constexpr int32_t BMP_WIDTH = 1024;
    static constexpr int32_t CHARS_BORDER_X = 5;
    static constexpr int32_t CHARS_BORDER_Y = 5;

    explicit BitmapChunk(std::shared_ptr<SystemFont> font);

    // Caches one character and answers its cell.
    geom::Rectangle addChar(char32_t ch);
    // The characters not cached yet, in order and with repeats; nothing when all are.
    std::optional<std::string> cantDraw(const std::string& text) const;
    std::optional<std::string> cantDraw(std::u16string_view chars, int count) const;
    // One character at (x, y).
    void draw(kq::core::Render& render, int x, int y, char32_t ch);
    void draw(kq::core::Render& render, int x, int y, const std::string& text);
    // The first `count` code units.
    void draw(kq::core::Render& render, int x, int y, std::u16string_view chars, int count);
    // Caches every character of the text not cached yet.
    void prepChars(const std::string& text);
    // Makes the image at least `height` (and at least 1) pixels high, keeping its pixels.
    void prepImage(int32_t height);

    const std::vector<geom::Rectangle>& getFrames() const { return frames; }
    const std::u32string& getChars() const { return chars; }
    const std::shared_ptr<core::Image>& getImage() const { return img; }
    int32_t getImageWidth() const { return bw; }
    int32_t getImageHeight() const { return bh; }
    int32_t getCellHeight() const { return fheight; }

private:
    // The cell of a character, cached on the spot when it is new.
    geom::Rectangle cell(char32_t ch);

    std::vector<geom::Rectangle> frames;
    std::u32string chars;
    std::shared_ptr<core::Image> img;
    int32_t bw = 0;
    int32_t bh = 0;
    std::shared_ptr<SystemFont> font;
    int32_t fheight = 0;
    int32_t lx = 0;
    int32_t ly = 0;
};

}  // namespace kq::desktop::font
