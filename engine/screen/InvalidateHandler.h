#pragma once

#include <cstdint>

namespace kq::screen {

// An owner of the screen manager that takes over its partial-redraw requests (the rectangle
// to draw again, in logical screen pixels).
class InvalidateHandler {
public:
    virtual ~InvalidateHandler() = default;

    virtual void invalidate(int32_t x, int32_t y, int32_t w, int32_t h) = 0;

protected:
    InvalidateHandler() = default;
    InvalidateHandler(const InvalidateHandler&) = default;
    InvalidateHandler& operator=(const InvalidateHandler&) = default;
};

}  // namespace kq::screen
