/*
 * Tints a picture with a colour picked by the interaction state. setState() records the state,
 * picks the colour and marks the cache stale when needed; draw() later rebuilds the cache from
 * that mark, so several changes between two frames cost one redraw. Colour 0 bypasses the cache
 * and draws the shared picture itself.
 */
#include "engine/ivo/VColorStateImage.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

bool VColorStateImage::setState(int32_t s) {
    if (s == state) {
        return false;
    }
    if (s < State::DISABLED || s > State::SELECTED) {
        core::Log::error(this, "Invalid state " + std::to_string(s));
        return false;
    }
    state = s;
    if (colors.empty()) {
        return false;
    }
    const auto n = static_cast<int32_t>(std::min<std::size_t>(colors.size(), 4));
    // Both arguments are in range by now, so the mapping cannot answer -1, which would be no valid
    // index. Three colours and state 2 give index 1; of five or more colours the first four count.
    const int32_t index = IVOHandler::getDefaultMapping(n, s);
    const uint32_t c = colors[static_cast<std::size_t>(index)];
    if (c == color) {
        return false;
    }
    color = c;
    // Going from a drawn tint to 0 and back finds the cache still holding that tint, so no redraw
    // is asked for.
    if (c != 0 && c != cacheColor) {
        cacheRedraw = true;
    }
    return true;
}

void VColorStateImage::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    if (src) {
        if (color == 0) {
            render.drawImage(*src, 0, 0);
        } else {
            const int32_t w = getWidth();
            const int32_t h = getHeight();
            // A cache larger than the object is kept; one too small in either direction is
            // replaced.
            if (cache && (cache->getWidth() < w || cache->getHeight() < h)) {
                cache->dispose();
                cache.reset();
            }
            if (!cache && w > 0 && h > 0) {
                cache = src->createImage(w, h);
                cacheRedraw = true;
            }
            if (cache) {
                if (cacheRedraw) {
                    // The tint goes into the private cache, never into the shared picture.
                    cache->clear(0);
                    cache->draw(*src, 0, 0);
                    cache->overlay(color);
                    cacheColor = color;
                    cacheRedraw = false;
                }
                render.drawImage(*cache, 0, 0, w, h, 0, 0, cache->getWidth(), cache->getHeight());
            }
        }
    }
    release(render);
}

void VColorStateImage::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImage::init(a, res);
    if (const auto text = a.getValue("colors")) {
        colors.clear();
        for (const auto& item : util::StringUtil::split(*text, " ")) {
            colors.push_back(static_cast<uint32_t>(util::StringUtil::parseLong(item)));
        }
    }
}

}  // namespace kq::ivo
