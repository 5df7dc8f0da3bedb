/*
 * Turns an int into UTF-16 digits in a fixed array and measures them with the font. Changes by inc
 * or by text end in set(int32_t), which fills the array and then calls update to resize the object
 * and mark the cached picture. Until the first set there are no digits, so nothing is measured and
 * hasContent answers false.
 */
#include "engine/vo/VOInt.h"

#include <charconv>

#include "engine/core/Exception.h"
#include "engine/util/Numbers.h"

namespace kq::vo {

VOInt::VOInt() = default;

VOInt::VOInt(int32_t px, int32_t py, int32_t pz) : VOString(px, py, pz) {}

VOString::Text VOInt::getString() const { return std::to_string(ivalue); }

int32_t VOInt::inc(int32_t delta) {
    set(util::Numbers::wrapAdd(ivalue, delta));
    return ivalue;
}

void VOInt::set(int32_t value) {
    // hasChars lets a first set(0) through, although ivalue is 0 from the start.
    if (value == ivalue && hasChars) {
        return;
    }
    ivalue = value;
    std::array<char, kBufferSize> digits{};
    // Room for every int with one unit to spare for the terminating 0.
    const auto result = std::to_chars(digits.data(), digits.data() + kBufferSize - 1, value);
    count = static_cast<int32_t>(result.ptr - digits.data());
    for (int32_t i = 0; i < count; ++i) {
        // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
        chars[static_cast<std::size_t>(i)] = static_cast<char16_t>(digits[static_cast<std::size_t>(i)]);
    }
    chars[static_cast<std::size_t>(count)] = u'\0';
    hasChars = true;
    update();
}

void VOInt::set(const Text& text) {
    if (!text) {
        set(0);
        return;
    }
    int32_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // A leading plus sign is part of a decimal number as the system reads them.
    if (text->size() > 1 && *begin == '+' && begin[1] != '-') {
        // from_chars takes no plus sign itself: "+7" is read as "7", while "+-7" keeps its plus
        // and fails below.
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by ptr != end; a
    // number beyond 32 bits is caught by ec.
    if (ec != std::errc() || ptr != end || text->empty()) {
        throw core::NumberFormatException("For input string: \"" + *text + "\"");
    }
    set(value);
}

std::u16string_view VOInt::getChars() const {
    return hasChars ? std::u16string_view(chars.data(), static_cast<std::size_t>(count))
                    : std::u16string_view();
}

void VOInt::update() {
    if (font && hasChars) {
        setSize(font->getWidth(getChars(), 0, count), font->getHeight());
    }
    cacheRedraw = true;
}

bool VOInt::hasContent() const { return font && hasChars; }

void VOInt::paintContent(core::Render& render) { font->draw(render, 0, 0, getChars(), count); }

void VOInt::draw(core::Render& render, int px, int py) { drawCached(render, px, py); }

}  // namespace kq::vo
