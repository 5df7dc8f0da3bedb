/*
 * Builds cached or plain fonts on request and registers a manager with the engine, passing the
 * shared files_ to each font made from a record but not to the default one.
 */
#include "desktop/engine/FontManager.h"

#include "desktop/font/NativeFont.h"
#include "desktop/font/SystemFont.h"
#include "desktop/font/SystemFontBmpWrapper.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

namespace kq::desktop::engine {

FontManager::SystemFontPtr FontManager::getSystemFont() {
    return std::make_shared<font::SystemFontBmpWrapper>(font::NativeFont::defaultFont());
}

// A record without `forced` gets the plain font, since the lookup falls back to false.
FontManager::SystemFontPtr FontManager::getSystemFont(const xml::Attributes& record,
                                                      const kq::engine::DataResPtr& scope) {
    // The cache is made after the font is configured, so its cells have the font's height.
    if (record.get("forced", false)) {
        return std::make_shared<font::SystemFontBmpWrapper>(record, scope, files_);
    }
    return std::make_shared<font::SystemFont>(record, scope, files_);
}

std::shared_ptr<FontManager> FontManager::install() {
    auto manager = std::make_shared<FontManager>();
    // The two Init calls differ by argument: first the manager, then the font scope.
    kq::engine::FontManager::Init(manager);
    kq::engine::FontManager::Init(std::make_shared<kq::engine::DataRes>("fonts"));
    return manager;
}

}  // namespace kq::desktop::engine
