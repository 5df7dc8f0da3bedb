#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kq::geom {
class AffineTransform;
class Polygon;
class Rectangle;
class Shape;
}  // namespace kq::geom

namespace kq::image {
class RenderImage;
}

namespace kq::core {

class Image;

// The drawing context the engine draws through. The desktop layer implements it over the
// platform's 2-D drawing; tests use a recording fake. Coordinates are integers in the
// context's current transform; colours are 32-bit ARGB, not premultiplied.
//
// save(flags)/restore(flags) form one stack: a restore with the same flags as its save brings
// back exactly the saved parts, in nested pairs. A visual object saves TRANSFORM (and ALPHA
// when it is translucent) before it draws and restores them afterwards.
class Render {
public:
    // Flags naming the parts of the drawing state that save/restore record.
    struct State {
        static constexpr int32_t ALPHA = 1;
        static constexpr int32_t COLOR = 2;
        static constexpr int32_t CLIP = 4;
        static constexpr int32_t FONT = 8;
        static constexpr int32_t TRANSFORM = 16;
        static constexpr int32_t ALL = -1;
    };

    Render() = default;
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;
    virtual ~Render() = default;

    // Clears the rectangle to transparent.
    virtual void clearRect(int x, int y, int w, int h) = 0;
    // Intersects the clip with the shape; true while the resulting clip is not empty.
    virtual bool clip(const geom::Shape& shape) = 0;
    virtual void clipRect(int x, int y, int w, int h) = 0;
    // A new transparent off-screen image of w by h that can be drawn into.
    virtual std::shared_ptr<image::RenderImage> createRenderImage(int w, int h) = 0;
    // Releases the platform context.
    virtual void dispose() = 0;

    // Arcs in degrees, counter-clockwise from 3 o'clock, inside the bounding box.
    virtual void drawArc(int x, int y, int w, int h, int start, int extent) = 0;
    // One character (a Unicode code point) with its baseline at y.
    virtual void drawChar(char32_t ch, int x, int y) = 0;
    // UTF-16 code units up to, not including, the first NUL (or all of them).
    virtual void drawChars(std::u16string_view chars, int x, int y) = 0;
    // The first `count` UTF-16 code units (never past the end).
    virtual void drawChars(std::u16string_view chars, int count, int x, int y) = 0;

    // The whole image at (x, y), unscaled.
    virtual void drawImage(const Image& image, int x, int y) = 0;
    // The image's top-left w by h part at (x, y), unscaled.
    virtual void drawImage(const Image& image, int x, int y, int w, int h) = 0;
    // The image's w by h part at (sx, sy), drawn at (x, y), unscaled.
    virtual void drawImage(const Image& image, int x, int y, int sx, int sy, int w, int h) = 0;
    // The source rectangle (sx1, sy1)-(sx2, sy2) scaled into (dx1, dy1)-(dx2, dy2).
    virtual void drawImage(const Image& image, int dx1, int dy1, int dx2, int dy2, int sx1,
                           int sy1, int sx2, int sy2) = 0;
    // The image's part named by the rectangle, drawn at (x, y).
    virtual void drawImage(const Image& image, int x, int y, const geom::Rectangle& part) = 0;

    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void drawPolygon(const geom::Polygon& polygon) = 0;
    virtual void drawRect(int x, int y, int w, int h) = 0;
    // UTF-8 text with its baseline at y.
    virtual void drawString(const std::string& text, int x, int y) = 0;
    virtual void fillArc(int x, int y, int w, int h, int start, int extent) = 0;
    virtual void fillPolygon(const geom::Polygon& polygon) = 0;
    virtual void fillRect(int x, int y, int w, int h) = 0;

    // The constant alpha of later drawing, 0..1 (1 when none is set).
    virtual float getAlpha() const = 0;
    // The current clip shape, or null when there is no clip.
    virtual std::shared_ptr<geom::Shape> getClip() const = 0;
    // Copies the clip's bounds into `bounds`; with no clip only its size becomes 0.
    virtual void getClip(geom::Rectangle& bounds) const = 0;
    // The context's current transform (the live object: copy what you keep).
    virtual const geom::AffineTransform& getTransform() const = 0;

    // Identity transform, transparent colour and paint, the configured hints.
    virtual void reset() = 0;
    // Same as restore(State::ALL) / save(State::ALL).
    virtual void restore() = 0;
    virtual void restore(int32_t flags) = 0;
    virtual void save() = 0;
    virtual void save(int32_t flags) = 0;

    // Constant alpha (0..1) of later drawing, source-over.
    virtual void setAlpha(float alpha) = 0;
    // Replace the clip.
    virtual void setClip(int x, int y, int w, int h) = 0;
    virtual void setClip(const geom::Rectangle& rect) = 0;
    virtual void setClip(const geom::Shape& shape) = 0;
    virtual void setColor(uint32_t argb) = 0;
    virtual void setPaint(uint32_t argb) = 0;
    // Texture paint: the image at its own size anchored at (0, 0).
    virtual void setPaint(const std::shared_ptr<Image>& image) = 0;

    virtual void setTransform(const geom::AffineTransform& transform) = 0;
    // Concatenates `transform` onto the current transform.
    virtual void transform(const geom::AffineTransform& transform) = 0;
    virtual void translate(int dx, int dy) = 0;
    // The transform becomes a pure translation by (x, y).
    virtual void translateTo(int x, int y) = 0;
};

using RenderPtr = std::shared_ptr<Render>;

}  // namespace kq::core
