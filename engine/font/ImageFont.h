#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Image.h"
#include "engine/core/Object.h"
#include "engine/engine/FontManager.h"
#include "engine/font/Font.h"
#include "engine/geom/RectList.h"
#include "engine/util/Vector.h"

namespace kq::engine {
class DataRes;
}
namespace kq::xml {
class Attributes;
}

namespace kq::font {

// A bitmap font made of glyph strips (chunks). Characters are UTF-16 code units, as the
// engine counts text: a chunk's n-th unit is its n-th glyph, and a text is drawn and measured
// unit by unit (a character above U+FFFF is its two units).
//
// Measuring counts `spacing` between characters, drawing advances by it after every
// character. Characters that no chunk holds are logged and take no room; blanks are exempt
// and take `spacew` of the widest glyph.
class ImageFont : public Font {
public:
    using DataResPtr = std::shared_ptr<engine::DataRes>;

    // One glyph strip. Each glyph line of the strip starts with a marker row whose bright
    // opaque runs (min(alpha, max(r, g, b)) above 128) mark the glyphs' horizontal extents;
    // the glyph pixels are the line's rows below it. A strip is copied only when it is
    // scaled, tinted or masked, so the scope's cached image is never changed.
    class Chunk : public core::Object {
    public:
        // The "scale" a strip may have, and the most pixels its scaled copy may hold; a
        // value outside fails the chunk before any copy is made.
        static constexpr float MIN_SCALE = 1.0f / 64.0f;
        static constexpr float MAX_SCALE = 16.0f;
        static constexpr int64_t MAX_SCALED_PIXELS = 4096 * 4096;

        Chunk() = default;
        // Fails like init.
        Chunk(const xml::Attributes& record, const DataResPtr& scope);

        // "chars", "image" (the scope's cached strip), "lines" (1), "aligny" (1.0), "scale"
        // (1.0), "coloroverlay" (0: none; "0x" allowed), "mask"; then finds the glyphs.
        // Fails (kq::core::Exception) without a strip, with glyph lines under 1 pixel, or
        // with a scale outside MIN_SCALE..MAX_SCALE or making more than MAX_SCALED_PIXELS.
        virtual void init(const xml::Attributes& record, const DataResPtr& scope);

        const std::u16string& getChars() const { return chars_; }
        // One rectangle per glyph found, in strip order (scaled with the strip).
        const geom::RectList& getFrames() const { return frames_; }
        // The strip as drawn: the cached image itself or its processed copy.
        const std::shared_ptr<core::Image>& getImage() const { return src_; }
        const std::shared_ptr<core::Image>& getMask() const { return mask_; }
        // The glyph height: the drawn strip's height less the marker row.
        int getHeight() const { return fheight_; }
        // The widest glyph, unscaled.
        int getMaxCharW() const { return maxCharW_; }
        float getAlignY() const { return aligny_; }
        float getScale() const { return scale_; }
        uint32_t getColorOverlay() const { return coloroverlay_; }

    private:
        // The glyph search over the strip, then the processing of the drawn copy.
        void init(const std::shared_ptr<core::Image>& image);
        static uint32_t getAlpha(uint32_t argb) { return (argb >> 24) & 0xFFu; }
        static uint32_t getRed(uint32_t argb) { return (argb >> 16) & 0xFFu; }
        static uint32_t getGreen(uint32_t argb) { return (argb >> 8) & 0xFFu; }
        static uint32_t getBlue(uint32_t argb) { return argb & 0xFFu; }
        static uint32_t getMaxColorRGBA(uint32_t argb);

        int fheight_ = 0;
        std::shared_ptr<core::Image> src_;
        std::shared_ptr<core::Image> mask_;
        geom::RectList frames_;
        std::u16string chars_;
        int maxCharW_ = 0;
        float aligny_ = 1.0f;
        float scale_ = 1.0f;
        uint32_t coloroverlay_ = 0;
    };
    using ChunkPtr = std::shared_ptr<Chunk>;

    ImageFont() = default;
    // Fails like init.
    ImageFont(const xml::Attributes& record, const DataResPtr& scope);

    // Appends the chunk; the font's height and widest glyph grow to the chunk's.
    virtual void addChunk(ChunkPtr chunk);
    // A "font" element: with "chars" the record is also the first chunk; then "spacingx",
    // "monospace" and "space", each absent value keeping the current one.
    virtual void init(const xml::Attributes& record, const DataResPtr& scope);

    void draw(core::Render& render, int x, int y, char32_t ch) override;
    void draw(core::Render& render, int x, int y, const std::string& text) override;
    void draw(core::Render& render, int x, int y, std::u16string_view chars) override;
    // The first `count` units, ending early at a unit 0.
    void draw(core::Render& render, int x, int y, std::u16string_view chars, int count) override;
    int getCurretPos(const std::string& text, int index) const override;
    int getHeight() const override { return fheight_; }
    int getSize() const override { return fheight_; }
    int getSpacing() const override { return spacing_; }
    int getWidth(char32_t ch) const override;
    int getWidth(const std::string& text) const override;
    // The units from `begin` up to `end` (clamped to the text), measured as a text of
    // end - begin characters.
    int getWidth(std::u16string_view chars, int begin, int end) const override;
    bool isMonospaced() const override { return monospaced_; }
    void setMonospaced(bool monospaced) override { monospaced_ = monospaced; }
    void setSpacing(int pixels) override { spacing_ = pixels; }

    int getMaxCharW() const { return maxCharW_; }
    float getSpaceWidth() const { return spacew_; }
    const util::Vector<Chunk>& getChunks() const { return chunks_; }

    // The font registry's makers for "font" and "chunk" elements of font files; the start-up
    // installs them with FontManager::setBitmapFonts.
    static engine::FontManager::BitmapFonts bitmapFonts();

private:
    // Draws one unit and answers its advance (without the spacing).
    int drawW(core::Render& render, int x, int y, char16_t ch);
    // One unit's width.
    int widthOf(char16_t ch) const;
    // units[begin, end) as a text of end - begin characters.
    int measure(std::u16string_view units, std::size_t begin, std::size_t end) const;
    // All chunks' characters in order (for messages).
    std::string getChars() const;
    // The first chunk holding the unit, and the unit's index there; null when none does.
    ChunkPtr getChunk(char16_t ch, std::size_t& index) const;
    int blankWidth() const;
    void invalidChar(char16_t ch) const;

    int fheight_ = 0;
    int spacing_ = 0;
    int maxCharW_ = 0;
    float spacew_ = 0.5f;
    util::Vector<Chunk> chunks_;
    bool monospaced_ = false;
};

using ImageFontPtr = std::shared_ptr<ImageFont>;

}  // namespace kq::font
