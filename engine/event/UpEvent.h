#pragma once

namespace kq::event {

// Marks input events (keys and mouse). The screen stack and the object lists hand them
// downward, from the top screen and from the highest z.
class UpEvent {
public:
    virtual ~UpEvent() = default;

protected:
    UpEvent() = default;
    UpEvent(const UpEvent&) = default;
    UpEvent& operator=(const UpEvent&) = default;
};

}  // namespace kq::event
