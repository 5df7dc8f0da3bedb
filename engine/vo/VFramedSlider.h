#pragma once

#include <memory>

#include "engine/vo/VSlider.h"

namespace kq::vo {

// A slider whose init reads the slider's own attributes a second time after the slider's
// init; otherwise it behaves as a slider.
class VFramedSlider : public VSlider {
public:
    VFramedSlider() = default;
    ~VFramedSlider() override = default;

    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
};

}  // namespace kq::vo
