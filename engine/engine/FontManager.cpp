/*
 * Answers font lookups by name and keeps the loaded fonts in a process-wide cache. The name
 * "system" goes to the installed instance; other names go to the map and, on a miss, to load(),
 * which has a FontParser build the font from the XML found through the scope and stores the
 * result. The scope, the map and the bitmap-font makers share one mutex. It is released before a
 * file is parsed, because the parser's constructor comes back here for the makers and would lock
 * it a second time.
 */
#include "engine/engine/FontManager.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/engine/FontParser.h"
#include "engine/engine/ServiceInstance.h"
#include "engine/font/ImageFont.h"
#include "engine/util/Ascii.h"

namespace kq::engine {

namespace {

// The facade's process-wide fontManagerState; the cache is a synchronised table.
struct Fonts {
    ServiceInstance<FontManager> instance;
    std::mutex mutex;
    DataResPtr res = std::make_shared<DataRes>("fonts");
    std::unordered_map<std::string, FontManager::FontPtr> map;
    // Font files make the engine's bitmap fonts unless start-up installs other makers.
    FontManager::BitmapFonts bitmapFonts = font::ImageFont::bitmapFonts();
};

Fonts& fontManagerState() {
    static Fonts fonts;
    return fonts;
}

}  // namespace

void FontManager::Init(std::shared_ptr<FontManager> manager) {
    fontManagerState().instance.set(std::move(manager));
}

void FontManager::Init(DataResPtr scope) {
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    s.res = scope ? std::move(scope) : std::make_shared<DataRes>();
}

void FontManager::Reset() {
    auto& s = fontManagerState();
    s.instance.reset();
    std::lock_guard lock(s.mutex);
    // A new scope replaces the old one instead of emptying it, so a load that already holds the
    // old pointer finishes with its folders. The installed bitmap-font makers are kept.
    s.res = std::make_shared<DataRes>();
    s.map.clear();
}

std::shared_ptr<FontManager> FontManager::getInstance() { return fontManagerState().instance.get(); }

DataResPtr FontManager::getDataRes() {
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    return s.res;
}

void FontManager::setBitmapFonts(BitmapFonts fonts) {
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    s.bitmapFonts = std::move(fonts);
}

FontManager::BitmapFonts FontManager::getBitmapFonts() {
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    return s.bitmapFonts;
}

FontManager::FontPtr FontManager::get(const std::string& name) {
    if (util::Ascii::equalsIgnoreCase(name, "system")) {
        const auto manager = getInstance();
        if (!manager) {
            core::Log::warning("FontManager not initialized, no system font");
            return nullptr;
        }
        return manager->getSystemFont();
    }
    {
        auto& s = fontManagerState();
        std::lock_guard lock(s.mutex);
        const auto it = s.map.find(name);
        if (it != s.map.end()) {
            return it->second;
        }
    }
    // The lock is released by now, so two threads that miss the same name may both load it; the
    // later store stays in the map and each caller keeps the font it got.
    return load(name);
}

FontManager::FontPtr FontManager::load(const std::string& name) {
    const auto scope = getDataRes();
    FontPtr font;
    if (auto resource = scope->getResource(name + ".xml")) {
        font = FontParser(scope).parse(*resource);
    } else {
        core::Log::warning("font file parsing font " + name + ".xml not found");
    }
    if (!font) {
        core::Log::error("FontManager : failed to load font " + name);
        return nullptr;
    }
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    // Overwrites an entry of the same name, so a direct load refreshes what later lookups get. The
    // key is case-sensitive, unlike "system".
    s.map[name] = font;
    return font;
}

void FontManager::Clear() {
    auto& s = fontManagerState();
    std::lock_guard lock(s.mutex);
    s.map.clear();
}

// Changing the folders leaves cached fonts in place; they are read again only after Clear() or a
// direct load().
void FontManager::addPath(const std::string& folder) { getDataRes()->addPath(folder); }

void FontManager::clearPath() { getDataRes()->reset(); }

}  // namespace kq::engine
