#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kq::core {
class Render;
}

namespace kq::font {

// A font as text objects draw and measure with it. Bitmap fonts and the platform's system
// fonts implement it. Texts are UTF-8; `chars` are UTF-16 code units, and character indexes
// and counts are in UTF-16 code units, as the engine counts text. A single character is a
// Unicode code point.
class Font : public core::Object {
public:
    // One character at (x, y).
    virtual void draw(core::Render& render, int x, int y, char32_t ch) = 0;
    virtual void draw(core::Render& render, int x, int y, const std::string& text) = 0;
    // All the code units (up to a NUL).
    virtual void draw(core::Render& render, int x, int y, std::u16string_view chars) = 0;
    // The first `count` code units (never past the end).
    virtual void draw(core::Render& render, int x, int y, std::u16string_view chars,
                      int count) = 0;

    // The pixel offset of a caret before character `index`: the width of the first `index`.
    virtual int getCurretPos(const std::string& text, int index) const = 0;
    virtual int getHeight() const = 0;
    virtual int getSize() const = 0;
    virtual int getSpacing() const = 0;
    virtual int getWidth(char32_t ch) const = 0;
    virtual int getWidth(const std::string& text) const = 0;
    // The characters from `begin` up to, not including, `end`.
    virtual int getWidth(std::u16string_view chars, int begin, int end) const = 0;
    virtual bool isMonospaced() const = 0;
    virtual void setMonospaced(bool monospaced) = 0;
    virtual void setSpacing(int pixels) = 0;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace kq::font
