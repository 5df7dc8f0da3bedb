#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine/DataRes.h"
#include "engine/font/Font.h"
#include "engine/font/SystemFont.h"

namespace kq::xml {
class Attributes;
}

namespace kq::engine {

// The font service: the host's system fonts. The static facade keeps the process-wide font
// cache (name -> font) and the font scope (at first the one folder "fonts").
//
// A font name is looked up as: "system" (any case) -> the instance's system font, uncached;
// else the cached font; else the font file name + ".xml" read through the font scope. A font
// file is UTF-8 XML whose elements (names in any case) are
//   font     a bitmap font, made the file's font ("chars": also its first chunk; "spacingx",
//            "monospace", "space");
//   chunk    one more glyph strip for the bitmap font made before ("chars", "image", "lines",
//            "aligny", "scale", "coloroverlay", "mask"); ignored without one, or when the
//            file's font is a system font;
//   sysfont  the instance's system font made from the element's attributes.
// The last font-making element wins. A file that gives no font logs
// "FontManager : failed to load font " + name as an error and nothing is cached, so the next
// lookup tries again.
class FontManager {
public:
    class FontParser;
    using FontPtr = std::shared_ptr<font::Font>;
    using SystemFontPtr = std::shared_ptr<font::SystemFont>;
    // How bitmap fonts are made, supplied by the bitmap-font layer: a font from a "font"
    // element, and one more chunk from a "chunk" element (false when `font` is not a bitmap
    // font). Without them "font" elements give no font.
    struct BitmapFonts {
        std::function<FontPtr(const xml::Attributes& record, const DataResPtr& scope)> makeFont;
        std::function<bool(font::Font& font, const xml::Attributes& record,
                           const DataResPtr& scope)>
            addChunk;
    };

    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;
    virtual ~FontManager() = default;

    // The host's default system font.
    virtual SystemFontPtr getSystemFont() = 0;
    // A system font made from a "sysfont" element's attributes.
    virtual SystemFontPtr getSystemFont(const xml::Attributes& record, const DataResPtr& scope) = 0;

    static void Init(std::shared_ptr<FontManager> manager);
    // Replaces the font scope (null: an empty scope).
    static void Init(DataResPtr scope);
    // Removes the instance, empties the scope (no folders) and the cache.
    static void Reset();
    static std::shared_ptr<FontManager> getInstance();
    static DataResPtr getDataRes();

    // The font of that name, or null (see above).
    static FontPtr get(const std::string& name);
    // Reads the font file of that name (skipping the cache) and caches what it gives.
    static FontPtr load(const std::string& name);
    // Empties the font cache (each language switch does, so fonts reload from the language's
    // folder).
    static void Clear();
    // The font scope's addPath / reset.
    static void addPath(const std::string& folder);
    static void clearPath();

    // Installed by the bitmap-font layer at start-up.
    static void setBitmapFonts(BitmapFonts fonts);
    static BitmapFonts getBitmapFonts();

protected:
    FontManager() = default;
};

}  // namespace kq::engine
