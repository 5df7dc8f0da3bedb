#pragma once

#include <memory>

namespace kq::event {

class MouseEvent;

// A screen that implements this gets mouse events before its objects do.
class MouseHandler {
public:
    virtual ~MouseHandler() = default;

    // Answers whether the event was handled.
    virtual bool process(const std::shared_ptr<MouseEvent>& event) = 0;

protected:
    MouseHandler() = default;
    MouseHandler(const MouseHandler&) = default;
    MouseHandler& operator=(const MouseHandler&) = default;
};

}  // namespace kq::event
