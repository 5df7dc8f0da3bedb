#pragma once

#include <memory>

#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A check box: frames come in pairs (unchecked, checked), one pair per state look; activation
// toggles the value and then sends the event.
class VCheckBox : public VImgButton {
public:
    VCheckBox() = default;
    ~VCheckBox() override = default;

    bool activate() override;
    // 2 x (the look of the current state among count / 2 pairs) + 1 when checked.
    int32_t getStateValue() const override;
    using VImgButton::getStateValue;
    // As the picture button, then "value" (default the current value).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    virtual bool getValue() const { return checked; }
    virtual void setValue(bool b) { checked = b; }
    // Inverts the value and answers the new one.
    virtual bool switchValue() { return checked = !checked; }

protected:
    bool checked = false;
};

}  // namespace kq::vo
