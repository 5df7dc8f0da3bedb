/*
 * Turns a state into a range of frames on one sheet and draws or hit-tests that range. setStates
 * divides the sheet into equal groups, baseFrame maps the current state to the first frame of its
 * group, and draw and both hitAlpha methods start from that frame. The sheet has to be set before
 * the group count, because the frames per group are worked out from it.
 */
#include "engine/ivo/VStateImage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/util/Numbers.h"
#include "engine/vo/FrameUtil.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

// Does not touch stateframes, so a change of sheet needs a setStates call after it, as in init. A
// null sheet is stored too and leaves the size alone.
void VStateImage::setFrames(std::shared_ptr<image::FramedImage> f, bool takeWidth,
                            bool takeHeight) {
    frames = std::move(f);
    if (!frames) {
        return;
    }
    if (takeHeight) {
        setHeight(frames->getHeight());
    }
    if (takeWidth) {
        setWidth(frames->getWidth());
    }
}

bool VStateImage::setState(int32_t s) {
    if (s == state) {
        return false;
    }
    if (s < State::DISABLED || s > State::SELECTED) {
        core::Log::error(this, "Invalid state " + std::to_string(s));
        return false;
    }
    // Two states can share a group, so the groups are compared, not the states. With one group the
    // answer is false although the new state is stored.
    const int32_t before = IVOHandler::getDefaultMapping(states, state);
    const int32_t after = IVOHandler::getDefaultMapping(states, s);
    state = s;
    return before != after;
}

void VStateImage::setStates(int32_t n) {
    if (n < 1) {
        // The frames per group would divide by zero; one group serves every state.
        core::Log::error(this, "states " + std::to_string(n) + " below 1 : one state group used");
        n = 1;
    } else if (n > 4) {
        // The default mapping has rows for one to four groups.
        n = 4;
    }
    states = n;
    // Whole division: 12 frames in 4 groups give 3 each, while 10 frames in 4 groups give 2 and
    // leave the last two unused.
    stateframes = frames ? frames->getCount() / states : 0;
}

int32_t VStateImage::baseFrame() const {
    const int32_t group = IVOHandler::getDefaultMapping(states, state);
    // With 9 frames per group, group 2 starts at frame 18.
    return group < 0 ? -1 : util::Numbers::wrapMul(group, stateframes);
}

void VStateImage::draw(core::Render& render, int x, int y) {
    if (!frames || !prepare(render, x, y)) {
        return;
    }
    const int32_t base = baseFrame();
    // Both ends of the group are checked before drawing, since the tiled forms read beyond the
    // first frame: base 9 with 9 frames ends at 17. With no frames per group, last equals base.
    const int32_t last = base + (stateframes > 0 ? stateframes - 1 : 0);
    if (vo::FrameUtil::valid(frames.get(), base, this) &&
        vo::FrameUtil::valid(frames.get(), last, this)) {
        if (stateframes == 9) {
            frames->tileRect3x3(render, 0, 0, getWidth(), getHeight(), base, base + 3, base + 6);
        } else if (stateframes == 3) {
            frames->tileRow3x1(render, 0, 0, getWidth(), getHeight(), base);
        } else {
            frames->draw(render, 0, 0, base);
        }
    }
    // Pairs with the successful prepare above, so it also runs when the frame check fails and
    // nothing is drawn.
    release(render);
}

bool VStateImage::hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) {
    const int32_t frame = baseFrame();
    if (!vo::FrameUtil::valid(frames.get(), frame, this)) {
        return false;
    }
    const image::FramedImage& set = *frames;
    return vo::FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, frame](int32_t fx, int32_t fy) { return set.getRGB(fx, fy, frame); }, px, py,
        alphaLimit);
}

bool VStateImage::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) {
    const int32_t frame = baseFrame();
    if (!vo::FrameUtil::valid(frames.get(), frame, this)) {
        return false;
    }
    const image::FramedImage& set = *frames;
    return vo::FrameUtil::hitAlpha(
        getRect(nullptr), set.getWidth(), set.getHeight(),
        [&set, frame](int32_t fx, int32_t fy) { return set.getRGB(fx, fy, frame); }, px, py, w, h,
        alphaLimit);
}

void VStateImage::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    vo::VObject::init(a, res);
    if (a.hasValue("src")) {
        setFrames(std::make_shared<image::FramedImage>(a, res),
                  !a.hasValue("w") && !a.hasValue("aw"), !a.hasValue("h") && !a.hasValue("ah"));
    }
    // Runs even without a states attribute, because stateframes must be worked out for the sheet
    // just loaded.
    setStates(a.get("states", states));
}

}  // namespace kq::ivo
