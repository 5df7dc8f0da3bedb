#pragma once

#include <memory>
#include <string>

#include "engine/engine/DataManager.h"
#include "engine/engine/FontManager.h"
#include "engine/xml/SAXHandler.h"

namespace kq::engine {

// Reads one font file (see FontManager) into the font it describes.
class FontManager::FontParser : public xml::SAXHandler {
public:
    explicit FontParser(DataResPtr scope);

    // The font the file gives, or null (a reading error is logged and gives null).
    FontPtr parse(DataManager::Resource& resource);
    // The font made so far.
    const FontPtr& font() const { return font_; }

    void startElement(const std::string& name, xml::Attributes& attributes) override;
    // A file named by an `include` element, through the font scope.
    std::optional<xml::InputSource> getResource(const std::string& name) override;

private:
    DataResPtr scope_;
    FontPtr font_;
    BitmapFonts bitmapFonts_;
};

}  // namespace kq::engine
