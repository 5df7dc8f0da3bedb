/*
 * Turns a stored fraction into a filled width: set() clamps it on the way in, while init() stores
 * the attribute raw, so draw() clamps again before it multiplies by the width.
 */
#include "engine/vo/VProgressBar.h"

#include "engine/core/Render.h"
#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

namespace {

// NaN fails both comparisons and so becomes 0, which keeps it out of the conversion to pixels in
// draw().
float clamp01(float v) { return v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f); }

}  // namespace

void VProgressBar::set(float v) { value = clamp01(v); }

void VProgressBar::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    if (shows(bgcolor)) {
        render.setColor(bgcolor);
        render.fillRect(0, 0, w, h);
    }
    // With w = 200, a value of 0.25 fills 50 pixels and a value of 1.5 fills 200.
    if (shows(fillcolor)) {
        // The element's value is kept as given (it may lie outside 0..1); the filled part
        // never leaves the bar.
        const int32_t filled = util::Numbers::toInt(static_cast<float>(w) * clamp01(value));
        render.setColor(fillcolor);
        render.fillRect(0, 0, filled, h);
    }
    if (shows(color)) {
        render.setColor(color);
        render.drawRect(0, 0, w, h);
    }
    release(render);
}

void VProgressBar::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VRect::init(a, res);
    value = a.get("value", value);
    bgcolor = static_cast<uint32_t>(a.get("bg", static_cast<int32_t>(bgcolor)));
}

}  // namespace kq::vo
