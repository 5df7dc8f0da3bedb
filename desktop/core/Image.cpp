/*
 * Implements the engine's image operations on one cairo surface, `src_`. The operations that
 * change pixels first call `setMutable(true)`, which gives them an ARGB buffer and drops what was
 * known of its old pixels. They then write rows directly, between `flush` and `markDirty`, or
 * paint through a short-lived cairo context. Colours are premultiplied on the way in and
 * unpremultiplied on the way out. `SurfaceOf` turns any engine image into a surface, so `draw` and
 * `mask` can take sources of other classes.
 */
#include "desktop/core/Image.h"

#include <cstring>
#include <string>
#include <utility>

#include "desktop/core/RenderImage.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::core {

namespace {

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// A deep copy of an ARGB image surface, or of any surface painted into a new ARGB buffer.
Surface copySurface(const Surface& src, int w, int h) {
    // An empty `src` gives back the blank buffer, and a failed `create` gives an empty surface, so
    // callers test the result.
    Surface copy = Surface::create(w, h);
    if (!copy || !src) {
        return copy;
    }
    if (src.isArgbImage()) {
        // Cairo must finish its pending drawing before the bytes are read directly. Rows are
        // copied one by one, `w` * 4 bytes each, so padding at the end of a row in either buffer
        // does not matter.
        src.flush();
        for (int y = 0; y < h; ++y) {
            std::memcpy(copy.row(y), src.row(y), static_cast<std::size_t>(w) * 4);
        }
        copy.markDirty();
        return copy;
    }
    cairo_t* cr = cairo_create(copy.get());
    cairo_set_source_surface(cr, src.get(), 0, 0);
    // SOURCE stores colour and alpha as they are instead of blending them with the new buffer.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

}  // namespace

Image::Image(Surface src) : src_(std::move(src)) {}

std::shared_ptr<Image> Image::CreateImage(int w, int h) {
    Surface s = Surface::create(w, h);
    if (!s) {
        return nullptr;
    }
    return std::make_shared<Image>(std::move(s));
}

std::shared_ptr<Image> Image::CreateImage(std::span<const uint32_t> pixels, int w, int h) {
    // The signs are tested first because a negative size cast to `size_t` would become huge.
    // Values beyond `w` * `h` are ignored.
    if (w < 0 || h < 0 ||
        pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        kq::core::Log::error("Image", "not enough pixels for an image of " + sizeText(w, h) +
                                          ": " + std::to_string(pixels.size()));
        return nullptr;
    }
    Surface s = Surface::create(w, h);
    if (!s) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = s.row(y);
        // Computed in `size_t` so that a large image does not overflow `int`. With `w` = 4, the
        // pixel at x = 1, y = 2 comes from index 2 * 4 + 1 = 9.
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            row[x] = Surface::premultiply(pixels[base + static_cast<std::size_t>(x)]);
        }
    }
    s.markDirty();
    return std::make_shared<Image>(std::move(s));
}

// The first two cases hand out the image's own surface, not a copy, so painting on the result
// would change that image. The last case reads all the pixels and builds a new surface on each
// call.
Surface Image::SurfaceOf(const kq::core::Image& image) {
    if (const auto* own = dynamic_cast<const Image*>(&image)) {
        return own->src_;
    }
    if (const auto* render = dynamic_cast<const RenderImage*>(&image)) {
        return render->image()->src_;
    }
    const int w = image.getWidth();
    const int h = image.getHeight();
    auto made = CreateImage(image.getRGB(0, 0, w, h), w, h);
    return made ? made->src_ : Surface();
}

// The order matters: `ensureArgb` may put another surface into `src_`, and it is that one whose
// shape has to be forgotten before its pixels change.
void Image::setMutable(bool flag) {
    if (flag) {
        ensureArgb();
        src_.forgetShape();
    }
}

// Only this object's handle is replaced. A shallow copy made earlier keeps the old surface, so the
// two stop sharing pixels here. If the new buffer cannot be made, `src_` becomes empty, which is
// why writers test it after `setMutable`.
void Image::ensureArgb() const {
    if (src_ && !src_.isArgbImage()) {
        src_ = copySurface(src_, getWidth(), getHeight());
    }
}

void Image::clear(uint32_t argb) {
    setMutable(true);
    if (!src_) {
        return;
    }
    const uint32_t value = Surface::premultiply(argb);
    src_.flush();
    const int w = getWidth();
    for (int y = 0, h = getHeight(); y < h; ++y) {
        uint32_t* row = src_.row(y);
        std::fill(row, row + w, value);
    }
    src_.markDirty();
}

std::shared_ptr<kq::core::Image> Image::copy(bool deep) const { return copyImage(deep); }

// The shallow form wraps the same surface in a second object. The deep form allocates, and gives
// null when that fails.
std::shared_ptr<Image> Image::copyImage(bool deep) const {
    if (!deep) {
        return std::make_shared<Image>(src_);
    }
    Surface copy = copySurface(src_, getWidth(), getHeight());
    if (!copy) {
        return nullptr;
    }
    return std::make_shared<Image>(std::move(copy));
}

std::shared_ptr<kq::core::Image> Image::createImage(int w, int h) const {
    return CreateImage(w, h);
}

// The result has the size asked for even where the rectangle leaves the image: `getRGB` fills
// those pixels with 0 and logs it.
std::shared_ptr<kq::core::Image> Image::createImage(int x, int y, int w, int h) const {
    if (w < 0 || h < 0) {
        kq::core::Log::error(this, "invalid image size " + sizeText(w, h));
        return nullptr;
    }
    return CreateImage(getRGB(x, y, w, h), w, h);
}

std::shared_ptr<kq::core::Image> Image::createImage(std::span<const uint32_t> pixels, int w,
                                                    int h) const {
    return CreateImage(pixels, w, h);
}

void Image::dispose() { src_ = Surface(); }

void Image::draw(const kq::core::Image& image, int x, int y) {
    setMutable(true);
    // Taken after `setMutable`, which may swap `src_`. When `image` is this object, both handles
    // then name the same surface and the comparison below detects it.
    Surface other = SurfaceOf(image);
    if (!src_ || !other) {
        return;
    }
    if (other == src_) {
        // Drawing an image into itself reads from a copy.
        other = copySurface(other, other.width(), other.height());
    }
    cairo_t* cr = cairo_create(src_.get());
    cairo_set_source_surface(cr, other.get(), x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

int Image::getHeight() const { return src_.height(); }

int Image::getWidth() const { return src_.width(); }

// A disposed image has width and height 0, so the bounds test turns away every coordinate before a
// row is touched. Each call flushes the surface, so the block form suits many pixels better.
uint32_t Image::getRGB(int x, int y) const {
    ensureArgb();
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) {
        kq::core::Log::error(this, "pixel " + std::to_string(x) + "," + std::to_string(y) +
                                       " outside the image of " +
                                       sizeText(getWidth(), getHeight()));
        return 0;
    }
    src_.flush();
    return Surface::unpremultiply(src_.row(y)[x]);
}

std::vector<uint32_t> Image::getRGB(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) {
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    getRGB(pixels, 0, w, x, y, w, h);
    return pixels;
}

// Pixel (`c`, `r`) of the block goes to `offset` + `r` * `scan` + `c`: with offset 10 and scan 8,
// column 3 of row 2 lands at 10 + 16 + 3 = 29. Slots outside `pixels` are skipped, source pixels
// outside the image are stored as 0, and both cases share one log line at the end.
void Image::getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                   int h) const {
    ensureArgb();
    if (w <= 0 || h <= 0) {
        return;
    }
    const int iw = getWidth();
    const int ih = getHeight();
    // The sums are 64-bit, as `x` + `w` near the `int` limit would overflow and pass for a
    // position inside.
    bool outside = x < 0 || y < 0 || static_cast<int64_t>(x) + w > iw ||
                   static_cast<int64_t>(y) + h > ih;
    src_.flush();
    for (int r = 0; r < h; ++r) {
        const int64_t sy = static_cast<int64_t>(y) + r;
        const uint32_t* row = (sy >= 0 && sy < ih) ? src_.row(static_cast<int>(sy)) : nullptr;
        for (int c = 0; c < w; ++c) {
            const int64_t index = offset + static_cast<int64_t>(r) * scan + c;
            if (index < 0 || index >= static_cast<int64_t>(pixels.size())) {
                outside = true;
                continue;
            }
            const int64_t sx = static_cast<int64_t>(x) + c;
            pixels[static_cast<std::size_t>(index)] =
                (row != nullptr && sx >= 0 && sx < iw) ? Surface::unpremultiply(row[sx]) : 0;
        }
    }
    if (outside) {
        kq::core::Log::error(this, "pixels " + std::to_string(x) + "," + std::to_string(y) + " " +
                                       sizeText(w, h) + " outside the image of " +
                                       sizeText(iw, ih) + " or the array of " +
                                       std::to_string(pixels.size()));
    }
}

void Image::mask(const kq::core::Image& mask) {
    setMutable(true);
    Surface m = SurfaceOf(mask);
    if (!src_ || !m) {
        return;
    }
    if (m.width() <= 0 || m.height() <= 0) {
        // An empty mask cannot be tiled.
        kq::core::Log::error(this, "empty mask of " + sizeText(m.width(), m.height()));
        return;
    }
    // Painting a surface onto itself would read pixels already changed, so the mask is copied
    // first.
    if (m == src_) {
        m = copySurface(m, m.width(), m.height());
    }
    cairo_t* cr = cairo_create(src_.get());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(m.get());
    // The mask repeats from the top left corner: with a mask 2 pixels wide, image column 5 uses
    // mask column 1.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this one can be released at once.
    cairo_pattern_destroy(pattern);
    // DEST_IN multiplies the image by the mask's alpha and ignores the mask's colours. Where the
    // mask is transparent, the image becomes transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void Image::overlay(uint32_t argb) {
    setMutable(true);
    if (!src_) {
        return;
    }
    const float a = static_cast<float>((argb >> 24) & 0xff) / 255.0f;
    cairo_t* cr = cairo_create(src_.get());
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                         (argb & 0xff) / 255.0);
    // ATOP tints the pixels but keeps their alpha, so transparent areas stay transparent. The
    // source colour is opaque and its strength comes from `a`: 0x80FF0000 gives 128 / 255, about
    // 0.5, which turns opaque blue into an even mix of red and blue.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    if (a >= 1.0f) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, a);
    }
    cairo_destroy(cr);
}

// Each side is converted on its own, and a result of 0 or less is refused by the other overload.
void Image::scale(float factor, bool smooth) {
    scale(kq::util::Numbers::toInt(static_cast<float>(getWidth()) * factor),
          kq::util::Numbers::toInt(static_cast<float>(getHeight()) * factor), smooth);
}

void Image::scale(int w, int h, bool smooth) {
    if (!src_) {
        return;
    }
    if (w <= 0 || h <= 0) {
        kq::core::Log::error(this, "can't scale an image to " + sizeText(w, h));
        return;
    }
    // The old surface stays in place until the new one is finished, so a failed allocation leaves
    // the image as it was. No `setMutable` is needed, because the old pixels are only read.
    Surface scaled = Surface::create(w, h);
    if (!scaled) {
        return;
    }
    const int ow = getWidth();
    const int oh = getHeight();
    // An image without pixels skips the painting, which also avoids dividing by 0, and becomes a
    // blank one of the new size.
    if (ow > 0 && oh > 0) {
        cairo_t* cr = cairo_create(scaled.get());
        // Set before the source, since cairo fixes a pattern to the transform in force at
        // `cairo_set_source`. Going from 40x20 to 80x30 gives factors of 2 and 1.5.
        cairo_scale(cr, static_cast<double>(w) / ow, static_cast<double>(h) / oh);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src_.get());
        // PAD repeats the edge pixels, so that smooth filtering does not mix transparency into the
        // borders.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    src_ = std::move(scaled);
}

}  // namespace kq::desktop::core
