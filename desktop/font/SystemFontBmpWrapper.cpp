/*
 * Offers the font interface by sending drawing to a BitmapChunk and passing measures and settings
 * on to a shared DesktopSystemFont. The chunk is built over that same font object, so text is
 * drawn and measured from one configuration. What little work is done here prepares character
 * ranges before they are handed on.
 */
#include "desktop/font/SystemFontBmpWrapper.h"

#include <algorithm>
#include <utility>

#include "engine/util/Utf16.h"

namespace kq::desktop::font {

// The font is shared between this wrapper and its chunk, so the chunk must be created from the
// finished pointer, not from a second font with the same attributes.
SystemFontBmpWrapper::SystemFontBmpWrapper(const xml::Attributes& attrs,
                                           const kq::engine::DataResPtr& res,
                                           std::shared_ptr<FontFiles> files)
    : font(std::make_shared<DesktopSystemFont>(attrs, res, std::move(files))),
      bchunk(std::make_unique<BitmapChunk>(font)) {}

SystemFontBmpWrapper::SystemFontBmpWrapper(NativeFont platformFont)
    : font(std::make_shared<DesktopSystemFont>(std::move(platformFont))),
      bchunk(std::make_unique<BitmapChunk>(font)) {}

void SystemFontBmpWrapper::draw(kq::core::Render& render, int x, int y, char32_t ch) {
    bchunk->draw(render, x, y, ch);
}

void SystemFontBmpWrapper::draw(kq::core::Render& render, int x, int y,
                                const std::string& text) {
    bchunk->draw(render, x, y, text);
}

void SystemFontBmpWrapper::draw(kq::core::Render& render, int x, int y,
                                std::u16string_view chars) {
    // Text ends at the first NUL. When there is none, find gives npos and substr keeps everything.
    // The overload with a count passes its range on uncut.
    const std::size_t nul = chars.find(u'\0');
    const auto whole = chars.substr(0, nul);
    bchunk->draw(render, x, y, whole, static_cast<int>(std::min<std::size_t>(whole.size(), 0x7fffffff)));
}

void SystemFontBmpWrapper::draw(kq::core::Render& render, int x, int y,
                                std::u16string_view chars, int count) {
    bchunk->draw(render, x, y, chars, count);
}

int SystemFontBmpWrapper::getCurretPos(const std::string& text, int index) const {
    return font->getCurretPos(text, index);
}

int SystemFontBmpWrapper::getHeight() const { return font->getHeight(); }

const void* SystemFontBmpWrapper::getNative() const { return font->getNative(); }

int SystemFontBmpWrapper::getSize() const { return font->getSize(); }

int SystemFontBmpWrapper::getSpacing() const { return font->getSpacing(); }

// Goes through UTF-8 to reach UTF-16, because a character above U+FFFF needs two units: U+1F600
// gives a size of 2. Passing the real size as the end keeps such a pair whole in the measure.
int SystemFontBmpWrapper::getWidth(char32_t ch) const {
    const std::u16string one = util::Utf16::toUtf16(
        [ch] {
            std::string s;
            util::Utf16::appendUtf8(s, ch);
            return s;
        }());
    return font->getWidth(one, 0, static_cast<int>(one.size()));
}

int SystemFontBmpWrapper::getWidth(const std::string& text) const { return font->getWidth(text); }

int SystemFontBmpWrapper::getWidth(std::u16string_view chars, int begin, int end) const {
    return font->getWidth(chars, begin, end);
}

void SystemFontBmpWrapper::init(const xml::Attributes& attrs, const kq::engine::DataResPtr& res) {
    font->init(attrs, res);
}

bool SystemFontBmpWrapper::isMonospaced() const { return font->isMonospaced(); }

void SystemFontBmpWrapper::setMonospaced(bool monospaced) { font->setMonospaced(monospaced); }

// Stored in the shared font, from which getSpacing reads it back.
void SystemFontBmpWrapper::setSpacing(int pixels) { font->setSpacing(pixels); }

}  // namespace kq::desktop::font
