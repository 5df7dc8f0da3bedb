#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/ivo/IVObject.h"

namespace kq::event {
class KQEvent;
}

namespace kq::vo {

// The plain button: an outline rectangle whose colour follows the interaction state (a
// negative value draws nothing), and an engine event sent up the tree on activation.
class VButton : public ivo::IVObject {
public:
    using EventPtr = std::shared_ptr<event::KQEvent>;

    VButton() = default;
    VButton(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h) : IVObject(px, py, pz, w, h) {}
    ~VButton() override = default;

    // The handler selects the button (and it takes the focus); then the event, when there is
    // one, goes up through dispatch and the answer is true.
    bool activate() override;
    // The outline in the state's colour, at (x, y), without the drawing bracket.
    void draw(core::Render& render, int x, int y) override;
    // The interactive attributes, then the event ("eventid", default the object's ID) and
    // "statevalues" (up to four numbers, "0x" hexadecimal or decimal).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    using IVObject::process;
    bool process(const std::shared_ptr<event::KQEvent>&) override { return false; }

    virtual const EventPtr& getEvent() const { return event; }
    virtual void setEvent(EventPtr e) { event = std::move(e); }
    // The value of the current state / of state s (-1 for a state outside 0..3).
    virtual int32_t getStateValue() const;
    virtual int32_t getStateValue(int32_t s) const;
    virtual void setStateValue(int32_t i, int32_t v);
    virtual void setStateValues(int32_t a, int32_t b, int32_t c, int32_t d);

protected:
    std::array<int32_t, 4> values{-1, -1, 0xffffff, 0xff0000};
    EventPtr event;
};

}  // namespace kq::vo
