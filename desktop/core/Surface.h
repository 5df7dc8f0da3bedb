#pragma once

#include <cairo.h>

#include <cstdint>

namespace kq::desktop::core {

class PixelShape;

// A shared handle to one cairo surface: copies share the surface (cairo's reference count),
// so images that share pixels share one handle's target. An empty handle stands for no
// surface. Pixels of image surfaces are cairo's premultiplied native-endian ARGB words; the
// conversions below turn them into the engine's plain ARGB and back, rounding to nearest.
class Surface {
public:
    Surface() = default;
    // Takes over one reference of `surface` (null gives an empty handle).
    explicit Surface(cairo_surface_t* surface);
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    // A new transparent ARGB image surface of w by h; empty (and an error logged) when the
    // size is negative or cairo cannot make it.
    static Surface create(int w, int h);

    cairo_surface_t* get() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }
    bool operator==(const Surface& other) const { return surface_ == other.surface_; }

    // The size of an image surface; 0 for an empty handle or another kind of surface.
    int width() const;
    int height() const;
    // Whether the pixels can be read and written in place (an ARGB32 image surface).
    bool isArgbImage() const;

    // Direct pixel access of an ARGB image surface: flush() before reading, markDirty()
    // after writing, so cairo's own drawing and direct access see each other's pixels.
    // markDirty() also forgets the shape below.
    void flush() const;
    void markDirty() const;

    // The shape of pixels as a decoder left them (see PixelShape), kept with the surface
    // itself so that every handle sees it; null when none was set or the pixels may have
    // changed since. Whoever may write into the pixels forgets it first.
    void setShape(bool opaque) const;
    PixelShape* shape() const;
    void forgetShape() const;
    uint32_t* row(int y) const;

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultiplied);

private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace kq::desktop::core
