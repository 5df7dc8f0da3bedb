/*
 * Keeps a one-line text together with its font, measured size and cached picture. Text and
 * parameters go through parse and set into svalue; update then measures the drawn string, widens
 * the object to a minimum or cuts the text to a maximum, and flags the cache. Drawing repaints
 * that offscreen image only when it is flagged or replaced by a larger one, and otherwise just
 * copies it. A shortened copy in formatted takes precedence over svalue, so a new text has to
 * clear it before measuring.
 */
#include "engine/vo/VOString.h"

#include <algorithm>

#include "engine/core/Render.h"
#include "engine/engine/FontManager.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

namespace {

constexpr std::string_view kEllipsis = "..";

}  // namespace

VOString::VOString() = default;

VOString::VOString(int32_t px, int32_t py, int32_t pz) : VObject(px, py, pz, 0, 0) {}

std::optional<VOString::FontNames> VOString::splitNames(const Text& names) {
    if (!names) {
        return std::nullopt;
    }
    return util::StringUtil::split(*names, " ");
}

void VOString::formatWidth(int32_t max) {
    if (const Text text = getString()) {
        formatWidth(*text, max);
    }
}

// Cuts the text to the longest run of leading characters that fits together with the dots. With
// every character 10 wide and max 50, "abcdef" becomes "abc..", as "abcd.." would be 60. When not
// even one character fits, the result is just the dots, which may be wider than max.
void VOString::formatWidth(const std::string& text, int32_t max) {
    if (!font) {
        formatted = text;
        return;
    }
    const int32_t whole = font->getWidth(text);
    if (whole <= max) {
        formatted = text;
        setWidth(whole);
        return;
    }
    // Whole characters only: a pair of UTF-16 units is never split by the cut.
    std::string candidate;
    std::size_t taken = 0;
    while (taken < text.size()) {
        const std::size_t next = taken + util::Utf16::decode(text, taken).bytes;
        candidate.assign(text, 0, next);
        candidate += kEllipsis;
        if (font->getWidth(candidate) > max) {
            break;
        }
        taken = next;
    }
    // After a break the candidate is one character too long, so the cut is rebuilt from the
    // accepted length.
    std::string cut = text.substr(0, taken);
    cut += kEllipsis;
    setWidth(font->getWidth(cut));
    formatted = std::move(cut);
}

VOString::Text VOString::getDrawStr() const { return formatted ? formatted : getString(); }

VOString::Text VOString::getString() const { return svalue; }

void VOString::parse(const std::string& text, const Params& params) {
    std::string result = text;
    // Highest number first: with twelve parameters, replacing "#1" early would turn "#12" into the
    // first value followed by a 2.
    for (std::size_t i = params.size(); i >= 1; --i) {
        result = util::StringUtil::replaceAll(result, "#" + std::to_string(i), params[i - 1]);
    }
    set(result);
}

void VOString::set(const Text& text) {
    if (!text) {
        return;
    }
    svalue = text;
    // getDrawStr prefers the shortened copy, so a stale one would be measured and drawn in place
    // of the new text.
    formatted.reset();
    update();
}

void VOString::set(const Text& fontNames, const Text& text, const Params& params) {
    set(splitNames(fontNames), text, params);
}

void VOString::set(const std::optional<FontNames>& fontNames, const Text& text,
                   const Params& params) {
    // Fonts come before the text, so the text is measured with the font it will be drawn in.
    fonts = fontNames;
    setFont(state);
    if (text) {
        parse(*text, params);
    }
}

bool VOString::setFont(int32_t s) {
    if (!fonts || fonts->empty()) {
        return false;
    }
    const auto n = static_cast<int32_t>(fonts->size());
    // Names beyond the fourth have no state of their own; the four-look row serves them.
    const int32_t index = ivo::IVOHandler::getDefaultMapping(std::min(n, 4), s);
    // An index outside the list selects nothing, and the current font stays.
    if (index < 0 || index >= n) {
        return false;
    }
    setFont((*fonts)[static_cast<std::size_t>(index)]);
    return true;
}

void VOString::setFont(const font::FontPtr& f) {
    if (!f || f == font) {
        return;
    }
    font = f;
    update();
}

void VOString::setFont(const std::string& fontName) { setFont(engine::FontManager::get(fontName)); }

void VOString::setFonts(const Text& fontNames) { setFonts(splitNames(fontNames)); }

void VOString::setFonts(const std::optional<FontNames>& fontNames) {
    fonts = fontNames;
    setFont(state);
    update();
}

void VOString::setParams(const Params& params) {
    if (const Text text = getString()) {
        parse(*text, params);
    }
}

bool VOString::setState(int32_t s) {
    // A state for which no font can be picked is refused, and the object keeps its former state
    // and look.
    if (s == state || !setFont(s)) {
        return false;
    }
    state = s;
    update();
    return true;
}

void VOString::update() {
    const Text text = getDrawStr();
    if (!font || !text) {
        cacheRedraw = true;
        return;
    }
    const int32_t w = font->getWidth(*text);
    const int32_t h = font->getHeight();
    int32_t width = w;
    // A minimum of 80 gives a text 50 wide a width of 80; a limit of 0 or below is off.
    if (minWidth > 0 && minWidth > width) {
        width = minWidth;
    }
    if (maxWidth > 0 && width > maxWidth) {
        formatWidth(*text, maxWidth);
        setHeight(h);
    } else {
        setSize(width, h);
    }
    cacheRedraw = true;
}

bool VOString::hasContent() const { return font && getDrawStr().has_value(); }

void VOString::paintContent(core::Render& render) {
    if (const Text text = getDrawStr()) {
        font->draw(render, 0, 0, *text);
    }
}

void VOString::drawCached(core::Render& render, int px, int py) {
    if (!font || !hasContent()) {
        return;
    }
    const int32_t w = bounds.width;
    const int32_t h = bounds.height;
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!cache || cache->getWidth() < w || cache->getHeight() < h) {
        // Grows only: a text that shrinks keeps its larger image.
        const int32_t cw = cache ? std::max(cache->getWidth(), w) : w;
        const int32_t ch = cache ? std::max(cache->getHeight(), h) : h;
        // The render logs an image it cannot make; asked again every frame, that would be a
        // line a frame. The text is drawn as it is instead.
        auto made = cw == refusedW && ch == refusedH ? nullptr : render.createRenderImage(cw, ch);
        if (!made) {
            refusedW = cw;
            refusedH = ch;
            if (prepare(render, px, py)) {
                paintContent(render);
                release(render);
            }
            return;
        }
        if (cache) {
            cache->dispose();
        }
        cache = std::move(made);
        cacheRedraw = true;
    }
    if (cacheRedraw) {
        if (const auto r = cache->getRender()) {
            // The whole image is cleared, since it can be larger than the text and still hold the
            // end of a longer one.
            r->clearRect(0, 0, cache->getWidth(), cache->getHeight());
            paintContent(*r);
            r->dispose();
        }
        cacheRedraw = false;
    }
    if (prepare(render, px, py)) {
        render.drawImage(*cache, 0, 0);
        release(render);
    }
}

void VOString::draw(core::Render& render, int px, int py) { drawCached(render, px, py); }

void VOString::initFontAndValue(const xml::Attributes& a) {
    if (const auto names = a.getValue("font")) {
        setFonts(Text(*names));
    }
    // Without a value the text already held is set again, which measures it afresh; a null text is
    // ignored.
    if (const auto value = a.getValue("value")) {
        set(Text(*value));
    } else {
        set(getString());
    }
}

void VOString::initWidths(const xml::Attributes& a) {
    bool given = false;
    if (a.hasValue("w.min")) {
        minWidth = ScreenSize::sizeX(a.get("w.min", 0.0f));
        given = true;
    }
    if (a.hasValue("w.max")) {
        maxWidth = ScreenSize::sizeX(a.get("w.max", 0.0f));
        given = true;
    }
    if (given) {
        // The value was measured before the widths were known.
        formatted.reset();
        update();
    }
}

void VOString::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    // Widths come last because they act on the font and text set just before.
    initFontAndValue(a);
    initWidths(a);
}

}  // namespace kq::vo
