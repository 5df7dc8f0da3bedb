/*
 * Wraps a desktop image and gives out drawing contexts that paint directly on that image's
 * surface.
 */
#include "desktop/core/RenderImage.h"

#include <utility>

#include "desktop/core/Graphics.h"
#include "desktop/core/Render.h"

namespace kq::desktop::core {

// A null image is replaced by one over an empty surface, so image_ is not null when the forwarding
// methods use it.
RenderImage::RenderImage(std::shared_ptr<DesktopImage> image)
    : image_(image ? std::move(image) : std::make_shared<DesktopImage>(Surface())) {}

std::shared_ptr<RenderImage> RenderImage::CreateImage(int w, int h) {
    auto image = DesktopImage::CreateImage(w, h);
    if (!image) {
        return nullptr;
    }
    return std::make_shared<RenderImage>(std::move(image));
}

std::shared_ptr<kq::core::Render> RenderImage::getRender() { return createRender(); }

std::shared_ptr<Render> RenderImage::createRender() {
    image_->setMutable(true);
    return std::make_shared<Render>(std::make_shared<Graphics>(image_->getSurface()));
}

}  // namespace kq::desktop::core
