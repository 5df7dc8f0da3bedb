/*
 * Bounds checks shared by drawing and hit testing. One guards frame numbers; the two others turn
 * screen coordinates into picture coordinates by subtracting the area's corner, then compare alpha
 * with a limit. Both reject on the rectangle first, so a miss reads no pixel.
 */
#include "engine/vo/FrameUtil.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/ImageSet.h"

namespace kq::vo {

namespace {

// The shift is unsigned, so alpha comes out as 0..255 and a negative limit accepts even a fully
// transparent pixel.
int32_t alphaOf(uint32_t argb) { return static_cast<int32_t>(argb >> 24); }

}  // namespace

bool FrameUtil::valid(const image::ImageSet* frames, int32_t frame, const core::Object* source) {
    if (frames == nullptr) {
        return false;
    }
    if (frame >= 0 && frame < frames->getCount()) {
        return true;
    }
    core::Log::error(source, "Invalid frame requested : " + std::to_string(frame) + " of " +
                                 std::to_string(frames->getCount()));
    return false;
}

bool FrameUtil::hitAlpha(const geom::Rectangle& area, int32_t w, int32_t h, const Pixel& pixel,
                         int32_t px, int32_t py, int32_t limit) {
    if (!area.contains(px, py)) {
        return false;
    }
    // 64-bit: the corner and the point come from screen data and may be far apart.
    const int64_t rx = int64_t{px} - area.x;
    const int64_t ry = int64_t{py} - area.y;
    // The area may be larger than the picture: with w 10 and an area 20 wide, rx 15 is inside the
    // area but has no pixel.
    if (rx < 0 || ry < 0 || rx >= w || ry >= h) {
        return false;
    }
    return alphaOf(pixel(static_cast<int32_t>(rx), static_cast<int32_t>(ry))) > limit;
}

bool FrameUtil::hitAlpha(const geom::Rectangle& area, int32_t w, int32_t h, const Pixel& pixel,
                         int32_t px, int32_t py, int32_t rw, int32_t rh, int32_t limit) {
    const geom::Rectangle probe(px, py, rw, rh);
    if (!area.intersects(probe)) {
        return false;
    }
    // The common part, in picture coordinates, cut to the picture.
    const int64_t x0 = std::max<int64_t>({int64_t{px} - area.x, 0});
    const int64_t y0 = std::max<int64_t>({int64_t{py} - area.y, 0});
    // Ends are exclusive. Area x 100, width 50, picture w 30, probe px 120, rw 40: x0 is 20, x1 is
    // min(60, 50, 30) = 30, so columns 20..29 are read. An empty range answers false.
    const int64_t x1 = std::min<int64_t>({int64_t{px} + rw - area.x, int64_t{area.width}, int64_t{w}});
    const int64_t y1 = std::min<int64_t>({int64_t{py} + rh - area.y, int64_t{area.height}, int64_t{h}});
    for (int64_t x = x0; x < x1; ++x) {
        for (int64_t y = y0; y < y1; ++y) {
            if (alphaOf(pixel(static_cast<int32_t>(x), static_cast<int32_t>(y))) > limit) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kq::vo
