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

// A word ends after each of these, which stays with its word, and after the spaces that follow
// it, which stay with it too: a wrapped line never starts with the space it was broken at.
constexpr std::string_view kWordEnds = " ,.;:!?-";
// Inside a number these separate digit groups ("30 000", "1,000,000", "2.5"): between two
// digits they end no word, so a number is never split across lines.
constexpr std::string_view kDigitSeparators = " ,.";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool endsWord(const std::string& line, std::size_t i) {
    if (kWordEnds.find(line[i]) == std::string_view::npos) {
        return false;
    }
    const bool inNumber = kDigitSeparators.find(line[i]) != std::string_view::npos && i > 0 &&
                          i + 1 < line.size() && isDigit(line[i - 1]) && isDigit(line[i + 1]);
    return !inNumber;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (endsWord(line, i)) {
            while (i + 1 < line.size() && line[i + 1] == ' ') {
                ++i;
            }
            words.push_back(line.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < line.size()) {
        words.push_back(line.substr(start));
    }
    return words;
}

// The line without the spaces it ends with: a line broken at a space neither measures nor
// draws it, so centred lines sit in the middle.
std::string trimEnd(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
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
        // Spaces alone (a piece's indent) never make a line of their own.
        std::string done = trimEnd(cur);
        if (!done.empty() && font->getWidth(trimEnd(cur + word)) > wrapWidth) {
            const int32_t width = font->getWidth(done);
            add(std::move(done), width);
            cur.clear();
        }
        cur += word;
    }
    cur = trimEnd(std::move(cur));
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
