#pragma once

#include <cstdint>
#include <string>

#include "engine/event/EventObject.h"

namespace kq::event {

// An event with a numeric id. Events are held by std::shared_ptr: the queue keeps a posted
// event (and its handler) alive until the drain has delivered it.
class Event : public EventObject {
public:
    Event(kq::core::ObjectWeak source, int32_t id);
    Event(kq::core::ObjectWeak source, int32_t id, int64_t when);
    ~Event() override = default;

    // Marks the event as fully handled.
    virtual void consume();
    virtual int32_t getID() const;
    virtual bool isConsumed() const;
    // The event's own part of toString(); empty for a plain event.
    virtual std::string paramString() const;
    // post(getSource()): queued with its own source as handler.
    virtual bool post();
    // Queues (this event, handler) for the next drain; never delivers at once. An event that
    // is not held by a std::shared_ptr cannot outlive the call and is refused with an error.
    virtual bool post(const kq::core::ObjectPtr& handler);
    virtual void setConsumed(bool consumed);
    virtual void setID(int32_t id);
    virtual void setSource(kq::core::ObjectWeak source);

    // Milliseconds given to the constructor, 0 unless given.
    int64_t getWhen() const { return when_; }

    // The type's full name + "[" + paramString() + "] on " + the source's text.
    std::string toString() const override;

protected:
    int32_t id_;
    int64_t when_;
    bool consumed_ = false;
};

}  // namespace kq::event
