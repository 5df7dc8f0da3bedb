#pragma once

#include <memory>

#include "engine/core/Image.h"
#include "engine/core/Render.h"

namespace kq::image {

// An image that can be drawn into: getRender() hands out a new drawing context over the image
// each time (the caller disposes it when done).
class RenderImage : public core::Image {
public:
    virtual std::shared_ptr<core::Render> getRender() = 0;
};

using RenderImagePtr = std::shared_ptr<RenderImage>;

}  // namespace kq::image
