#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/font/Font.h"
#include "engine/image/RenderImage.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VObject.h"

namespace kq::vo {

// One line of text in a font chosen per interaction state, with an optional minimum and
// maximum width (a text wider than the maximum is cut and ends in "..") and "#1".."#n"
// parameters. The line is drawn through an off-screen image that is redrawn only when the
// text, font or state changed, and made again only when the object outgrows it.
//
// Widths and cuts count UTF-16 code units as the rest of the engine does; a cut never splits
// a character.
class VOString : public VObject, public ivo::Stateable {
public:
    using Text = std::optional<std::string>;
    using FontNames = std::vector<std::string>;
    using Params = std::vector<std::string>;

    VOString();
    VOString(int32_t px, int32_t py, int32_t pz);
    ~VOString() override = default;

    // Cuts the current text to `maxWidth` pixels (see formatWidth(text, max)).
    virtual void formatWidth(int32_t maxWidth);
    // `formatted` becomes the text when it fits, else its longest prefix that fits together
    // with "..", followed by ".."; the width becomes the width of what is drawn.
    virtual void formatWidth(const std::string& text, int32_t maxWidth);
    // What is drawn and measured: the cut text when there is one, else getString().
    virtual Text getDrawStr() const;
    virtual font::FontPtr getFont() const { return font; }
    virtual int32_t getMaxWidth() const { return maxWidth; }
    virtual int32_t getMinWidth() const { return minWidth; }
    int32_t getState() const override { return state; }
    // The whole text (never the cut form), or nothing.
    virtual Text getString() const;
    // Replaces "#n" by params[n-1], for n from the number of parameters down to 1 (so "#12"
    // goes before "#1"), then set()s the result.
    virtual void parse(const std::string& text, const Params& params);
    // The geometry setter stays reachable beside the text setters.
    using VObject::set;
    // Nothing for a null text; otherwise the text replaces the old one, the cut form is
    // dropped and the line is measured again.
    virtual void set(const Text& text);
    // The font list (split at single spaces), the font for the current state, then parse.
    virtual void set(const Text& fontNames, const Text& text, const Params& params);
    virtual void set(const std::optional<FontNames>& fontNames, const Text& text,
                     const Params& params);
    // Picks the font for `s` from the font list through the default state mapping: false
    // without a list, for a state outside 0..3 (logged) or an index outside the list. A font
    // name that cannot be loaded keeps the current font (the registry logs it).
    virtual bool setFont(int32_t s);
    // Re-measures only when the font object changes; null keeps the current font.
    virtual void setFont(const font::FontPtr& f);
    virtual void setFont(const std::string& fontName);
    // Stores the list, applies the font of the current state and re-measures.
    virtual void setFonts(const Text& fontNames);
    virtual void setFonts(const std::optional<FontNames>& fontNames);
    // Stored only; the next measure applies them.
    virtual void setMaxWidth(int32_t w) { maxWidth = w; }
    virtual void setMinWidth(int32_t w) { minWidth = w; }
    // Parses the current text with the parameters.
    virtual void setParams(const Params& params);
    // A different state whose font can be set is stored (and re-measured): true; else false.
    bool setState(int32_t s) override;
    // Measures the drawn text: the size becomes its width (at least minWidth when that is
    // set) by the font height; beyond maxWidth the text is cut. Without a font or a text only
    // the image is marked for redrawing.
    virtual void update();

    void draw(core::Render& render, int x, int y) override;
    // The node's attributes, then font, value, w.min and w.max (fractions of the screen
    // width). Given widths re-measure the text at once, so an initial text is cut to w.max.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    void invalidate() override { cacheRedraw = true; }

    const std::optional<FontNames>& getFonts() const { return fonts; }
    // The cut text, when the text is cut or was measured by formatWidth.
    const Text& getFormatted() const { return formatted; }
    // The off-screen image, once drawn.
    const image::RenderImagePtr& getCache() const { return cache; }
    bool needsRedraw() const { return cacheRedraw; }

    // The text split at single spaces (empty pieces kept); nothing for nothing.
    static std::optional<FontNames> splitNames(const Text& names);

protected:
    // The node's attributes, then font and value; the widths are read by initWidths.
    void initFontAndValue(const xml::Attributes& a);
    void initWidths(const xml::Attributes& a);
    // Whether there is something for the cached image to show, and painting it at the
    // image's top-left (the cached drawing of VOString::draw).
    virtual bool hasContent() const;
    virtual void paintContent(core::Render& render);
    // The cached drawing of a one-line object: the image is made or enlarged as needed,
    // repainted when marked, and drawn at the object's position inside prepare/release.
    void drawCached(core::Render& render, int x, int y);

    bool cacheRedraw = true;
    // The last image size the render could not make (a text of a font far too large): it is
    // not asked for again each frame, and the text is drawn without the image meanwhile.
    int32_t refusedW = -1;
    int32_t refusedH = -1;
    Text svalue;
    font::FontPtr font;
    image::RenderImagePtr cache;
    Text formatted;
    std::optional<FontNames> fonts;
    int32_t maxWidth = -1;
    int32_t minWidth = -1;
    int32_t state = 1;
};

using VOStringPtr = std::shared_ptr<VOString>;

}  // namespace kq::vo
