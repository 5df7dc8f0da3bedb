#pragma once

#include <cstdint>

namespace kq::desktop::app {

// The time source and the sleep of the frame loop and the loader thread. The system clock is
// the program's; tests drive a fake one.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a steady clock.
    virtual int64_t now() = 0;
    // Sleeps; false when the sleep was interrupted.
    virtual bool sleep(int64_t ms) = 0;

    // The steady system clock; sleeps are never interrupted.
    static Clock& system();

protected:
    Clock() = default;
};

}  // namespace kq::desktop::app
