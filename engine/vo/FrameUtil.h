#pragma once

#include <cstdint>
#include <functional>

#include "engine/geom/Rectangle.h"

namespace kq::core {
class Object;
}
namespace kq::image {
class ImageSet;
}

namespace kq::vo {

// Shared checks of the objects that draw pictures and frame sets: a frame number from data
// is checked before it reaches the sheet, and the alpha hit tests read only pixels that lie
// inside both the picture and the object.
class FrameUtil {
public:
    // Reads the ARGB pixel at (x, y) of the picture; called only inside 0..w-1, 0..h-1.
    using Pixel = std::function<uint32_t(int32_t x, int32_t y)>;

    FrameUtil() = delete;

    // Whether `frame` names a frame of `frames`; a number outside the set is logged as an
    // error ("Invalid frame requested : " + frame + " of " + count) for `source`. Null frames
    // answer false without a log line (nothing to draw).
    static bool valid(const image::ImageSet* frames, int32_t frame, const core::Object* source);

    // (px, py) lies in `area` (the object's screen rectangle), the point relative to the
    // area's corner lies within the w by h picture, and that pixel's alpha is above `limit`.
    static bool hitAlpha(const geom::Rectangle& area, int32_t w, int32_t h, const Pixel& pixel,
                         int32_t px, int32_t py, int32_t limit);
    // The rectangle meets `area`; some pixel of the picture inside both, scanned column by
    // column, has an alpha above `limit`.
    static bool hitAlpha(const geom::Rectangle& area, int32_t w, int32_t h, const Pixel& pixel,
                         int32_t px, int32_t py, int32_t rw, int32_t rh, int32_t limit);
};

}  // namespace kq::vo
