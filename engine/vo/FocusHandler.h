#pragma once

#include <memory>

namespace kq::event {
class FocusEvent;
}

namespace kq::vo {

// Something that takes focus events (LOST, GET, CHECK, CHANGED): interactive objects, and
// screens that want to know when they come to the top.
class FocusHandler {
public:
    virtual ~FocusHandler() = default;

    // Answers whether the event was taken (for CHECK: whether the focus can be taken).
    virtual bool process(const std::shared_ptr<event::FocusEvent>& event) = 0;

protected:
    FocusHandler() = default;
    FocusHandler(const FocusHandler&) = default;
    FocusHandler& operator=(const FocusHandler&) = default;
};

}  // namespace kq::vo
