#pragma once

#include <functional>
#include <memory>

#include "desktop/core/Image.h"

namespace kq::desktop::core {

// An image whose pixels live where the window draws fastest. The window layer installs the
// source of such surfaces while it has a window (its createVolatileImage); without one there
// is no forced image. The source hands back image surfaces, so every image operation works.
class ForcedImage : public Image {
public:
    // Makes a w by h surface for the current window, or an empty one.
    using Source = std::function<Surface(int w, int h)>;

    explicit ForcedImage(Surface src) : Image(std::move(src)) {}

    // Installs (or with an empty function removes) the window's surface source.
    static void setSource(Source source);
    // A new forced image from the window's source; null without a window or on failure.
    static std::shared_ptr<ForcedImage> CreateImage(int w, int h);

    // The accelerated surface.
    const void* getSrc() const override { return src_.get(); }
};

}  // namespace kq::desktop::core
