/*
 * Builds a font from one XML file while the SAX parser reads it. parse() passes itself as the
 * handler, startElement() makes or extends font_ as the elements arrive, and parse() returns
 * whatever font_ holds at the end. The scope given at construction serves the font makers as well
 * as included files.
 */
#include "engine/engine/FontParser.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXParser.h"

namespace kq::engine {

// The makers are copied once here, so a later setBitmapFonts() does not change a parse under way.
FontManager::FontParser::FontParser(DataResPtr scope)
    : scope_(std::move(scope)), bitmapFonts_(FontManager::getBitmapFonts()) {}

namespace {

xml::InputSource fontInputOf(DataManager::Resource& resource) {
    return xml::InputSource{resource.takeStream(), resource.getSize(),
                            resource.getPath().value_or("")};
}

}  // namespace

std::optional<xml::InputSource> FontManager::FontParser::getResource(const std::string& name) {
    if (const auto resource = scope_->getResource(name)) {
        return fontInputOf(*resource);
    }
    return std::nullopt;
}

FontManager::FontPtr FontManager::FontParser::parse(DataManager::Resource& resource) {
    // Without this, a second file with no font element would return the font of the first.
    font_.reset();
    try {
        auto input = fontInputOf(resource);
        xml::SAXParser parser;
        // A file that fails midway gives null even when an earlier element had already made a
        // font.
        if (!parser.parse(std::move(input), *this)) {
            return nullptr;
        }
    } catch (const std::exception& e) {
        core::Log::error(this, e);
        return nullptr;
    }
    return font_;
}

void FontManager::FontParser::startElement(const std::string& name, xml::Attributes& attributes) {
    using util::Ascii;
    if (Ascii::equalsIgnoreCase(name, "font")) {
        if (!bitmapFonts_.makeFont) {
            core::Log::error(this, "bitmap fonts not available");
            // Drops the font of an earlier element too: the last font-making element decides, also
            // when it fails.
            font_.reset();
            return;
        }
        font_ = bitmapFonts_.makeFont(attributes, scope_);
    } else if (Ascii::equalsIgnoreCase(name, "chunk")) {
        // Only a bitmap font made earlier in this file takes chunks.
        if (font_ && bitmapFonts_.addChunk &&
            !std::dynamic_pointer_cast<font::SystemFont>(font_)) {
            bitmapFonts_.addChunk(*font_, attributes, scope_);
        }
    } else if (Ascii::equalsIgnoreCase(name, "sysfont")) {
        const auto manager = FontManager::getInstance();
        if (!manager) {
            core::Log::warning(this, "FontManager not initialized, no system font");
            font_.reset();
            return;
        }
        font_ = manager->getSystemFont(attributes, scope_);
    }
}

}  // namespace kq::engine
