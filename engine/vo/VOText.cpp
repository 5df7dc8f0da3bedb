#include "engine/vo/VOText.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

namespace {

// A word ends after each of these, which stays with its word.
constexpr std::string_view kWordEnds = " ,.;:!?-";

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (kWordEnds.find(line[i]) != std::string_view::npos) {
            words.push_back(line.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < line.size()) {
        words.push_back(line.substr(start));
    }
    return words;
}

}  // namespace

VOText::VOText() = default;

VOText::VOText(int32_t px, int32_t py, int32_t pz) : VOString(px, py, pz) {}

int32_t VOText::lineHeight() const {
    if (!font) {
        return 0;
    }
    return Numbers::toInt(static_cast<float>(font->getHeight()) * spacingY + 0.5f);
}

int32_t VOText::addLine(const std::string& line) {
    if (lines.capacity() == 0) {
        lines.reserve(10);
    }
    if (!font) {
        lines.push_back(line);
        return 0;
    }
    const int32_t whole = font->getWidth(line);
    if (wrapWidth <= 0 || whole <= wrapWidth) {
        lines.push_back(line);
        return whole;
    }
    int32_t widest = 0;
    const auto add = [&](std::string piece, int32_t width) {
        lines.push_back(std::move(piece));
        widest = std::max(widest, width);
    };
    // Greedy fill: a word that does not fit on the current line starts the next one, so a
    // long word inside the text stands alone on its line, uncut.
    std::string cur;
    for (const std::string& word : splitWords(line)) {
        if (!cur.empty() && font->getWidth(cur + word) > wrapWidth) {
            add(cur, font->getWidth(cur));
            cur.clear();
        }
        cur += word;
    }
    if (cur.empty()) {
        return widest;
    }
    const int32_t curWidth = font->getWidth(cur);
    if (curWidth <= wrapWidth) {
        add(cur, curWidth);
        return widest;
    }
    // The rest is too wide: cut it between characters into pieces that fit (a character
    // wider than the wrap width stands alone; no piece is empty).
    std::string piece;
    int32_t sum = 0;
    util::Utf16::forEachCodePoint(cur, [&](const util::Utf16::CodePoint& cp, std::size_t at) {
        const int32_t w = font->getWidth(cp.value);
        if (!piece.empty() && Numbers::wrapAdd(sum, w) > wrapWidth) {
            add(piece, sum);
            piece.clear();
            sum = 0;
        }
        piece.append(cur, at, cp.bytes);
        sum = Numbers::wrapAdd(sum, w);
    });
    if (!piece.empty()) {
        add(piece, sum);
    }
    return widest;
}

int32_t VOText::layout(const std::string& text) {
    int32_t widest = 0;
    for (const std::string& piece : util::StringUtil::split(text, "\n")) {
        widest = std::max(widest, addLine(piece));
    }
    return widest;
}

void VOText::set(const Text& text) {
    if (!text) {
        return;
    }
    lines.clear();
    const int32_t widest = layout(*text);
    setSize(widest, Numbers::wrapMul(getLines(), lineHeight()));
    svalue = text;
}

void VOText::append(const Text& text) {
    if (!text) {
        return;
    }
    const int32_t widest = layout(*text);
    // The object stays as wide as the lines it already had.
    setSize(std::max(bounds.width, widest), Numbers::wrapMul(getLines(), lineHeight()));
}

void VOText::parseText(const Text& text) { VOText::append(text); }

void VOText::remove(int32_t index) {
    if (index < 0 || index >= getLines()) {
        core::Log::error(this, "no line " + std::to_string(index) + " of " +
                                   std::to_string(getLines()) + " to remove");
        return;
    }
    lines.erase(lines.begin() + index);
    setHeight(Numbers::wrapSub(bounds.height, lineHeight()));
}

void VOText::setSpacing(float f) {
    spacingY = f;
    if (!lines.empty()) {
        setHeight(Numbers::wrapMul(getLines(), lineHeight()));
    }
}

void VOText::update() {
    if (!font || lines.empty()) {
        return;
    }
    int32_t widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, font->getWidth(line));
    }
    setSize(widest, Numbers::wrapMul(getLines(), lineHeight()));
}

void VOText::draw(core::Render& render, int px, int py) {
    if (!font || lines.empty()) {
        return;
    }
    if (!prepare(render, px, py)) {
        return;
    }
    const int32_t w = bounds.width;
    const int32_t lh = lineHeight();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int32_t free = Numbers::wrapSub(w, font->getWidth(lines[i]));
        const int32_t dx = Numbers::toInt(static_cast<float>(free) * align.x);
        font->draw(render, dx, Numbers::wrapMul(static_cast<int32_t>(i), lh), lines[i]);
    }
    release(render);
}

void VOText::initLayout(const xml::Attributes& a) {
    if (a.hasValue("wrap")) {
        wrapWidth = Numbers::toInt(a.get("wrap", 0.0f) * static_cast<float>(ScreenSize::width()));
    }
    if (a.hasValue("spacingy")) {
        setSpacing(a.get("spacingy", spacingY));
    }
}

void VOText::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    initLayout(a);
    initFontAndValue(a);
    initWidths(a);
}

}  // namespace kq::vo
