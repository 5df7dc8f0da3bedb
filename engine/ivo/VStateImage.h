#pragma once

#include <cstdint>
#include <memory>

#include "engine/image/FramedImage.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VObject.h"

namespace kq::ivo {

// A picture whose frame group follows a state (as a list button's child, say): the sheet
// holds `states` groups of `stateframes` frames, and the default mapping picks the group for
// the state. A group of nine frames is drawn as a nine-part rectangle, one of three as a
// three-part row, anything else as its first frame.
class VStateImage : public vo::VObject, public Stateable {
public:
    VStateImage() = default;
    ~VStateImage() override = default;

    virtual const std::shared_ptr<image::FramedImage>& getFrames() const { return frames; }
    int32_t getState() const override { return state; }
    // Stores the sheet; the object takes the frame's width / height when asked.
    virtual void setFrames(std::shared_ptr<image::FramedImage> frames, bool takeWidth,
                           bool takeHeight);
    // False for the current state; otherwise stores it and answers whether the frame group
    // changed. A state outside 0..3 is logged and refused.
    bool setState(int32_t s) override;

    void draw(core::Render& render, int x, int y) override;
    // Pixel tests on the group's first frame.
    bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) override;
    // The visual object's attributes; src (with cols, rows, flip.x, flip.y), sized from the
    // frame where neither w nor aw (h nor ah) is given; states (at most 4; below 1 logged
    // and taken as 1) and the frames per state.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    int32_t getStates() const { return states; }
    int32_t getStateFrames() const { return stateframes; }
    // Sets the group count (limited to 1..4; below 1 is logged) and the frames per group.
    void setStates(int32_t n);

protected:
    // The first frame of the current group, -1 when there is none.
    int32_t baseFrame() const;

    std::shared_ptr<image::FramedImage> frames;
    int32_t states = 1;
    int32_t stateframes = 0;
    int32_t state = State::ACTIVE;
};

}  // namespace kq::ivo
