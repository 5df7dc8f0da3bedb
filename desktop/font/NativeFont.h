#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/core/Graphics.h"

namespace kq::desktop::font {

// A platform font: a typeface (TrueType bytes held in memory, or an installed font file that
// fontconfig found), a style and a point size. Point sizes are pixels. Copies share the
// typeface; deriving a size or the bold style makes a new value over the same typeface.
// Bold is drawn by synthetic emboldening, so every face has it.
//
// An empty value (no typeface) measures as nothing and draws nothing; the factories below
// never answer one except fromData on failure.
class NativeFont {
public:
    // Line metrics in pixels at the font's size: exact, not rounded to the pixel grid.
    struct LineMetrics {
        double ascent = 0;
        double descent = 0;
        // Ascent + descent + line gap.
        double height = 0;
    };

    NativeFont() = default;

    // A TrueType (or any FreeType-readable) font from its bytes, at size 1, plain. Throws
    // kq::core::Exception with FreeType's reason when the bytes are no font.
    static NativeFont fromData(std::vector<uint8_t> bytes);
    // An installed font found by a fontconfig name ("DejaVu Sans-14:bold", "serif",
    // "Mono:size=9"): family, size (default 12) and style as fontconfig reads them. An empty
    // name is the default font. A name that matches nothing falls back to the default font.
    static NativeFont decode(const std::string& name);
    // The platform's default font: "sans-serif", plain, 12.
    static NativeFont defaultFont();

    bool isValid() const { return static_cast<bool>(face_); }
    NativeFont deriveSize(float size) const;
    NativeFont deriveBold() const;
    float getSize2D() const { return size_; }
    // The size rounded to the nearest integer.
    int getSize() const;
    bool isBold() const { return bold_; }
    // The family name the typeface reports ("" when empty).
    std::string getFamily() const;

    // The cairo face of this style (owned by the typeface; valid while this value lives).
    cairo_font_face_t* face() const;
    // The face with the size as its font matrix, for a drawing context.
    core::Graphics::Font toGraphics() const;

    // A scaled font for measuring: identity transform, antialiasing as given; with
    // `hintMetrics` the advances are whole pixels. The caller destroys it. Null when empty.
    cairo_scaled_font_t* createScaled(bool antialias, bool hintMetrics) const;

    bool operator==(const NativeFont& other) const {
        return face_ == other.face_ && size_ == other.size_ && bold_ == other.bold_;
    }

    class Typeface;

private:
    NativeFont(std::shared_ptr<Typeface> face, float size, bool bold)
        : face_(std::move(face)), size_(size), bold_(bold) {}

    std::shared_ptr<Typeface> face_;
    float size_ = 12.0f;
    bool bold_ = false;
};

}  // namespace kq::desktop::font
