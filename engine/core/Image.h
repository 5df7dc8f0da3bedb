#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"

namespace kq::core {

// An ARGB image: 32-bit pixels (alpha in bits 24..31, then red, green, blue), not
// premultiplied, row by row from the top. The desktop layer implements it over platform
// images; the exact blending rules are the drawing back end's. Images are shared through
// std::shared_ptr (scopes cache them).
class Image : public Object {
public:
    // Every pixel becomes `argb` (a clear, not a blend).
    virtual void clear(uint32_t argb) = 0;
    // A new image object; with `deep` over a copy of the pixels, else sharing them.
    virtual std::shared_ptr<Image> copy(bool deep) const = 0;
    // A new transparent image of w by h.
    virtual std::shared_ptr<Image> createImage(int w, int h) const = 0;
    // A new independent image from this image's w by h part at (x, y).
    virtual std::shared_ptr<Image> createImage(int x, int y, int w, int h) const = 0;
    // A new image from ARGB values, row by row (index = row * w + column).
    virtual std::shared_ptr<Image> createImage(std::span<const uint32_t> pixels, int w,
                                               int h) const = 0;
    // Releases the platform resources.
    virtual void dispose() = 0;
    // Draws `image` into this one at (x, y), source-over.
    virtual void draw(const Image& image, int x, int y) = 0;

    virtual int getHeight() const = 0;
    // One ARGB pixel; reads outside the image are the caller's error.
    virtual uint32_t getRGB(int x, int y) const = 0;
    // The region's ARGB values row by row in a new array.
    virtual std::vector<uint32_t> getRGB(int x, int y, int w, int h) const = 0;
    // The region's ARGB values into `pixels` from `offset`, `scan` values per row.
    virtual void getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                        int h) const = 0;
    // The platform image behind this one (opaque to the engine; only the desktop reads it).
    virtual const void* getSrc() const = 0;
    virtual int getWidth() const = 0;

    // Multiplies this image's alpha by the mask's alpha, the mask tiled from (0, 0).
    virtual void mask(const Image& mask) = 0;
    // Tints the visible pixels with the opaque colour at the colour's own alpha.
    virtual void overlay(uint32_t argb) = 0;
    // Scales in place to (int)(width * factor) by (int)(height * factor).
    virtual void scale(float factor, bool smooth) = 0;
    // Scales in place to w by h.
    virtual void scale(int w, int h, bool smooth) = 0;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace kq::core
