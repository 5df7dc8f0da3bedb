#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Image.h"

namespace kq::util {

// Pixel work the engine does itself on 32-bit ARGB pixels (not premultiplied, row by row):
// a colour tint, an alpha mask and two resampling filters. The results are pinned to the
// value, so every formula keeps its integer (and, for reducing, single-precision) rounding.
// Operations on images never write into the source image: scopes share their cached images
// with every object, so each answer is a new image (or, for a factor of 1, the same one).
class ImageProcessor {
public:
    ImageProcessor() = delete;

    // Each colour channel moves toward the colour's by the colour's alpha:
    // c + (((T - c) * a) >> 8), with a flooring shift; the pixel's alpha stays. In place.
    static void colorOverlay(std::span<uint32_t> pixels, uint32_t argb);
    // The same over the image's pixels, answered as a new image.
    static std::shared_ptr<core::Image> colorOverlay(const core::Image& image, uint32_t argb);

    // Multiplies each pixel's alpha by the mask's lowest byte ((a * m) >> 8), the mask
    // repeated in both directions; `width` pixels per row. In place.
    static void maskOverlay(std::span<uint32_t> pixels, int width, const core::Image& mask);
    static std::shared_ptr<core::Image> maskOverlay(const core::Image& image,
                                                    const core::Image& mask);

    // A factor of exactly 1 answers the same image; otherwise the image resized to
    // (int)(w * factor) by (int)(h * factor) through the filter that fits. A target smaller
    // than 1 x 1 is logged and answers the same image.
    static std::shared_ptr<core::Image> scale(const std::shared_ptr<core::Image>& image,
                                              float factor);
    // A new image of newW by newH; null (logged) when the target is smaller than 1 x 1.
    static std::shared_ptr<core::Image> scale(const core::Image& image, int newW, int newH);
    // The pixels of the whole image, or of its w by h region at (x, y), resampled to newW by
    // newH: the enlarging filter when either dimension grows, else the reducing one. A region
    // outside the image or a target smaller than 1 x 1 is logged and gives no pixels.
    static std::vector<uint32_t> scale2ARGB(const core::Image& image, int newW, int newH);
    static std::vector<uint32_t> scale2ARGB(const core::Image& image, int x, int y, int w, int h,
                                            int newW, int newH);

private:
    // Bilinear in 16.16 fixed point; the corner pixels of source and target coincide.
    static std::vector<uint32_t> scale2ARGBup(const core::Image& image, int x, int y, int w, int h,
                                              int newW, int newH);
    // Area averaging in single-precision floats; transparent pixels are skipped.
    static std::vector<uint32_t> scale2ARGBdownF(const core::Image& image, int x, int y, int w,
                                                 int h, int newW, int newH);
    // Adds the pixel's channels, each weighted by t/256, to the packed destination.
    static uint32_t mixA(uint32_t destination, uint32_t t, uint32_t a, uint32_t r, uint32_t g,
                         uint32_t b);
};

}  // namespace kq::util
