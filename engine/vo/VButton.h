#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/ivo/IVObject.h"

namespace kq::event {
class KQEvent;
}

namespace kq::vo {

// The plain button: an interactive object that shows its state as an outline rectangle and,
// when activated, sends its engine event up the tree at once (dispatch, not post).
//
// `values` holds one value per interaction state. Here a value is an RGB colour (drawn
// opaque whatever its top byte holds) and a negative value draws nothing; the picture
// buttons below read the values as frame numbers or sheet rows instead.
class VButton : public ivo::IVObject {
public:
    VButton();
    using ivo::IVObject::IVObject;
    ~VButton() override = default;

    virtual const std::shared_ptr<event::KQEvent>& getEvent() const { return event; }
    // The value of the current state.
    virtual int32_t getStateValue();
    // The value of state s; an s outside 0..3 is logged and gives -1.
    virtual int32_t getStateValue(int32_t s);
    virtual void setEvent(std::shared_ptr<event::KQEvent> e) { event = std::move(e); }
    // An i outside 0..3 is logged and ignored.
    virtual void setStateValue(int32_t i, int32_t v);
    virtual void setStateValues(int32_t a, int32_t b, int32_t c, int32_t d);

    // The handler selects the object (then the focus follows); then, with an event, the
    // event climbs through dispatch and the answer is true; without one, false.
    bool activate() override;
    // With a value of 0 or more: an outline of the object's size in that colour, opaque. No
    // drawing bracket: alpha and transform do not apply.
    void draw(core::Render& render, int x, int y) override;
    // The interactive object's attributes, then the event (id `eventid`, default the
    // object's ID) and `statevalues` (up to four numbers split at single blanks, "0x"
    // hexadecimal or decimal, 64-bit read kept to 32 bits).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    using ivo::IVObject::process;
    bool process(const std::shared_ptr<event::KQEvent>& e) override;

    const std::array<int32_t, 4>& getStateValues() const { return values; }

protected:
    std::array<int32_t, 4> values{-1, -1, 0xffffff, 0xff0000};
    std::shared_ptr<event::KQEvent> event;
};

using VButtonPtr = std::shared_ptr<VButton>;

}  // namespace kq::vo
