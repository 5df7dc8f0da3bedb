#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>

namespace kq::desktop::core {

class Surface;

// What is known of a decoded picture's pixels, so that drawing can leave out what shows
// nothing: whether every pixel is opaque, and for any rectangle of it the bounds of the pixels
// that are not fully transparent (sprite sheets have wide transparent margins, and pixman
// blends every pixel it is given). It belongs to a surface only while its pixels are as
// decoded: any write drops it (`Surface::forgetShape`).
class PixelShape {
public:
    // A rectangle of pixels [x1, x2) x [y1, y2).
    struct Box {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        bool empty() const { return x1 >= x2 || y1 >= y2; }
        bool operator==(const Box&) const = default;
    };

    // Bounds worked out at most for this many rectangles of one picture (a sheet's frames);
    // past that, rectangles are drawn whole.
    static constexpr std::size_t MAX_BOXES = 1024;

    explicit PixelShape(bool opaque) : opaque_(opaque) {}

    bool opaque() const { return opaque_; }
    // The bounds of the pixels of `box` (cut to the surface) whose alpha is above 0, empty
    // when there are none; `box` itself for an opaque picture or one with too many asked.
    Box visible(const Surface& surface, Box box);

private:
    static Box scan(const Surface& surface, Box box);

    const bool opaque_;
    std::mutex mutex_;
    std::map<std::array<int, 4>, Box> boxes_;
};

}  // namespace kq::desktop::core
