#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"
#include "engine/image/ImageSet.h"
#include "engine/vo/VObject.h"

namespace kq::vo {

// Frames of a frame set shown one at a time: set directly, by a rate (an animator drives it)
// or, with a period `time` above 0, by the object's own updates, looping. finish() stops it;
// with autokill its list then drops it.
class VOAnimation : public VObject,
                    public core::Animated,
                    public core::Timed,
                    public core::Updatable {
public:
    VOAnimation() = default;
    // The size is one frame's.
    VOAnimation(std::shared_ptr<image::ImageSet> frames, int32_t px, int32_t py, int32_t pz);
    VOAnimation(std::shared_ptr<image::ImageSet> frames, const ZPoint& p);
    ~VOAnimation() override = default;

    // setFrame(the set's frame for the rate).
    void animate(float rate) override;
    bool autokill() const override { return autokill_; }
    void finish() override { finished_ = true; }
    bool finished() const override { return finished_; }
    virtual int32_t getFrame() const { return frame; }
    // frame / count, 0 without frames.
    virtual float getFrameRate() const;
    virtual const std::shared_ptr<image::ImageSet>& getFrames() const { return src; }
    virtual int32_t getFramesCount() const;
    // t = 0, animate(0), not finished.
    virtual void reset();
    void setAutokill(bool b) override { autokill_ = b; }
    // True when the frame changed; a number outside the set is logged and refused.
    virtual bool setFrame(int32_t f);
    // The new set, frame 0.
    virtual void setFrames(std::shared_ptr<image::ImageSet> frames);
    // The period in ms; 0 or less: the animation does not run by itself.
    virtual void setTime(float ms);
    // With a period and not finished: t += ms, then animate((t mod time) / time).
    void update(int64_t ms) override;

    void draw(core::Render& render, int x, int y) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) override;
    // The visual object's attributes; src (with cols, rows, flip.x, flip.y: a new sheet, the
    // object one frame in size), autokill, time, frame, frame.rate.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    float getTime() const { return time; }

protected:
    bool finished_ = false;
    bool autokill_ = true;
    int32_t frame = 0;
    std::shared_ptr<image::ImageSet> src;
    float time = 0.0f;
    float t = 0.0f;
    float fdtime = 1.0f;
};

}  // namespace kq::vo
