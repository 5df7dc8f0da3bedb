#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "desktop/core/Surface.h"
#include "engine/core/Image.h"

namespace kq::desktop::core {

// An engine image over one cairo surface. Shallow copies share the surface, so drawing into
// one shows in the others; `scale` and `dispose` change only this object's surface. Pixels
// cross the engine boundary as plain (not premultiplied) ARGB; the surface holds them
// premultiplied, so a colour read back may differ by one step per channel, and the colour
// of a fully transparent pixel reads as 0.
//
// Reads and writes outside the image are the caller's error: they log an error and touch
// nothing (outside pixels read as 0).
class Image : public kq::core::Image {
public:
    // An image over `src`; an empty surface makes an empty (0 by 0) image.
    explicit Image(Surface src);

    // A new image over a fresh transparent ARGB buffer; null (logged) when the size is
    // negative or too large.
    static std::shared_ptr<Image> CreateImage(int w, int h);
    // A new image from ARGB values row by row (index = row * w + column); null (logged) for
    // a bad size or too few values.
    static std::shared_ptr<Image> CreateImage(std::span<const uint32_t> pixels, int w, int h);
    // The cairo surface behind any engine image: a desktop image's own, else a new surface
    // made from its pixels. Empty when the image has none.
    static Surface SurfaceOf(const kq::core::Image& image);

    void clear(uint32_t argb) override;
    std::shared_ptr<kq::core::Image> copy(bool deep) const override;
    // The same as copy, as a desktop image.
    std::shared_ptr<Image> copyImage(bool deep) const;
    std::shared_ptr<kq::core::Image> createImage(int w, int h) const override;
    std::shared_ptr<kq::core::Image> createImage(int x, int y, int w, int h) const override;
    std::shared_ptr<kq::core::Image> createImage(std::span<const uint32_t> pixels, int w,
                                                 int h) const override;
    void dispose() override;
    void draw(const kq::core::Image& image, int x, int y) override;
    int getHeight() const override;
    uint32_t getRGB(int x, int y) const override;
    std::vector<uint32_t> getRGB(int x, int y, int w, int h) const override;
    void getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                int h) const override;
    // The cairo_surface_t behind the image (null after dispose).
    const void* getSrc() const override { return src_.get(); }
    int getWidth() const override;
    void mask(const kq::core::Image& mask) override;
    void overlay(uint32_t argb) override;
    void scale(float factor, bool smooth) override;
    void scale(int w, int h, bool smooth) override;

    // With true, a surface that is not an ARGB buffer is copied into one, so that its pixels
    // can be read and written, and what drawing knew of its decoded pixels is forgotten;
    // false does nothing.
    void setMutable(bool flag);
    const Surface& getSurface() const { return src_; }

protected:
    // Pixel reads convert the surface too, hence mutable.
    void ensureArgb() const;
    mutable Surface src_;
};


}  // namespace kq::desktop::core
