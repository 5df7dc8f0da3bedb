/*
 * Measures text by its number of UTF-16 code units and hands drawing to the render as plain
 * character or string calls.
 */
#include "headless/FakeFont.h"

#include <algorithm>

#include "engine/core/Render.h"
#include "engine/util/Utf16.h"

namespace kq::test {

void FakeFont::draw(core::Render& render, int x, int y, char32_t ch) { render.drawChar(ch, x, y); }

void FakeFont::draw(core::Render& render, int x, int y, const std::string& text) {
    render.drawString(text, x, y);
}

void FakeFont::draw(core::Render& render, int x, int y, std::u16string_view chars) {
    draw(render, x, y, chars, static_cast<int>(chars.size()));
}

void FakeFont::draw(core::Render& render, int x, int y, std::u16string_view chars, int count) {
    const auto n = static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(chars.size())));
    auto shown = chars.substr(0, n);
    // Text ends at the first NUL; without one, find gives npos and substr keeps it whole. "ab\0c"
    // with count 4 draws "ab".
    shown = shown.substr(0, shown.find(u'\0'));
    render.drawString(util::Utf16::toUtf8(shown), x, y);
}

int FakeFont::getCurretPos(const std::string& text, int index) const {
    return widthOf(std::clamp(index, 0, util::Utf16::length(text)));
}

// Characters above 0xFFFF take two UTF-16 units, so at width 10 and spacing 0 they measure 20.
int FakeFont::getWidth(char32_t ch) const { return ch > 0xFFFF ? widthOf(2) : charWidth_; }

int FakeFont::getWidth(const std::string& text) const { return widthOf(util::Utf16::length(text)); }

int FakeFont::getWidth(std::u16string_view chars, int begin, int end) const {
    const int size = static_cast<int>(chars.size());
    // With 5 units, begin 3 and end 9 measure 2 units; an end before begin gives a negative count,
    // which widthOf turns into 0.
    return widthOf(std::clamp(end, 0, size) - std::clamp(begin, 0, size));
}

}  // namespace kq::test
