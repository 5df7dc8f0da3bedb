/*
 * Tints, masks and resizes blocks of 32-bit ARGB pixels. The overloads that answer an image read
 * its pixels into a vector, work on that, and build the result with createImage. Both forms of
 * scale go through scale2ARGB, which checks the request and then picks the enlarging or the
 * reducing filter. An empty vector means the request was refused; scale turns that into the
 * original image or into null. No state is kept between calls.
 */
#include "engine/util/ImageProcessor.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace kq::util {

namespace {

constexpr const char* kImageSource = "ImageProcessor";
// The largest result the filters make (8192 x 8192): a scale factor from data must not ask
// for gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
// Bit positions of alpha, red, green and blue, so the bilinear filter can treat the four channels
// alike.
constexpr std::array<int, 4> kShifts{24, 16, 8, 0};

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

// Each side is widened before the multiplication, so the product is not computed in int.
std::size_t area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

bool validTarget(int newW, int newH) {
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit. Exactly 8192 x 8192 is still accepted.
    if (newW < 1 || newH < 1 || int64_t{newW} * newH > kMaxPixels) {
        core::Log::error(kImageSource, "ImageProcessor : invalid target size " + std::to_string(newW) +
                                      "x" + std::to_string(newH));
        return false;
    }
    return true;
}

bool validRegion(const core::Image& image, int x, int y, int w, int h) {
    // The sums are 64-bit so that a large x + w cannot wrap to a negative number and pass.
    // Requiring w and h of at least 1 also keeps the reducing filter's divisors from being zero.
    if (x < 0 || y < 0 || w < 1 || h < 1 || int64_t{x} + w > image.getWidth() ||
        int64_t{y} + h > image.getHeight()) {
        core::Log::error(kImageSource, "ImageProcessor : region (" + std::to_string(x) + "," +
                                      std::to_string(y) + "," + std::to_string(w) + "," +
                                      std::to_string(h) + ") outside image " +
                                      std::to_string(image.getWidth()) + "x" +
                                      std::to_string(image.getHeight()));
        return false;
    }
    return true;
}

}  // namespace

// With a = 128, a channel of 100 moving toward 200 gains (100 * 128) >> 8 = 50 and becomes 150.
// Even a = 255 is not a plain replacement: 0 moving toward 255 gains 65025 >> 8 = 254, while 255
// moving toward 0 loses 255, because the shift floors.
void ImageProcessor::colorOverlay(std::span<uint32_t> pixels, uint32_t argb) {
    const int a = static_cast<int>(channel(argb, 24));
    const int tr = static_cast<int>(channel(argb, 16));
    const int tg = static_cast<int>(channel(argb, 8));
    const int tb = static_cast<int>(channel(argb, 0));
    // >> of a negative int floors (C++20), as the tint's rounding needs.
    const auto move = [a](int c, int t) {
        return static_cast<uint32_t>((c + (((t - c) * a) >> 8)) & 0xFF);
    };
    for (auto& p : pixels) {
        const uint32_t r = move(static_cast<int>(channel(p, 16)), tr);
        const uint32_t g = move(static_cast<int>(channel(p, 8)), tg);
        const uint32_t b = move(static_cast<int>(channel(p, 0)), tb);
        p = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

std::shared_ptr<core::Image> ImageProcessor::colorOverlay(const core::Image& image, uint32_t argb) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    std::vector<uint32_t> pixels = image.getRGB(0, 0, w, h);
    colorOverlay(pixels, argb);
    return image.createImage(pixels, w, h);
}

void ImageProcessor::maskOverlay(std::span<uint32_t> pixels, int width, const core::Image& mask) {
    const int mw = mask.getWidth();
    const int mh = mask.getHeight();
    // These sizes are divisors below, for the row count and for the wrap of the mask, so zero has
    // to stop here.
    if (width < 1 || mw < 1 || mh < 1) {
        core::Log::error(kImageSource, "ImageProcessor : invalid mask " + std::to_string(mw) + "x" +
                                      std::to_string(mh) + " for rows of " + std::to_string(width));
        return;
    }
    const std::vector<uint32_t> m = mask.getRGB(0, 0, mw, mh);
    const std::size_t total = m.size();
    const std::size_t cols = static_cast<std::size_t>(width);
    // Whole rows only: pixels of an incomplete last row are left unchanged.
    const std::size_t rows = pixels.size() / cols;
    std::size_t r = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t x = 0; x < cols; ++x) {
            uint32_t& p = pixels[row * cols + x];
            // r is where the current mask row starts in m, and x wraps within that row.
            const std::size_t k = (x % static_cast<std::size_t>(mw)) + r;
            // A mask value of 255 does not quite keep the alpha: (255 * 255) >> 8 is 254. A value
            // of 0 makes the pixel fully transparent but leaves its colour bits.
            const uint32_t a = (channel(p, 24) * (m[k] & 0xFFu)) >> 8;
            p = (a << 24) | (p & 0x00FFFFFFu);
        }
        // Steps to the next mask row and wraps after the last one: a 4 x 2 mask has 8 pixels, so r
        // runs 0, 4, 0, 4.
        r = (static_cast<std::size_t>(mw) + r) % total;
    }
}

std::shared_ptr<core::Image> ImageProcessor::maskOverlay(const core::Image& image,
                                                         const core::Image& mask) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    std::vector<uint32_t> pixels = image.getRGB(0, 0, w, h);
    maskOverlay(pixels, w, mask);
    return image.createImage(pixels, w, h);
}

std::shared_ptr<core::Image> ImageProcessor::scale(const std::shared_ptr<core::Image>& image,
                                                   float factor) {
    if (!image || factor == 1.0f) {
        return image;
    }
    const int w = image->getWidth();
    const int h = image->getHeight();
    // toInt drops the fraction, so 5 pixels at 0.5 become 2. It also saturates huge products and
    // turns NaN into 0, and validTarget then refuses both.
    const int newW = Numbers::toInt(static_cast<float>(w) * factor);
    const int newH = Numbers::toInt(static_cast<float>(h) * factor);
    const std::vector<uint32_t> pixels = scale2ARGB(*image, 0, 0, w, h, newW, newH);
    if (pixels.empty()) {
        return image;  // logged; the picture keeps its size rather than vanish
    }
    return image->createImage(pixels, newW, newH);
}

std::shared_ptr<core::Image> ImageProcessor::scale(const core::Image& image, int newW, int newH) {
    const std::vector<uint32_t> pixels = scale2ARGB(image, newW, newH);
    if (pixels.empty()) {
        return nullptr;
    }
    return image.createImage(pixels, newW, newH);
}

std::vector<uint32_t> ImageProcessor::scale2ARGB(const core::Image& image, int newW, int newH) {
    return scale2ARGB(image, 0, 0, image.getWidth(), image.getHeight(), newW, newH);
}

std::vector<uint32_t> ImageProcessor::scale2ARGB(const core::Image& image, int x, int y, int w,
                                                 int h, int newW, int newH) {
    if (!validTarget(newW, newH) || !validRegion(image, x, y, w, h)) {
        return {};
    }
    // One growing dimension is enough: 100 x 100 to 200 x 50 is enlarged, with rows skipped
    // vertically. The reducing filter needs both ratios at 1 or below, since it spreads a source
    // pixel over at most two columns and two rows. An unchanged size also goes there.
    if (newW > w || newH > h) {
        return scale2ARGBup(image, x, y, w, h, newW, newH);
    }
    return scale2ARGBdownF(image, x, y, w, h, newW, newH);
}

// Walks the target in source coordinates held as 16.16 fixed point. Widening 3 columns to 5 gives
// a step of (2 << 16) / 4 = 32768, half a source pixel, so the samples fall at 0, 0.5, 1, 1.5 and
// 2. The division rounds down, so the last sample cannot pass the last source column.
std::vector<uint32_t> ImageProcessor::scale2ARGBup(const core::Image& image, int x, int y, int w,
                                                   int h, int newW, int newH) {
    // A target of one column (or row) has no second corner: it takes the source's first
    // column (row) instead of dividing by zero. 64-bit steps: (w - 1) << 16 overflows 32 bits
    // from 32769 pixels on.
    const int64_t stepX = newW > 1 ? (int64_t{w - 1} << 16) / (newW - 1) : 0;
    const int64_t stepY = newH > 1 ? (int64_t{h - 1} << 16) / (newH - 1) : 0;

    // Two row buffers; a row read for one destination row is reused by the next.
    std::array<std::vector<uint32_t>, 2> buffers{std::vector<uint32_t>(area(w, 1)),
                                                 std::vector<uint32_t>(area(w, 1))};
    // No row is numbered -1, so the first fetches always read from the image.
    std::array<int, 2> held{-1, -1};
    const auto fetch = [&](int row, int keep) -> const uint32_t* {
        for (std::size_t b = 0; b < 2; ++b) {
            if (held[b] == row) {
                return buffers[b].data();
            }
        }
        // Overwrites the buffer that does not hold keep, the other row of the current pair.
        // Otherwise the second fetch could replace the pixels upper already points to.
        const std::size_t b = held[0] == keep ? 1 : 0;
        image.getRGB(buffers[b], 0, w, x, y + row, w, 1);
        held[b] = row;
        return buffers[b].data();
    };

    std::vector<uint32_t> out(area(newW, newH));
    std::size_t at = 0;
    int64_t py = 0;
    for (int j = 0; j < newH; ++j, py += stepY) {
        const int srcRow = static_cast<int>(py >> 16);
        // The top 8 bits of the fraction: half a row, 0x8000, gives 128.
        const uint32_t fy = static_cast<uint32_t>(py >> 8) & 0xFFu;
        // The last row is its own neighbour, so nothing below the region is read; the last column
        // is treated the same way further down.
        const int nextRow = srcRow == h - 1 ? srcRow : srcRow + 1;
        const uint32_t* upper = fetch(srcRow, nextRow);
        const uint32_t* lower = fetch(nextRow, srcRow);
        int64_t px = 0;
        for (int i = 0; i < newW; ++i, px += stepX) {
            const int srcCol = static_cast<int>(px >> 16);
            const uint32_t fx = static_cast<uint32_t>(px >> 8) & 0xFFu;
            const int right = srcCol == w - 1 ? srcCol : srcCol + 1;
            const uint32_t ul = upper[srcCol];
            const uint32_t ur = upper[right];
            const uint32_t ll = lower[srcCol];
            const uint32_t lr = lower[right];
            // Fractions of 255, not 256: the weights sum to 65025.
            const uint32_t wul = (255u - fy) * (255u - fx);
            const uint32_t wur = (255u - fy) * fx;
            const uint32_t wll = fy * (255u - fx);
            const uint32_t wlr = fy * fx;
            uint32_t p = 0;
            for (const int s : kShifts) {
                // At most 255 * 65025 = 16581375, which fits in 32 bits. Shifting by 16 divides by
                // 65536 rather than 65025, so a uniform 255 comes out as 253.
                const uint32_t sum = channel(ul, s) * wul + channel(ur, s) * wur +
                                     channel(ll, s) * wll + channel(lr, s) * wlr;
                p |= ((sum >> 16) & 0xFFu) << s;
            }
            out[at++] = p;
        }
    }
    return out;
}

// Spreads each source pixel over the target pixels it overlaps, weighted by the overlapping area.
// Reducing 3 columns to 2 makes a source pixel 0.667 wide: the first lies wholly in column 0, the
// second covers 0.667 to 1.333 and gives 0.333 to each column, the third falls in column 1. out
// has to start at zero because the shares are summed into it.
std::vector<uint32_t> ImageProcessor::scale2ARGBdownF(const core::Image& image, int x, int y, int w,
                                                      int h, int newW, int newH) {
    std::vector<uint32_t> out(area(newW, newH), 0u);
    const float xs = static_cast<float>(newW) / static_cast<float>(w);
    const float ys = static_cast<float>(newH) / static_cast<float>(h);
    const std::size_t stride = static_cast<std::size_t>(newW);
    std::vector<uint32_t> line(area(w, 1));

    const auto add = [&](std::size_t rowStart, int dx, float f, uint32_t a, uint32_t r, uint32_t g,
                         uint32_t b) {
        // A share for a column past the right edge is dropped; without this it would land at the
        // start of the next row.
        if (dx >= newW) {
            return;
        }
        // Turns the area into a weight of 0 to 255, the range mixA's shifts are meant for; an area
        // of 0.5 becomes 127.
        const int t = std::clamp(Numbers::toInt(static_cast<double>(f) * 255.0), 0, 255);
        uint32_t& d = out[rowStart + static_cast<std::size_t>(dx)];
        d = mixA(d, static_cast<uint32_t>(t), a, r, g, b);
    };

    float fy = 0.0f;
    for (int j = 0; j < h; ++j) {
        const float fy1 = fy + ys;
        const int dy0 = Numbers::toInt(fy);
        const int dy1 = Numbers::toInt(fy1);
        // dy1 - dy0 is 0 while the source row stays inside one target row, which cancels the lower
        // share, and 1 when it crosses into the next. The columns use the same formula.
        const float wy1 = static_cast<float>(dy1 - dy0) * (fy1 - static_cast<float>(dy1));
        const float wy0 = ys - wy1;
        // The float sum of many small steps can drift past the last destination row; such a
        // row has nowhere to go (as columns past the last one).
        if (dy0 < newH) {
            const std::size_t r0 = static_cast<std::size_t>(dy0) * stride;
            // On the last target row the lower share goes back into that same row, which keeps the
            // index inside out.
            const std::size_t r1 = dy0 == newH - 1 ? r0 : r0 + stride;
            image.getRGB(line, 0, w, x, y + j, w, 1);
            float fx = 0.0f;
            for (int i = 0; i < w; ++i) {
                const float fx1 = fx + xs;
                const uint32_t p = line[static_cast<std::size_t>(i)];
                const uint32_t a = channel(p, 24);
                // mixA weights colour by area alone, so a transparent pixel's hidden colour would
                // otherwise tint the result.
                if (a != 0) {
                    const int dx0 = Numbers::toInt(fx);
                    const int dx1 = Numbers::toInt(fx1);
                    const float wx1 =
                        static_cast<float>(dx1 - dx0) * (fx1 - static_cast<float>(dx1));
                    const float wx0 = xs - wx1;
                    const uint32_t r = channel(p, 16);
                    const uint32_t g = channel(p, 8);
                    const uint32_t b = channel(p, 0);
                    add(r0, dx0, wx0 * wy0, a, r, g, b);
                    if (wx1 * wy0 > 0.0f) {
                        add(r0, dx1, wx1 * wy0, a, r, g, b);
                    }
                    if (wx0 * wy1 > 0.0f) {
                        add(r1, dx0, wx0 * wy1, a, r, g, b);
                    }
                    if (wx1 * wy1 > 0.0f) {
                        add(r1, dx1, wx1 * wy1, a, r, g, b);
                    }
                }
                // Advances for skipped pixels too, or the ones after them would shift left.
                fx = fx1;
            }
        }
        fy = fy1;
    }
    return out;
}

// The sum is made on the whole packed word, so the weights reaching one target pixel must not add
// up to more than 1: a channel passing 255 would carry into its neighbour. Each share is rounded
// down first; two halves of an opaque alpha give 126 + 126 = 252.
uint32_t ImageProcessor::mixA(uint32_t destination, uint32_t t, uint32_t a, uint32_t r, uint32_t g,
                              uint32_t b) {
    return destination + ((((a * t) >> 8) << 24) | (((r * t) >> 8) << 16) | (((g * t) >> 8) << 8) |
                          ((b * t) >> 8));
}

}  // namespace kq::util
