#include "engine/vo/VTiledButton.h"

#include <algorithm>

#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VTiledButton::draw(core::Render& render, int x, int y) {
    const auto f = frames;
    if (!f) {
        return;
    }
    if (prepare(render, x, y)) {
        f->tileRow3x1(render, 0, 0, getWidth(), getHeight(), f->getCols() * getStateValue(getState()));
        release(render);
    }
}

void VTiledButton::setFrames(const image::FramedImagePtr& f, int32_t n) {
    VImgButton::setFrames(f, n);
    if (f) {
        // Counting frames would name rows a one- or two-row sheet does not have.
        const auto& rows = ivo::IVOHandler::getDefaultMap(std::clamp(f->getRows(), 1, 4));
        values = {rows[0], rows[1], rows[2], rows[3]};
    }
}

void VTiledButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    // Positions' rule (W - 1), not sizes': that is how tiled buttons have always been laid out.
    setWidth(ScreenSize::posX(a.get("w", 0.0f)));
    setWidth(a.get("aw", getWidth()));
}

}  // namespace kq::vo
