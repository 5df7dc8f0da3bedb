/*
 * Keeps an image as a row-by-row vector of ARGB values and does drawing, masking, tinting and
 * scaling on it in plain code. Single-pixel access goes through index(), which throws outside the
 * image, so the loops here either clip first or let the exception pass to the caller. The vector
 * sits behind a shared pointer: in-place changes show in shallow copies too, while scale() gives
 * the image a new vector and so parts it from them.
 */
#include "headless/FakeImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exception.h"
#include "engine/util/Numbers.h"
#include "headless/RecordingRender.h"

namespace kq::test {

namespace {

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t mixChannel(uint32_t from, uint32_t to, float rate) {
    // Moves from one value towards the other by rate: 100 towards 200 at rate 0.5 gives 150.
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * rate;
    return static_cast<uint32_t>(std::clamp(util::Numbers::roundToInt(v), 0, 255));
}

}  // namespace

// Colours are weighted by their alpha and divided by the resulting alpha, as the pixels are not
// premultiplied. For example, 0x80FFFFFF over 0xFF000000 has sa = 128/255 and oa = 1, so each
// colour channel becomes 128 and the result is 0xFF808080.
uint32_t blendOver(uint32_t dst, uint32_t src) {
    const float sa = static_cast<float>(channel(src, 24)) / 255.0f;
    const float da = static_cast<float>(channel(dst, 24)) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Both pixels are fully transparent here; returning early avoids dividing by zero in mix.
    if (oa <= 0.0f) {
        return 0;
    }
    auto mix = [&](int shift) {
        const float s = static_cast<float>(channel(src, shift));
        const float d = static_cast<float>(channel(dst, shift));
        const float v = (s * sa + d * da * (1.0f - sa)) / oa;
        return static_cast<uint32_t>(std::clamp(util::Numbers::roundToInt(v), 0, 255));
    };
    const auto a = static_cast<uint32_t>(std::clamp(util::Numbers::roundToInt(oa * 255.0f), 0, 255));
    return pack(a, mix(16), mix(8), mix(0));
}

// Negative sizes become 0 and the pixels start fully transparent. The vector's size is computed
// from width_ and height_, so those members must stay declared before pixels_.
FakeImage::FakeImage(int width, int height, std::string name)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::make_shared<std::vector<uint32_t>>(
          static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u)),
      name_(std::move(name)) {}

FakeImage::FakeImage(std::span<const uint32_t> pixels, int width, int height, std::string name)
    : FakeImage(width, height, std::move(name)) {
    // A span that is too short leaves the remaining pixels transparent; surplus values are
    // ignored.
    const std::size_t n = std::min(pixels.size(), pixels_->size());
    std::copy_n(pixels.begin(), n, pixels_->begin());
}

// At width 4, pixel (2,1) is at 1 * 4 + 2 = 6. The check on x matters on its own, because an x
// past the right edge would otherwise land in the next row.
std::size_t FakeImage::index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw core::IndexOutOfBoundsException("pixel (" + std::to_string(x) + "," +
                                              std::to_string(y) + ") outside " + name_);
    }
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

void FakeImage::setRGB(int x, int y, uint32_t argb) { (*pixels_)[index(x, y)] = argb; }

void FakeImage::clear(uint32_t argb) { std::fill(pixels_->begin(), pixels_->end(), argb); }

std::shared_ptr<core::Image> FakeImage::copy(bool deep) const {
    // The member-wise copy shares the pixel vector, so a shallow copy sees later in-place writes
    // to the original; a deep copy gets its own vector below.
    auto image = std::make_shared<FakeImage>(*this);
    // The renders were made for the original image, so the copy starts without them.
    image->renders_.clear();
    if (deep) {
        image->pixels_ = std::make_shared<std::vector<uint32_t>>(*pixels_);
    }
    return image;
}

std::shared_ptr<core::Image> FakeImage::createImage(int w, int h) const {
    return std::make_shared<FakeImage>(w, h, name_ + "+new");
}

std::shared_ptr<core::Image> FakeImage::createImage(int x, int y, int w, int h) const {
    // Reading a rectangle that reaches outside this image throws, so the part is not clipped.
    return createImage(getRGB(x, y, w, h), w, h);
}

std::shared_ptr<core::Image> FakeImage::createImage(std::span<const uint32_t> pixels, int w,
                                                    int h) const {
    return std::make_shared<FakeImage>(pixels, w, h, name_ + "+part");
}

void FakeImage::draw(const core::Image& image, int x, int y) {
    for (int sy = 0; sy < image.getHeight(); ++sy) {
        for (int sx = 0; sx < image.getWidth(); ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            // Clips pixel by pixel, so an image may hang over any edge or lie wholly outside.
            if (dx >= 0 && dy >= 0 && dx < width_ && dy < height_) {
                auto& dst = (*pixels_)[index(dx, dy)];
                dst = blendOver(dst, image.getRGB(sx, sy));
            }
        }
    }
}

uint32_t FakeImage::getRGB(int x, int y) const { return (*pixels_)[index(x, y)]; }

std::vector<uint32_t> FakeImage::getRGB(int x, int y, int w, int h) const {
    std::vector<uint32_t> out(static_cast<std::size_t>(std::max(w, 0)) *
                              static_cast<std::size_t>(std::max(h, 0)));
    // The scan equals w, so the rows follow each other without gaps.
    getRGB(out, 0, w, x, y, w, h);
    return out;
}

void FakeImage::getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                       int h) const {
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // With offset 0 and scan 10, row 2 and column 3 go to 23. The index is checked before
            // each write, so a buffer that is too small throws after the earlier pixels have been
            // filled.
            const long at = static_cast<long>(offset) + static_cast<long>(row) * scan + col;
            if (at < 0 || static_cast<std::size_t>(at) >= pixels.size()) {
                throw core::IndexOutOfBoundsException("pixel buffer index " + std::to_string(at));
            }
            pixels[static_cast<std::size_t>(at)] = getRGB(x + col, y + row);
        }
    }
}

void FakeImage::mask(const core::Image& mask) {
    const int mw = mask.getWidth();
    const int mh = mask.getHeight();
    // An empty mask changes nothing, and the modulo below would divide by zero.
    if (mw <= 0 || mh <= 0) {
        return;
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            auto& p = (*pixels_)[index(x, y)];
            // Only the mask's alpha counts, and a smaller mask repeats across the image: with mask
            // width 4, column 5 reads mask column 1.
            const uint32_t ma = channel(mask.getRGB(x % mw, y % mh), 24);
            // Adding 127 rounds to nearest: alphas 100 and 130 give 13127 / 255 = 51, where plain
            // division would give 50.
            const uint32_t a = (channel(p, 24) * ma + 127u) / 255u;
            p = (a << 24) | (p & 0x00FFFFFFu);
        }
    }
}

// The alpha of argb is the strength of the tint, and each pixel keeps its own alpha. For example,
// 0x80FF0000 on opaque black gives 0xFF800000.
void FakeImage::overlay(uint32_t argb) {
    const float rate = static_cast<float>(channel(argb, 24)) / 255.0f;
    for (auto& p : *pixels_) {
        if (channel(p, 24) == 0) {
            continue;
        }
        p = pack(channel(p, 24), mixChannel(channel(p, 16), channel(argb, 16), rate),
                 mixChannel(channel(p, 8), channel(argb, 8), rate),
                 mixChannel(channel(p, 0), channel(argb, 0), rate));
    }
}

void FakeImage::scale(float factor, bool smooth) {
    scale(util::Numbers::toInt(static_cast<double>(static_cast<float>(width_) * factor)),
          util::Numbers::toInt(static_cast<double>(static_cast<float>(height_) * factor)), smooth);
}

void FakeImage::scale(int w, int h, bool /*smooth*/) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    auto scaled = std::make_shared<std::vector<uint32_t>>(static_cast<std::size_t>(w) *
                                                          static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Going from width 2 to 4, columns 0 to 3 read source columns 0, 0, 1, 1. Since x is
            // below w, sx stays below width_; enlarging an empty image throws in getRGB.
            const int sx = static_cast<int>(static_cast<long>(x) * width_ / w);
            const int sy = static_cast<int>(static_cast<long>(y) * height_ / h);
            (*scaled)[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)] = getRGB(sx, sy);
        }
    }
    // Replaced only after the loop, because getRGB reads the old pixels with the old sizes.
    width_ = w;
    height_ = h;
    pixels_ = std::move(scaled);
}

std::shared_ptr<core::Render> FakeImage::getRender() {
    // For an image not owned by a shared_ptr, lock() gives null instead of throwing, and the
    // render is then made with a null image.
    auto self = std::dynamic_pointer_cast<FakeImage>(weak_from_this().lock());
    auto render = std::make_shared<RecordingRender>(self);
    renders_.push_back(render);
    return render;
}

}  // namespace kq::test
