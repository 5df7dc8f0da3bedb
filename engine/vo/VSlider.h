#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/event/KeyHandler.h"
#include "engine/event/MouseHandler.h"
#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A horizontal slider with a value 0..1: a bar (sheet row by state look), the filled part up
// to the value and an optional pointer. The arrow keys move it by 0.1, a press or drag sets
// it from the pointer position within the track (the width less the left and right
// margins); every change sends the event. An animation moves it and sends the event at its
// end.
class VSlider : public VImgButton,
                public event::KeyHandler,
                public event::MouseHandler,
                public core::Animated {
public:
    VSlider() = default;
    ~VSlider() override = default;

    // setValue(r).
    void animate(float r) override { setValue(r); }
    // activate(): the end of an animation sends the event.
    void finish() override { activate(); }
    virtual float getValue() const { return value; }
    // Clamped to 0..1 (NaN gives 0).
    virtual void setValue(float v);
    // trunc(left * width), trunc(right * width).
    virtual int32_t getLeftMargin();
    virtual int32_t getRightMargin();

    using VImgButton::process;
    // Left and right arrows released: -0.1 / +0.1, consumed, activate(). Other keys: false.
    bool process(const std::shared_ptr<event::KeyEvent>& e) override;
    // Press or drag inside the hot spot: the value from the pointer's x, consumed,
    // activate(). A track of no width is logged and leaves the value. Other ids: false.
    bool process(const std::shared_ptr<event::MouseEvent>& e) override;

    void draw(core::Render& render, int x, int y) override;
    // The horizontal layout.
    virtual void drawH(core::Render& render);
    // The same layout as drawH: a slider has no vertical layout of its own.
    virtual void drawV(core::Render& render);

    // VImgButton's attributes, then the slider's own (see readSlider).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const std::shared_ptr<image::FramedImage>& getPointer() const { return pointer; }
    void setPointer(std::shared_ptr<image::FramedImage> p) { pointer = std::move(p); }
    void setMargins(float l, float r) {
        left = l;
        right = r;
    }
    bool isVertical() const { return vertical; }

protected:
    // w and aw (when present) set the width; the height grows to the frame height; value,
    // left, right; pointer (with pcols, prows) grows the height to its frame; vertical.
    void readSlider(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res);
    // The sheet row of the current state look, within the sheet.
    int32_t lookRow();

    float value = 0.0f;
    std::shared_ptr<image::FramedImage> pointer;
    float left = 0.0f;
    float right = 0.0f;
    bool vertical = false;
};

}  // namespace kq::vo
