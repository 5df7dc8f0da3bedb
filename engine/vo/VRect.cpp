/*
 * Draws a rectangle in the object's own coordinates: prepare() takes the position, fill and
 * outline then start at 0,0, and release() runs only after prepare() has returned true.
 */
#include "engine/vo/VRect.h"

#include "engine/core/Render.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

// fillcolor keeps its default of 0, so a rectangle built here shows only its border until a fill
// is set.
VRect::VRect(const ZPoint& p, int32_t w, int32_t h, uint32_t border)
    : VObject(p, w, h), color(border) {}

VRect::VRect(const ZPoint& p, const geom::Dimension& d, uint32_t border)
    : VObject(p, d), color(border) {}

VRect::VRect(const ZRect& r, uint32_t border) : VObject(r), color(border) {}

void VRect::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    if (shows(fillcolor)) {
        render.setColor(fillcolor);
        render.fillRect(0, 0, w, h);
    }
    if (shows(color)) {
        render.setColor(color);
        render.drawRect(0, 0, w, h);
    }
    release(render);
}

void VRect::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    // The colour passes through the reader as a signed number with the same bits: 0xFF000000 goes
    // in as -16777216 and comes back unchanged.
    color = static_cast<uint32_t>(a.get("border", static_cast<int32_t>(color)));
    fillcolor = static_cast<uint32_t>(a.get("fill", static_cast<int32_t>(fillcolor)));
}

}  // namespace kq::vo
