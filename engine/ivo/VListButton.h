#pragma once

#include <cstdint>
#include <memory>

#include "engine/vo/VOList.h"

namespace kq::event {
class KQEvent;
}

namespace kq::ivo {

// A list that acts as one button: its state reaches every child that follows a state, its
// activation activates its interactive children and then sends its own event up the tree at
// once. It can hold the focus itself.
class VListButton : public vo::VOList {
public:
    VListButton() = default;
    using vo::VOList::VOList;
    ~VListButton() override = default;

    virtual const std::shared_ptr<event::KQEvent>& getEvent() const { return event; }
    virtual void setEvent(std::shared_ptr<event::KQEvent> e) { event = std::move(e); }
    const std::shared_ptr<event::KQEvent>& getStateEvent() const { return stateEvent; }

    // The list's add; a child that follows a state takes the current one.
    bool add(const vo::VObjectPtr& vo) override;
    // Each state-following child gets the state; when any look changed, the state event
    // (when set) is sent. Answers whether any look changed.
    bool setState(int32_t s) override;
    // Selected (and focused), then every interactive child in ascending order; then the
    // event. True when a child answered true or the event was sent.
    bool activate() override;
    using vo::VOList::process;
    // LOST and GET reach the list's focus, CHECK asks canFocus; otherwise (and when those
    // answer false) the answer is enabled(): the button can hold the focus itself.
    bool process(const std::shared_ptr<event::FocusEvent>& e) override;
    // The list's attributes; then the event (made when `eventid` is present or none exists
    // yet; id default the object's ID) and, with `state.eventid`, the state event.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

protected:
    std::shared_ptr<event::KQEvent> event;
    std::shared_ptr<event::KQEvent> stateEvent;
};

using VListButtonPtr = std::shared_ptr<VListButton>;

}  // namespace kq::ivo
