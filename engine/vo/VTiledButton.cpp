#include "engine/vo/VTiledButton.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VTiledButton::draw(core::Render& render, int x, int y) {
    if (!frames || !prepare(render, x, y)) {
        return;
    }
    const int32_t row = getStateValue(getState());
    if (row >= 0 && row < frames->getRows()) {
        frames->tileRow3x1(render, 0, 0, getWidth(), getHeight(),
                           util::Numbers::wrapMul(frames->getCols(), row));
    } else {
        core::Log::error(this, "Invalid frame requested : row " + std::to_string(row) + " of " +
                                   std::to_string(frames->getRows()));
    }
    release(render);
}

void VTiledButton::setFrames(std::shared_ptr<image::FramedImage> f, int32_t n) {
    VImgButton::setFrames(f, n);
    if (f) {
        const auto& rows = ivo::IVOHandler::getDefaultMap(std::clamp(f->getRows(), 1, 4));
        values = {rows[0], rows[1], rows[2], rows[3]};
    }
}

void VTiledButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    const int32_t w = ScreenSize::posX(a.get("w", 0.0f));
    setWidth(a.get("aw", w));
}

}  // namespace kq::vo
