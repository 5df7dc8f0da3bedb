#pragma once

#include <memory>

#include "desktop/font/FontFiles.h"
#include "engine/engine/FontManager.h"

namespace kq::desktop::engine {

// The desktop's font service: makes the platform's vector fonts. A "sysfont" element gives a
// plain font, or with `forced` true one drawn from a glyph cache; the default "system" font
// is a cached font over the platform's default font (sans-serif, plain, 12). The fonts it makes
// share the typeface of each font file.
class FontManager : public kq::engine::FontManager {
public:
    FontManager() = default;

    SystemFontPtr getSystemFont() override;
    SystemFontPtr getSystemFont(const xml::Attributes& record,
                                const kq::engine::DataResPtr& scope) override;

    // Installs a desktop font manager as the engine's font service, with a font scope of the
    // one folder "fonts"; answers the instance.
    static std::shared_ptr<FontManager> install();

    // The font files read so far.
    const font::FontFiles& files() const { return *files_; }

private:
    std::shared_ptr<font::FontFiles> files_ = std::make_shared<font::FontFiles>();
};

}  // namespace kq::desktop::engine
