#pragma once

namespace kq::event {

// Marks engine and focus events, which a screen hands on to its parent.
class DownEvent {
public:
    virtual ~DownEvent() = default;

protected:
    DownEvent() = default;
    DownEvent(const DownEvent&) = default;
    DownEvent& operator=(const DownEvent&) = default;
};

}  // namespace kq::event
