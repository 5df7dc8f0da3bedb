/*
 * Finds the bounds of the pixels with alpha above 0 in a rectangle of a surface. `visible` cuts
 * the rectangle to the surface and looks it up in `boxes_`; on a miss `scan` walks the rows, and
 * the answer is stored under the cut rectangle. The mutex covers lookup, scan and store.
 */
#include "desktop/core/PixelShape.h"

#include <algorithm>
#include <cstdint>

#include "desktop/core/Surface.h"

namespace kq::desktop::core {

PixelShape::Box PixelShape::visible(const Surface& surface, Box box) {
    box.x1 = std::max(box.x1, 0);
    box.y1 = std::max(box.y1, 0);
    box.x2 = std::min(box.x2, surface.width());
    box.y2 = std::min(box.y2, surface.height());
    if (box.empty() || opaque_) {
        return box;
    }
    const std::array<int, 4> key{box.x1, box.y1, box.x2, box.y2};
    std::lock_guard guard(mutex_);
    if (const auto found = boxes_.find(key); found != boxes_.end()) {
        return found->second;
    }
    if (boxes_.size() >= MAX_BOXES) {
        return box;
    }
    const Box bounds = scan(surface, box);
    boxes_.emplace(key, bounds);
    return bounds;
}

PixelShape::Box PixelShape::scan(const Surface& surface, Box box) {
    // Starts inside out, so that the first visible pixel sets the edges and no pixel leaves it
    // empty.
    Box found{box.x2, box.y2, box.x1, box.y1};
    for (int y = box.y1; y < box.y2; ++y) {
        const uint32_t* row = surface.row(y);
        int first = box.x1;
        while (first < box.x2 && (row[first] >> 24) == 0) {
            ++first;
        }
        if (first == box.x2) {
            continue;
        }
        int last = box.x2 - 1;
        // Needs no bounds test: it stops at `first` at the latest.
        while ((row[last] >> 24) == 0) {
            --last;
        }
        found.x1 = std::min(found.x1, first);
        found.x2 = std::max(found.x2, last + 1);
        found.y1 = std::min(found.y1, y);
        found.y2 = y + 1;
    }
    return found.empty() ? Box{box.x1, box.y1, box.x1, box.y1} : found;
}

}  // namespace kq::desktop::core
