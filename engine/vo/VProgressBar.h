#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/vo/VRect.h"

namespace kq::vo {

// A rectangle filled from the left to a fraction of its width: background, filled part,
// then the border. An animator drives it through animate(rate); finish() fills it.
class VProgressBar : public VRect, public core::Animated {
public:
    VProgressBar() = default;
    using VRect::VRect;
    ~VProgressBar() override = default;

    void draw(core::Render& render, int x, int y) override;
    // VRect's attributes, then value (stored as given) and bg.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    // set(rate).
    void animate(float rate) override { set(rate); }
    // set(1).
    void finish() override { set(1.0f); }
    using VRect::set;
    // Stores v clamped to 0..1 (NaN gives 0).
    virtual void set(float v);

    float getValue() const { return value; }
    uint32_t getBackground() const { return bgcolor; }
    void setBackground(uint32_t argb) { bgcolor = argb; }

protected:
    float value = 0.0f;
    uint32_t bgcolor = 0xFFFFFFFFu;
};

}  // namespace kq::vo
