/*
 * Draws and pixel-tests one frame of a sheet, the one getStateValue() names at that moment. init
 * gets the sheet's image through the resource scope and hands the cut sheet to setFrames, which
 * sizes the object and fills the state-to-frame table. Without frames nothing is drawn and the
 * pixel tests answer false.
 */
#include "engine/vo/VImgButton.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

void VImgButton::draw(core::Render& render, int x, int y) {
    // The local pointer holds the sheet for the whole call, even if setFrames replaces the member
    // meanwhile.
    const auto f = frames;
    if (!f) {
        return;
    }
    if (prepare(render, x, y)) {
        f->draw(render, 0, 0, getStateValue());
        release(render);
    }
}

bool VImgButton::opaqueAt(int32_t px, int32_t py, int32_t frame, int32_t alpha) const {
    const auto f = frames;
    if (!f || px < 0 || py < 0 || px >= f->getWidth() || py >= f->getHeight() || frame < 0 || frame >= f->getCount()) {
        return false;
    }
    // The top byte is the alpha; the test is strict, so a pixel equal to the limit does not count.
    return static_cast<int32_t>(f->getRGB(px, py, frame) >> 24) > alpha;
}

bool VImgButton::hitAlpha(int32_t x, int32_t y, int32_t alpha) {
    const geom::Rectangle r = getRect(nullptr);
    if (!r.contains(x, y)) {
        return false;
    }
    return opaqueAt(x - r.x, y - r.y, getStateValue(), alpha);
}

bool VImgButton::hitAlpha(int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha) {
    const geom::Rectangle r = getRect(nullptr);
    // Clips the query to the button: with r.x 10 and width 20, a query at x 5 with w 10 reads
    // columns 10 to 14. Without an overlap the loops do not run.
    const int32_t x0 = std::max(x, r.x);
    const int32_t y0 = std::max(y, r.y);
    const int32_t x1 = std::min(x + w, r.x + r.width);
    const int32_t y1 = std::min(y + h, r.y + r.height);
    const int32_t frame = getStateValue();
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            if (opaqueAt(px - r.x, py - r.y, frame, alpha)) {
                return true;
            }
        }
    }
    return false;
}

void VImgButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VButton::init(a, res);
    const auto src = a.getValue("src");
    if (!src || !res) {
        return;
    }
    const auto image = res->getImage(*src, true);
    if (!image) {
        return;  // the scope reports the miss
    }
    try {
        // If the sheet cannot be built from these counts, the exception comes before setFrames and
        // the button keeps its former frames.
        setFrames(std::make_shared<image::FramedImage>(image, a.get("cols", int32_t{1}), a.get("rows", int32_t{1})));
    } catch (const std::exception& e) {
        core::Log::error(this, e);
    }
}

void VImgButton::setFrames(const image::FramedImagePtr& f) { setFrames(f, f ? f->getCount() : 0); }

void VImgButton::setFrames(const image::FramedImagePtr& f, int32_t n) {
    frames = f;
    if (f) {
        setSize(f->getWidth(), f->getHeight());
    }
    values = {0, n > 2 ? 1 : 0, n > 2 ? 2 : n - 1, n > 3 ? 3 : n - 1};
}

}  // namespace kq::vo
