#include "engine/vo/VImgButton.h"

#include "engine/core/Exception.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/FrameUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VImgButton::VImgButton() { values = {0, 1, 2, 3}; }

void VImgButton::setFrames(std::shared_ptr<image::FramedImage> f) {
    const int32_t n = f ? f->getCount() : 0;
    setFrames(std::move(f), n);
}

void VImgButton::setFrames(std::shared_ptr<image::FramedImage> f, int32_t n) {
    frames = std::move(f);
    if (frames) {
        setSize(frames->getWidth(), frames->getHeight());
    }
    const int32_t last = n > 0 ? n - 1 : 0;
    values = {0, n > 2 ? 1 : 0, n > 2 ? 2 : last, n > 3 ? 3 : last};
}

void VImgButton::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    const int32_t frame = getStateValue();
    if (FrameUtil::valid(frames.get(), frame, this)) {
        frames->draw(render, 0, 0, frame);
    }
    release(render);
}

bool VImgButton::hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) {
    const int32_t frame = hitFrame();
    if (!FrameUtil::valid(frames.get(), frame, this)) {
        return false;
    }
    const image::FramedImage& set = *frames;
    return FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, frame](int32_t x, int32_t y) { return set.getRGB(x, y, frame); }, px, py,
        alphaLimit);
}

bool VImgButton::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) {
    const int32_t frame = hitFrame();
    if (!FrameUtil::valid(frames.get(), frame, this)) {
        return false;
    }
    const image::FramedImage& set = *frames;
    return FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, frame](int32_t x, int32_t y) { return set.getRGB(x, y, frame); }, px, py, w, h,
        alphaLimit);
}

std::shared_ptr<image::FramedImage> VImgButton::sheet(const std::shared_ptr<engine::DataRes>& res,
                                                      const std::string& name, int32_t cols,
                                                      int32_t rows) {
    auto image = res ? res->getImage(name, true) : nullptr;
    if (!image) {
        throw core::Exception("image " + name + " not found");
    }
    return std::make_shared<image::FramedImage>(std::move(image), cols, rows);
}

void VImgButton::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VButton::init(a, res);
    if (const auto name = a.getValue("src")) {
        setFrames(sheet(res, *name, a.get("cols", 1), a.get("rows", 1)));
    }
}

}  // namespace kq::vo
