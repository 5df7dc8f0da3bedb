#include "engine/vo/VImage.h"

#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/util/ImageProcessor.h"
#include "engine/vo/FrameUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VImage::VImage(std::shared_ptr<core::Image> image, int32_t px, int32_t py, int32_t pz)
    : VObject(px, py, pz, 0, 0) {
    setImage(std::move(image));
}

VImage::VImage(std::shared_ptr<core::Image> image, const geom::Point& p, int32_t pz)
    : VImage(std::move(image), p.x, p.y, pz) {}

VImage::VImage(std::shared_ptr<core::Image> image, const ZPoint& p)
    : VImage(std::move(image), p.x, p.y, p.z) {}

void VImage::setImage(std::shared_ptr<core::Image> image) {
    src = std::move(image);
    if (src) {
        setSize(src->getWidth(), src->getHeight());
    }
}

void VImage::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    if (src) {
        render.drawImage(*src, 0, 0);
    }
    release(render);
}

void VImage::scale(float factor) {
    if (!src) {
        return;
    }
    if (factor != 1.0f) {
        // The processor answers a new image (or the same one when the target would be empty),
        // so the scope's shared image is never resampled in place.
        src = util::ImageProcessor::scale(src, factor);
    }
    setSize(src->getWidth(), src->getHeight());
}

bool VImage::hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) {
    if (!src) {
        return false;
    }
    const core::Image& image = *src;
    return FrameUtil::hitAlpha(
        getRect(nullptr), image.getWidth(), image.getHeight(),
        [&image](int32_t x, int32_t y) { return image.getRGB(x, y); }, px, py, alphaLimit);
}

bool VImage::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) {
    if (!src) {
        return false;
    }
    const core::Image& image = *src;
    return FrameUtil::hitAlpha(
        getRect(nullptr), image.getWidth(), image.getHeight(),
        [&image](int32_t x, int32_t y) { return image.getRGB(x, y); }, px, py, w, h, alphaLimit);
}

void VImage::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    if (const auto name = a.getValue("src"); name && res) {
        src = res->getImage(*name, true);
    }
    if (a.hasValue("overlay") && src) {
        const auto argb = static_cast<uint32_t>(a.get("overlay", int32_t{0}));
        // The scope hands the same image to every object that shows this file: tint a copy,
        // or every other picture of the file would change colour too.
        auto tinted = src->copy(true);
        tinted->overlay(argb);
        src = std::move(tinted);
    }
    scale(a.get("scale", 1.0f));
}

}  // namespace kq::vo
