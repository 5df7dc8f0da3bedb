#pragma once

#include <cstdint>
#include <memory>

#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A picture button with a value: frames come in pairs (unchecked, checked), one pair per
// state look, so a sheet holds 2, 4, 6 or 8 frames. Activation toggles the value, then sends
// the event.
class VCheckBox : public VImgButton {
public:
    VCheckBox() = default;
    ~VCheckBox() override = default;

    virtual bool getValue() const { return checked; }
    virtual void setValue(bool b) { checked = b; }
    // Inverts the value; answers the new one.
    virtual bool switchValue();

    // switchValue, then as VButton's activate.
    bool activate() override;
    using VImgButton::getStateValue;
    // 2 * (the default look of n = frames / 2 pairs for the state) + 1 when checked; -2 (+1)
    // without a pair. Pairs beyond the fourth are never shown.
    int32_t getStateValue() override;
    using VImgButton::setFrames;
    // As VImgButton's; a sheet with more than eight frames is reported.
    void setFrames(std::shared_ptr<image::FramedImage> frames, int32_t n) override;
    // VImgButton's attributes, then `value` (default current).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

protected:
    bool checked = false;
};

using VCheckBoxPtr = std::shared_ptr<VCheckBox>;

}  // namespace kq::vo
