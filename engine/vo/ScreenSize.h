#pragma once

#include <cstdint>

namespace kq::vo {

// The logical screen size (W by H pixels) that relative positions and sizes in screen
// description files are fractions of. The screen manager owns the size and publishes it here
// when it is set, so that the scene graph reads it without reaching up to the screen stack.
// 0 by 0 until set.
class ScreenSize {
public:
    static int32_t width();
    static int32_t height();
    static void set(int32_t width, int32_t height);

    // A position: trunc(f * (W - 1) + 0.5), saturating.
    static int32_t posX(float f);
    static int32_t posY(float f);
    // A size: trunc(f * W + 0.5), saturating.
    static int32_t sizeX(float f);
    static int32_t sizeY(float f);

    ScreenSize() = delete;
};

}  // namespace kq::vo
