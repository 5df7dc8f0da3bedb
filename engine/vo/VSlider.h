#pragma once

#include <memory>

#include "engine/core/Animated.h"
#include "engine/event/KeyHandler.h"
#include "engine/event/MouseHandler.h"
#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A horizontal slider with a value 0..1: a bar, its filled part and an optional pointer, one
// sheet row per state look. Arrow keys step the value by 0.1, pressing or dragging sets it
// from the pointer position; every change sends the event. An animation drives it through
// animate(rate) and sends the event when it ends.
class VSlider : public VImgButton, public event::KeyHandler, public event::MouseHandler, public core::Animated {
public:
    VSlider() = default;
    ~VSlider() override = default;

    void animate(float rate) override { setValue(rate); }
    void finish() override { activate(); }
    void draw(core::Render& render, int x, int y) override;
    // The bar, the filled part and the pointer (the vertical form has the same layout).
    virtual void drawH(core::Render& render);
    virtual void drawV(core::Render& render) { drawH(render); }
    virtual int32_t getLeftMargin();
    virtual int32_t getRightMargin();
    virtual float getValue() const { return value; }
    // Clamped to 0..1 (not a number: 0).
    virtual void setValue(float v);

    using VImgButton::process;
    // Left / right arrow released: one step down / up, then the event.
    bool process(const std::shared_ptr<event::KeyEvent>& e) override;
    // Press or drag inside the object: the value under the pointer, then the event.
    bool process(const std::shared_ptr<event::MouseEvent>& e) override;

    // As the picture button, then "w"/"aw", "value", "left", "right", "pointer" with
    // "pcols"/"prows", "vertical".
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

protected:
    float value = 0.0f;
    image::FramedImagePtr pointer;
    float left = 0.0f;
    float right = 0.0f;
    bool vertical = false;
};

}  // namespace kq::vo
