#pragma once

#include <cstdint>
#include <memory>

#include "engine/geom/Dimension.h"

namespace kq::core {
class Render;
}

namespace kq::image {

// A set of equally sized frames that objects draw by number: buttons, animations, particles.
class ImageSet {
public:
    ImageSet() = default;
    ImageSet(const ImageSet&) = default;
    ImageSet& operator=(const ImageSet&) = default;
    virtual ~ImageSet() = default;

    // Frame `frame` at (x, y), unscaled.
    virtual void draw(core::Render& render, int x, int y, int frame) = 0;
    virtual int getCount() const = 0;
    // The frame for the position 0..1 of an animation.
    virtual int getFrame(float rate) const = 0;
    virtual int getHeight() const = 0;
    // The pixel at (x, y) of the frame.
    virtual uint32_t getRGB(int x, int y, int frame) const = 0;
    // The frame size (the live object: copy what you keep).
    virtual const geom::Dimension& getSize() const = 0;
    virtual int getWidth() const = 0;
};

using ImageSetPtr = std::shared_ptr<ImageSet>;

}  // namespace kq::image
