/*
 * Loads a sheet and has it tiled over the object's size; init() runs VObject::init() first, so
 * that the sheet's frame size afterwards replaces only the dimensions the attributes left out.
 */
#include "engine/vo/VTiledFrame.h"

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VTiledFrame::VTiledFrame(const ZPoint& p, std::shared_ptr<image::FramedImage> f, int32_t w,
                         int32_t h)
    : VObject(p, w, h), frames(std::move(f)) {}

void VTiledFrame::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    if (frames) {
        frames->tileRect3x3(render, 0, 0, getWidth(), getHeight(), 0);
    }
    release(render);
}

void VTiledFrame::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    const auto name = a.getValue("src");
    if (!name) {
        core::Log::error(this, "src attribute not defined");
        // Dropping the frames makes draw() paint nothing, even if an earlier init() had loaded a
        // sheet.
        frames.reset();
        return;
    }
    const auto image = res ? res->getImage(*name, true) : nullptr;
    // A missing sheet fails the set-up here (the factory reports it and makes no object).
    frames = std::make_shared<image::FramedImage>(image, a.get("cols", 3), a.get("rows", 3));
    // Each axis is decided by itself: with only w given, that width stays and the height becomes
    // one frame's.
    if (!a.hasValue("w") && !a.hasValue("aw")) {
        setWidth(frames->getWidth());
    }
    if (!a.hasValue("h") && !a.hasValue("ah")) {
        setHeight(frames->getHeight());
    }
}

}  // namespace kq::vo
