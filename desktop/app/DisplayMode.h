#pragma once

#include <cstdint>
#include <string>

namespace kq::desktop::app {

// One display mode of a display device: size in pixels, bit depth and refresh rate (Hz).
struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 32;
    int32_t refresh = 60;

    bool operator==(const DisplayMode&) const = default;
    // "w=800 h=600 d=32 r=60".
    std::string toString() const;
};

}  // namespace kq::desktop::app
