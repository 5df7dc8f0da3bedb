/*
 * Keeps the number of one current frame and draws or pixel-tests that frame of the set. The number
 * moves directly through setFrame, through animate, which lets the set turn a rate into a frame,
 * or through update, which turns collected milliseconds into a rate and calls animate. update does
 * nothing until setTime has given a positive period.
 */
#include "engine/vo/VOAnimation.h"

#include <cmath>

#include "engine/core/Render.h"
#include "engine/image/FramedImage.h"
#include "engine/vo/FrameUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

VOAnimation::VOAnimation(std::shared_ptr<image::ImageSet> frames, int32_t px, int32_t py,
                         int32_t pz)
    : VObject(px, py, pz, 0, 0) {
    setFrames(std::move(frames));
}

VOAnimation::VOAnimation(std::shared_ptr<image::ImageSet> frames, const ZPoint& p)
    : VOAnimation(std::move(frames), p.x, p.y, p.z) {}

void VOAnimation::animate(float rate) {
    if (src) {
        setFrame(src->getFrame(rate));
    }
}

float VOAnimation::getFrameRate() const {
    const int32_t n = getFramesCount();
    return n > 0 ? static_cast<float>(frame) / static_cast<float>(n) : 0.0f;
}

int32_t VOAnimation::getFramesCount() const { return src ? src->getCount() : 0; }

void VOAnimation::reset() {
    t = 0.0f;
    animate(0.0f);
    finished_ = false;
}

bool VOAnimation::setFrame(int32_t f) {
    if (f == frame) {
        return false;
    }
    // Without a set the number is stored unchecked; draw and hitAlpha test it again before they
    // use it.
    if (src && !FrameUtil::valid(src.get(), f, this)) {
        return false;
    }
    frame = f;
    return true;
}

void VOAnimation::setFrames(std::shared_ptr<image::ImageSet> frames) {
    src = std::move(frames);
    frame = 0;
    if (src) {
        setSize(src->getWidth(), src->getHeight());
    }
}

void VOAnimation::setTime(float ms) {
    time = ms;
    // The reciprocal is kept so that update multiplies instead of dividing on each frame.
    fdtime = ms > 0.0f ? 1.0f / ms : 0.0f;
}

void VOAnimation::update(int64_t ms) {
    // Written as a negated comparison so that a NaN period stops here too.
    if (!(time > 0.0f) || finished_) {
        return;
    }
    t += static_cast<float>(ms);
    // t keeps growing and fmod makes the loop: with time 400 and t 1000 the rest is 200, so the
    // rate is 0.5.
    animate(std::fmod(t, time) * fdtime);
}

void VOAnimation::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    if (FrameUtil::valid(src.get(), frame, this)) {
        src->draw(render, 0, 0, frame);
    }
    // Closes what prepare opened, even when the frame was not valid and nothing was drawn.
    release(render);
}

bool VOAnimation::hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) {
    if (!FrameUtil::valid(src.get(), frame, this)) {
        return false;
    }
    const image::ImageSet& set = *src;
    const int32_t f = frame;
    return FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, f](int32_t x, int32_t y) { return set.getRGB(x, y, f); }, px, py, alphaLimit);
}

bool VOAnimation::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) {
    if (!FrameUtil::valid(src.get(), frame, this)) {
        return false;
    }
    const image::ImageSet& set = *src;
    const int32_t f = frame;
    return FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, f](int32_t x, int32_t y) { return set.getRGB(x, y, f); }, px, py, w, h,
        alphaLimit);
}

void VOAnimation::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    if (a.hasValue("src")) {
        setFrames(std::make_shared<image::FramedImage>(a, res));
    }
    autokill_ = a.get("autokill", autokill_);
    // Goes through setTime even when the attribute is absent, so that fdtime matches time.
    setTime(a.get("time", time));
    if (a.hasValue("frame")) {
        setFrame(a.get("frame", frame));
    }
    // Read after src, because animate needs the set, and after frame, so a rate has the last word
    // when both are given.
    if (a.hasValue("frame.rate")) {
        animate(a.get("frame.rate", 0.0f));
    }
}

}  // namespace kq::vo
