#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Updatable.h"
#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A picture button whose sheet rows are animation steps: the state picks the column, the
// animation the row. With a period `time` it cycles through the rows but the last one, which
// it shows only after finish().
class VAnimatedButton : public VImgButton, public core::Updatable, public core::Animated {
public:
    VAnimatedButton() = default;
    ~VAnimatedButton() override = default;

    // row = trunc((rows - 1) * r).
    void animate(float r) override;
    // animate(1), then the animation stops.
    void finish() override;
    // With a period: t += dt, animate((t mod time) / time).
    void update(int64_t dt) override;

    using VImgButton::getStateValue;
    // The state's column plus cols * row.
    int32_t getStateValue() override;
    // VImgButton's attributes, then `time` (ms, default current).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    int32_t getRow() const { return row; }
    int64_t getTime() const { return time; }
    void setTime(int64_t ms) { time = ms; }

protected:
    int32_t row = 0;
    int64_t time = 0;
    int64_t t = 0;
};

}  // namespace kq::vo
