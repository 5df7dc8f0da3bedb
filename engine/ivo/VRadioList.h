#pragma once

#include <cstdint>
#include <memory>

#include "engine/ivo/VListButton.h"

namespace kq::vo {
class VCheckBox;
}

namespace kq::ivo {

// A group of check boxes of which one is selected. A box's activation toggles it and sends
// its event up; the group catches that event, turns the previous box off and the sender on
// (so a click on the selected box leaves it selected), sends its own event and, when
// silent, stops the box's event there.
class VRadioList : public VListButton {
public:
    VRadioList() = default;
    using VListButton::VListButton;
    ~VRadioList() override = default;

    // The selected box, or null.
    virtual std::shared_ptr<vo::VCheckBox> getValue() const { return selection.lock(); }
    // The index of the selection among the group's boxes (depth first, ascending), -1 when
    // none is selected or it is not among them.
    virtual int32_t getValueIndex();
    // Turns the selection off and forgets it.
    virtual void resetValue();
    // Turns the selection off, then activates the i-th box, which selects it. An index
    // outside the boxes is logged and changes nothing.
    virtual void setValueIndex(int32_t i);

    // The boxes keep their own looks: false.
    bool setState(int32_t) override { return false; }
    // Selected, focused; then the event (true), else the focus answer.
    bool activate() override;
    using VListButton::process;
    // A box's event: selection moves to its source, the group's event is sent; the answer
    // is `silent`. Other events are not taken.
    bool process(const std::shared_ptr<event::KQEvent>& e) override;
    // VListButton's attributes, then `silent` (default current).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    bool isSilent() const { return silent; }
    void setSilent(bool b) { silent = b; }

protected:
    // A weak link: the box itself is held by its list.
    std::weak_ptr<vo::VCheckBox> selection;
    bool silent = false;
};

}  // namespace kq::ivo
