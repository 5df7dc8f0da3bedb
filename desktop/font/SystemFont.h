#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/core/Graphics.h"
#include "desktop/font/FontFiles.h"
#include "desktop/font/NativeFont.h"
#include "engine/engine/DataRes.h"
#include "engine/font/SystemFont.h"

namespace kq::xml {
class Attributes;
}

namespace kq::desktop::font {

// A vector font of the platform, drawn glyph by glyph on every call, optionally with an
// outline border, a drop shadow and a gradient or picture fill. Configured by the attributes
// of a "sysfont" element:
//   file / name      a TrueType resource of the scope (wins; its typeface taken from the
//                    font files given, else read for this font alone) / a fontconfig font name
//   spacingx         extra pixels after each character in cached drawing
//   size, bold       point size (pixels; default the current one), synthetic bold
//   antialias        antialiased measuring and outlines (default true)
//   color            fill colour, RGB (the alpha byte is ignored)
//   border, border.color, border.r         outline, ARGB (0xFF000000), radius (1.0)
//   shadow, shadow.color, shadow.dx/.dy    drop shadow, ARGB (0xFF000000), offset (1, 1)
//   gradient, gradient.colors, gradient.positions   vertical fill strip
//   mask             an image of the scope as the fill (wins over colour and gradient)
//
// Every measure includes the margins the effects need (bl, bt, br, bb; bt and bb from the
// baseline), so text drawn at the top-left corner of its measured box lies inside it; the
// baseline lies at y + bt. Measures are rounded (add 0.5, truncate).
class SystemFont : public kq::font::SystemFont {
public:
    // The font's own measuring context: identity transform, antialiasing as configured,
    // whole-pixel advances. Line metrics come unrounded from the font's design.
    class RenderContext {
    public:
        RenderContext(const NativeFont& font, bool antialias);
        RenderContext(const RenderContext&) = delete;
        RenderContext& operator=(const RenderContext&) = delete;
        ~RenderContext();
        bool isAntialias() const { return antialias_; }
        // The advance width of UTF-8 text.
        double advance(std::string_view text) const;
        NativeFont::LineMetrics lineMetrics() const;
        // Appends the outline of the text, baseline origin at (x, y), to the path of `cr`
        // (whose font this sets).
        void textPath(cairo_t* cr, std::string_view text, double x, double y) const;

    private:
        NativeFont font_;
        bool antialias_ = true;
        cairo_scaled_font_t* advances_ = nullptr;
        cairo_scaled_font_t* lines_ = nullptr;
    };

    // A paint: a colour, or a texture repeated from the glyph box's top-left corner.
    using Paint = core::Graphics::Paint;

    SystemFont(const xml::Attributes& attrs, const kq::engine::DataResPtr& res,
               std::shared_ptr<FontFiles> files = nullptr);
    // A font over a platform font, with nothing applied. Unlike a bare platform font it gets
    // its measuring context and line metrics at once, so it measures and caches at its real
    // height.
    explicit SystemFont(NativeFont platformFont);
    ~SystemFont() override;

    // Font contract.
    void draw(kq::core::Render& render, int x, int y, char32_t ch) override;
    void draw(kq::core::Render& render, int x, int y, const std::string& text) override;
    void draw(kq::core::Render& render, int x, int y, std::u16string_view chars) override;
    void draw(kq::core::Render& render, int x, int y, std::u16string_view chars,
              int count) override;
    // The first `count` units onto a platform context (the caller prepared it).
    void draw(core::Graphics& context, int x, int y, std::u16string_view chars, int count);
    void draw(core::Graphics& context, int x, int y, const std::string& text);
    // The rounded ascent of "PWgy" in `font` measured in this font's context.
    int getBaseLineW(const NativeFont& font) const;
    int getCurretPos(const std::string& text, int index) const override;
    // The whole box height, margins included.
    int getHeight() const override;
    // The line height of the text, without margins.
    int getHeight(const std::string& text) const;
    // The NativeFont behind this font.
    const void* getNative() const override { return &src; }
    const NativeFont& getPlatformFont() const { return src; }
    int getSize() const override { return src.getSize(); }
    int getSpacing() const override { return spacing; }
    int getWidth(char32_t ch) const override;
    int getWidth(const std::string& text) const override;
    int getWidth(std::u16string_view chars, int begin, int end) const override;
    virtual void init(const xml::Attributes& attrs, const kq::engine::DataResPtr& res);
    bool isMonospaced() const override { return false; }
    // Saves the render's stroke, paint, font and hints and sets antialiased quality drawing;
    // null when the render has no platform context.
    core::Graphics* prepare(kq::core::Render& render);
    // Sets the hints and the font for drawing into a cache image; saves nothing.
    void prepare(core::Graphics& context);
    void release(kq::core::Render& render, core::Graphics& context);
    // Throws kq::core::Exception "Not supported yet.".
    void setMonospaced(bool monospaced) override;
    void setSpacing(int pixels) override { spacing = pixels; }

    // Widens the margins to hold a disc of radius r at (x, y) from the baseline's left end.
    void updateBorders(float x, float y, float r);

    // Read access for the cache and tests.
    float getMarginLeft() const { return bl; }
    float getMarginTop() const { return bt; }
    float getMarginRight() const { return br; }
    float getMarginBottom() const { return bb; }
    int getBase() const { return base; }
    int getLineHeight() const { return fheight; }
    const Paint& getPaint() const { return paint; }
    const std::optional<uint32_t>& getBorderColor() const { return bpaint; }
    const std::optional<uint32_t>& getShadowColor() const { return spaint; }
    const core::Graphics::Stroke& getBorderStroke() const { return bstroke; }
    float getBorderRadius() const { return brdR; }

private:
    struct Saved {
        core::Graphics::Stroke stroke;
        // The colour apart from the paint: a texture paint leaves the colour as it was.
        uint32_t color;
        Paint paint;
        core::Graphics::Font font;
        core::Graphics::Hints hints;
    };

    void setupMetrics(bool antialias);
    void makeGradient(const xml::Attributes& attrs);
    void drawText(core::Graphics& context, int x, int y, const std::string& utf8);
    double advance(std::string_view utf8) const;

    std::shared_ptr<FontFiles> files_;
    NativeFont src;
    Paint paint;
    std::optional<uint32_t> bpaint;
    std::optional<uint32_t> spaint;
    core::Graphics::Stroke bstroke;
    float fsize = 0;
    std::unique_ptr<RenderContext> frc;
    float brdR = 1.0f;
    int32_t sdx = 0;
    int32_t sdy = 0;
    int32_t spacing = 0;
    int32_t base = 0;
    int32_t fheight = 0;
    std::vector<Saved> save;
    core::Graphics::Hints hints;
    float bl = 0;
    float bt = 0;
    float br = 0;
    float bb = 0;
};

using SystemFontPtr = std::shared_ptr<SystemFont>;

}  // namespace kq::desktop::font
