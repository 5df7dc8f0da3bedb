#pragma once

#include <cstdint>
#include <memory>

#include "engine/geom/Rectangle.h"
#include "engine/util/Vector.h"

namespace kq::geom {

// A locked list of integer rectangles (the glyph frames of a bitmap font strip).
class RectList : public util::Vector<Rectangle> {
public:
    using util::Vector<Rectangle>::Vector;
    using util::Vector<Rectangle>::add;

    // Appends a copy of r.
    bool add(const Rectangle& r);
    // Element i; fails with kq::core::IndexOutOfBoundsException outside 0..size-1.
    std::shared_ptr<Rectangle> getRect(int32_t i) const;
};

}  // namespace kq::geom
