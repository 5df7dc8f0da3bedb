#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/vo/VOString.h"

namespace kq::vo {

// Several lines of text: the text is split at line feeds, and each piece wider than the wrap
// width is broken into lines at word ends (after any of " ,.;:!?-" and the spaces that follow,
// but never inside a number: "30 000", "1,000,000"); a wrapped line neither starts nor ends
// with the spaces it was broken at. The lines are drawn every frame, each placed by the object's horizontal alignment; no image cache is used.
//
// Widths count UTF-16 code units; pieces are cut between whole characters.
class VOText : public VOString {
public:
    VOText();
    VOText(int32_t px, int32_t py, int32_t pz);
    ~VOText() override = default;

    using VOString::set;

    // Adds one piece (wrapped when wider than the wrap width); answers the widest line added.
    virtual int32_t addLine(const std::string& line);
    // Lays out more text below the existing lines; the width becomes that of the widest new
    // line, the height covers all lines.
    virtual void append(const Text& text);
    virtual int32_t getLines() const { return static_cast<int32_t>(lines.size()); }
    // Font height times the line spacing, rounded.
    virtual int32_t lineHeight() const;
    // Removes line `index` (an index outside the lines is logged and changes nothing).
    virtual void remove(int32_t index);
    // Stores the spacing factor; with lines, the height follows.
    virtual void setSpacing(float f);
    // Stored only; the next layout uses it.
    virtual void setWrap(int32_t pixels) { wrapWidth = pixels; }
    // The same as append.
    void parseText(const Text& text);

    // Nothing for a null text; otherwise the lines are laid out anew from the text.
    void set(const Text& text) override;
    // A font change keeps the line breaks and measures the lines again.
    void update() override;
    void draw(core::Render& render, int x, int y) override;
    // The node's attributes, font, wrap (fraction of the screen width, truncated), spacingy,
    // value, w.min and w.max.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const std::vector<std::string>& getLineTexts() const { return lines; }
    int32_t getWrap() const { return wrapWidth; }
    float getSpacing() const { return spacingY; }

protected:
    // Reads wrap and spacingy.
    void initLayout(const xml::Attributes& a);
    // Splits at line feeds and adds every piece; answers the widest line added.
    int32_t layout(const std::string& text);

    std::vector<std::string> lines;
    int32_t wrapWidth = -1;
    float spacingY = 1.0f;
};

using VOTextPtr = std::shared_ptr<VOText>;

}  // namespace kq::vo
