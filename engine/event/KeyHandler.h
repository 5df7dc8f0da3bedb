#pragma once

#include <memory>

namespace kq::event {

class KeyEvent;

// A screen that implements this gets key events before its objects do.
class KeyHandler {
public:
    virtual ~KeyHandler() = default;

    // Answers whether the event was handled.
    virtual bool process(const std::shared_ptr<KeyEvent>& event) = 0;

protected:
    KeyHandler() = default;
    KeyHandler(const KeyHandler&) = default;
    KeyHandler& operator=(const KeyHandler&) = default;
};

}  // namespace kq::event
