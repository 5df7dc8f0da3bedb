#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "desktop/core/ClipArea.h"
#include "desktop/core/Surface.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"

namespace kq::geom {
class Polygon;
class Shape;
}  // namespace kq::geom

namespace kq::desktop::core {

// The platform drawing context: one cairo context over a surface, with the state a 2-D
// drawing API keeps: colour and paint (a colour or a repeating texture), background,
// constant alpha (source-over), clip, font, hints, stroke and transform.
//
// Integer drawing follows pixel rules: a fill covers [x, x + w) by [y, y + h); outlines are
// stroked through pixel centres (offset by 0.5) with square caps, so drawRect(x, y, w, h)
// covers w + 1 by h + 1 pixels and a line hits both its end pixels.
//
// The clip is kept in device pixels (see ClipArea); getClip answers it in user space.
// A transform that cannot be inverted (a scale of 0) draws nothing until a usable one is set:
// cairo would otherwise refuse the matrix and stop drawing for good.
// A fresh context draws opaque white, with no clip, no antialiasing and the fast image filter.
class Graphics {
public:
    struct Paint {
        uint32_t argb = 0xFFFFFFFF;
        // When set, the paint is this image repeated from user (0, 0) at its own size.
        Surface texture;
        bool isTexture() const { return static_cast<bool>(texture); }
    };

    struct Stroke {
        double width = 1.0;
        cairo_line_cap_t cap = CAIRO_LINE_CAP_SQUARE;
        cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
        double miterLimit = 10.0;
    };

    struct Hints {
        bool antialias = false;
        bool textAntialias = false;
        // Smooth image filtering when true, nearest pixel when false.
        bool quality = false;
        bool operator==(const Hints&) const = default;
    };

    // A font as cairo holds it: the face and the font matrix (its size).
    class Font {
    public:
        Font() = default;
        // Adds a reference to `face` (null allowed).
        Font(cairo_font_face_t* face, const cairo_matrix_t& matrix);
        Font(const Font& other);
        Font& operator=(const Font& other);
        ~Font();

        cairo_font_face_t* face() const { return face_; }
        const cairo_matrix_t& matrix() const { return matrix_; }
        double size() const { return matrix_.yy; }
        bool operator==(const Font& other) const;

    private:
        cairo_font_face_t* face_ = nullptr;
        cairo_matrix_t matrix_{12, 0, 0, 12, 0, 0};
    };

    explicit Graphics(Surface target);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();

    // The cairo context (null once disposed), for code that builds its own paths.
    cairo_t* cairo() const { return cr_; }
    const Surface& getTarget() const { return target_; }
    bool isDisposed() const { return cr_ == nullptr; }
    void dispose();

    // The constant alpha of the source-over composite; callers keep it within 0..1.
    float getAlpha() const { return alpha_; }
    void setAlpha(float alpha);
    // The colour last set; setting it also makes it the paint.
    uint32_t getColor() const { return color_; }
    void setColor(uint32_t argb);
    const Paint& getPaint() const { return paint_; }
    // A colour paint also becomes the colour.
    void setPaint(const Paint& paint);
    uint32_t getBackground() const { return background_; }
    void setBackground(uint32_t argb);
    Font getFont() const;
    void setFont(const Font& font);
    const Hints& getHints() const { return hints_; }
    void setHints(const Hints& hints);
    const Stroke& getStroke() const { return stroke_; }
    void setStroke(const Stroke& stroke);
    const geom::AffineTransform& getTransform() const { return transform_; }
    void setTransform(const geom::AffineTransform& transform);
    void translate(double dx, double dy);

    bool hasClip() const { return clip_.has_value(); }
    // The clip in device pixels; none means no clip.
    const std::optional<ClipArea>& getClipArea() const { return clip_; }
    void setClipArea(std::optional<ClipArea> area);
    // Replaces the clip by a shape given in user space.
    void setClip(const geom::Shape& shape);
    // Intersects the clip with a shape in user space (with no clip, the shape becomes it).
    void clip(const geom::Shape& shape);
    // The clip in user space: a Rectangle when it is an upright rectangle there, else a
    // Polygon (vertices rounded); an empty clip is the rectangle (0, 0, 0, 0). Null when there
    // is no clip or the transform cannot be inverted.
    std::shared_ptr<geom::Shape> getClip() const;
    // The smallest integer rectangle around the clip in user space; none without a clip.
    std::optional<geom::Rectangle> getClipBounds() const;

    // Clears to the background colour (a replace, not a blend).
    void clearRect(int x, int y, int w, int h);
    void fillRect(int x, int y, int w, int h);
    void drawRect(int x, int y, int w, int h);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawPolygon(const geom::Polygon& polygon);
    void fillPolygon(const geom::Polygon& polygon);
    // Degrees, counter-clockwise from 3 o'clock, on the ellipse inside the box; 45 degrees
    // always points at the box's upper right corner. A fill is a pie slice.
    void drawArc(int x, int y, int w, int h, int start, int extent);
    void fillArc(int x, int y, int w, int h, int start, int extent);
    // The source rectangle (sx1, sy1)-(sx2, sy2) of the image mapped onto (dx1, dy1)-(dx2, dy2)
    // (swapped corners mirror), source-over with the alpha. With the fast image filter an
    // image drawn at its own size under a transform that only moves is placed at whole pixels
    // (the pixel the nearest filter shows it at), so that it is blended row by row; scaled, rotated and
    // sheared draws and the smooth filter sample through the transform.
    void drawImage(const Surface& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1,
                   int sx2, int sy2);
    // UTF-8 text with its baseline origin at (x, y) in the current font (invalid bytes
    // are drawn as U+FFFD).
    void drawString(std::string_view text, double x, double y);

    // Fill or stroke the path built on cairo() with the paint, alpha and stroke; the path is
    // consumed.
    void fillPath(cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
    void strokePath();

private:
    bool drawable() const { return cr_ != nullptr && !degenerate_; }
    cairo_filter_t filter() const;
    void setSource(double alpha);
    void applyClip();
    ClipArea::Outline outlineOf(const geom::Shape& shape) const;
    void arcPath(int x, int y, int w, int h, int start, int extent, bool pie);
    template <class Draw>
    void render(Draw&& draw);
    void checkStatus();

    Surface target_;
    cairo_t* cr_ = nullptr;
    float alpha_ = 1.0f;
    uint32_t color_ = 0xFFFFFFFF;
    Paint paint_;
    uint32_t background_ = 0;
    Hints hints_;
    Stroke stroke_;
    geom::AffineTransform transform_;
    bool degenerate_ = false;
    std::optional<ClipArea> clip_;
    bool statusLogged_ = false;
};

}  // namespace kq::desktop::core
