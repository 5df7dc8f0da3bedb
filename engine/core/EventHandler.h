#pragma once

#include <memory>

namespace kq::event {
class KQEvent;
}

namespace kq::core {

// The screen-level handler of engine events.
class EventHandler {
public:
    virtual ~EventHandler() = default;

    // Answers whether the event was handled.
    virtual bool process(const std::shared_ptr<kq::event::KQEvent>& event) = 0;

protected:
    EventHandler() = default;
    EventHandler(const EventHandler&) = default;
    EventHandler& operator=(const EventHandler&) = default;
};

}  // namespace kq::core
