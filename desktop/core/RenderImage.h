#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "desktop/core/Image.h"
#include "engine/image/RenderImage.h"

namespace kq::desktop::core {

class Render;

// Inside the class, "Image" names the engine's image base.
using DesktopImage = Image;

// An image that hands out drawing contexts over itself. The image part is a desktop Image
// (image()), to which every image operation goes; the engine's image and render-image
// contracts share their base, so the desktop image is held rather than inherited.
class RenderImage : public kq::image::RenderImage {
public:
    explicit RenderImage(std::shared_ptr<DesktopImage> image);

    // A new transparent w by h image; null (logged) for a bad size.
    static std::shared_ptr<RenderImage> CreateImage(int w, int h);

    const std::shared_ptr<DesktopImage>& image() const { return image_; }

    // A new drawing context over the image each call; the caller disposes it when done.
    std::shared_ptr<kq::core::Render> getRender() override;
    // The same, as the desktop context.
    std::shared_ptr<Render> createRender();

    void clear(uint32_t argb) override { image_->clear(argb); }
    std::shared_ptr<kq::core::Image> copy(bool deep) const override { return image_->copy(deep); }
    std::shared_ptr<kq::core::Image> createImage(int w, int h) const override {
        return image_->createImage(w, h);
    }
    std::shared_ptr<kq::core::Image> createImage(int x, int y, int w, int h) const override {
        return image_->createImage(x, y, w, h);
    }
    std::shared_ptr<kq::core::Image> createImage(std::span<const uint32_t> pixels, int w,
                                                 int h) const override {
        return image_->createImage(pixels, w, h);
    }
    void dispose() override { image_->dispose(); }
    void draw(const kq::core::Image& image, int x, int y) override { image_->draw(image, x, y); }
    int getHeight() const override { return image_->getHeight(); }
    uint32_t getRGB(int x, int y) const override { return image_->getRGB(x, y); }
    std::vector<uint32_t> getRGB(int x, int y, int w, int h) const override {
        return image_->getRGB(x, y, w, h);
    }
    void getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                int h) const override {
        image_->getRGB(pixels, offset, scan, x, y, w, h);
    }
    const void* getSrc() const override { return image_->getSrc(); }
    int getWidth() const override { return image_->getWidth(); }
    void mask(const kq::core::Image& mask) override { image_->mask(mask); }
    void overlay(uint32_t argb) override { image_->overlay(argb); }
    void scale(float factor, bool smooth) override { image_->scale(factor, smooth); }
    void scale(int w, int h, bool smooth) override { image_->scale(w, h, smooth); }

private:
    std::shared_ptr<DesktopImage> image_;
};

}  // namespace kq::desktop::core
