#pragma once

#include <memory>

#include "engine/engine/FontManager.h"

namespace kq::desktop::engine {

// The desktop's font service: makes the platform's vector fonts. A "sysfont" element gives a
// plain font, or with `forced` true one drawn from a glyph cache; the default "system" font
// is a cached font over the platform's default font (sans-serif, plain, 12).
class FontManager : public kq::engine::FontManager {
public:
    FontManager() = default;

    SystemFontPtr getSystemFont() override;
    SystemFontPtr getSystemFont(const xml::Attributes& record,
                                const kq::engine::DataResPtr& scope) override;

    // Installs a desktop font manager as the engine's font service, with a font scope of the
    // one folder "fonts"; answers the instance.
    static std::shared_ptr<FontManager> install();
};

}  // namespace kq::desktop::engine
