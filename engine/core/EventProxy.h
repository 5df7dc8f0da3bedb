#pragma once

#include <memory>

namespace kq::event {
class Event;
}

namespace kq::core {

// Entry point of both event paths: input handed down from the screen stack, and engine
// events raised by an object and passed up to its parents.
class EventProxy {
public:
    virtual ~EventProxy() = default;

    // Answers whether the event was taken. A null event is never taken.
    virtual bool dispatch(const std::shared_ptr<kq::event::Event>& event) = 0;

protected:
    EventProxy() = default;
    EventProxy(const EventProxy&) = default;
    EventProxy& operator=(const EventProxy&) = default;
};

}  // namespace kq::core
