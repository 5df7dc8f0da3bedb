/*
 * Manages cairo surfaces through counted handles and converts pixels between cairo's premultiplied
 * form and plain ARGB. Each non-empty handle owns one cairo reference: copying adds one, moving
 * hands it over and the destructor gives it back. A PixelShape can ride along as cairo user data,
 * so it belongs to the surface rather than to a handle. Direct pixel work runs flush, row, then
 * markDirty, and that last step also discards the shape.
 */
#include "desktop/core/Surface.h"

#include <memory>
#include <string>
#include <utility>

#include "desktop/core/PixelShape.h"
#include "engine/core/Log.h"

namespace kq::desktop::core {

namespace {

// The key of a surface's PixelShape among its user data (cairo compares the address).
const cairo_user_data_key_t kShapeKey{};

// cairo passes user data back as a void pointer; the cast restores the type so that delete runs
// the right destructor.
void deleteShape(void* shape) { delete static_cast<PixelShape*>(shape); }

}  // namespace

Surface::Surface(cairo_surface_t* surface) : surface_(surface) {}

Surface::Surface(const Surface& other) : surface_(other.surface_) {
    if (surface_ != nullptr) {
        cairo_surface_reference(surface_);
    }
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        // The copy takes its reference before the old surface is let go; after the swap its
        // destructor releases the old one.
        Surface copy(other);
        std::swap(surface_, copy.surface_);
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        // The old surface moves into a local handle, which releases it only after the new one is
        // in place.
        Surface old(std::move(*this));
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

Surface::~Surface() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

Surface Surface::create(int w, int h) {
    if (w < 0 || h < 0) {
        kq::core::Log::error("Surface",
                             "invalid image size " + std::to_string(w) + "x" + std::to_string(h));
        return {};
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through an error surface, not a null pointer, so the status must be
    // tested, and the error surface still goes through destroy.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        kq::core::Log::error("Surface", "can't make an image of " + std::to_string(w) + "x" +
                                            std::to_string(h) + ": " +
                                            cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return {};
    }
    // A fresh cairo image surface is already cleared to transparent.
    return Surface(s);
}

int Surface::width() const {
    if (surface_ == nullptr || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) {
        return 0;
    }
    return cairo_image_surface_get_width(surface_);
}

int Surface::height() const {
    if (surface_ == nullptr || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) {
        return 0;
    }
    return cairo_image_surface_get_height(surface_);
}

bool Surface::isArgbImage() const {
    return surface_ != nullptr && cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32;
}

void Surface::flush() const {
    if (surface_ != nullptr) {
        cairo_surface_flush(surface_);
    }
}

void Surface::markDirty() const {
    if (surface_ != nullptr) {
        cairo_surface_mark_dirty(surface_);
        forgetShape();
    }
}

void Surface::setShape(bool opaque) const {
    if (surface_ == nullptr || !isArgbImage()) {
        return;
    }
    // cairo owns the shape from here and deletes it with the surface or when it is replaced.
    auto shape = std::make_unique<PixelShape>(opaque);
    // The unique_ptr gives up the shape only once cairo has accepted it; on failure it deletes the
    // shape itself.
    if (cairo_surface_set_user_data(surface_, &kShapeKey, shape.get(), deleteShape) == CAIRO_STATUS_SUCCESS) {
        shape.release();
    }
}

PixelShape* Surface::shape() const {
    if (surface_ == nullptr) {
        return nullptr;
    }
    return static_cast<PixelShape*>(cairo_surface_get_user_data(surface_, &kShapeKey));
}

void Surface::forgetShape() const {
    if (surface_ != nullptr && shape() != nullptr) {
        // Setting null data removes the entry, and cairo then runs deleteShape on the old shape.
        cairo_surface_set_user_data(surface_, &kShapeKey, nullptr, nullptr);
    }
}

// Nothing is checked here: the handle must hold an ARGB image surface and y must lie in
// 0..height-1. The offset is widened before multiplying so that a large image cannot overflow int.
uint32_t* Surface::row(int y) const {
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // ARGB32 rows are whole 32-bit words, aligned by cairo.
    return reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

// Adding 127 before dividing by 255 rounds to nearest. For 0x80FF0000, a is 128 and red becomes
// (255 * 128 + 127) / 255 = 128, giving 0x80800000.
uint32_t Surface::premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) {
        return argb;
    }
    if (a == 0) {
        return 0;
    }
    const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xff) << 16) | (mul((argb >> 8) & 0xff) << 8) |
           mul(argb & 0xff);
}

// Reverses premultiply up to rounding: 0x80800000 gives red (128 * 255 + 64) / 128 = 255, so
// 0x80FF0000 again. A channel larger than its alpha would exceed 255 and spill into its neighbour,
// hence the cap.
uint32_t Surface::unpremultiply(uint32_t premultiplied) {
    const uint32_t a = premultiplied >> 24;
    if (a == 255) {
        return premultiplied;
    }
    if (a == 0) {
        return 0;
    }
    const auto div = [a](uint32_t c) {
        const uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (div((premultiplied >> 16) & 0xff) << 16) |
           (div((premultiplied >> 8) & 0xff) << 8) | div(premultiplied & 0xff);
}

}  // namespace kq::desktop::core
