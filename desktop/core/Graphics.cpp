/*
 * Draws shapes, text and images on a surface through one cairo context, keeping paint, alpha, clip
 * and transform in its own fields. The setters for hints, stroke, transform and clip store the
 * value first, then pass it to cairo if a context exists. Shapes and text go through render, which
 * sets the source, runs the drawing lambda and empties the path; clearRect and drawImage set their
 * own source between a save and a restore. Clips become device-space outlines under the transform
 * current at that moment, so later transforms do not move them.
 */
#include "desktop/core/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "desktop/core/PixelShape.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/geom/Polygon.h"
#include "engine/geom/Rectangle2D.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"

namespace kq::desktop::core {

namespace {

using kq::util::Numbers;

// One 8-bit channel as cairo's 0..1 value: for 0x80FF0000, shift 24 gives 128 / 255, about 0.502,
// and shift 16 gives 1.
double channel(uint32_t argb, int shift) { return ((argb >> shift) & 0xff) / 255.0; }

// Values that the inverse transform leaves a hair off an integer count as that integer, so
// that the bounds of an integer clip stay integer.
double snap(double v) {
    // 9.99999999 is 1e-8 away from 10 and becomes 10; 9.999 is too far off and stays as it is.
    const double r = std::round(v);
    return std::abs(v - r) < 1e-7 ? r : v;
}

// A single NaN or infinite entry, even in the translation, is enough to make setTransform treat
// the matrix as unusable.
bool finiteMatrix(const geom::AffineTransform& t) {
    double m[6];
    t.getMatrix(m);
    return std::all_of(m, m + 6, [](double v) { return std::isfinite(v); });
}

// The whole pixel the nearest filter puts a picture at for a fractional offset (halves down).
double wholePixel(double offset) { return std::ceil(offset - 0.5); }

// No scale, rotation or shear: the transform only moves.
bool isTranslation(const geom::AffineTransform& t) {
    return t.getScaleX() == 1.0 && t.getScaleY() == 1.0 && t.getShearX() == 0.0 && t.getShearY() == 0.0;
}

// The number of points that can really be read: npoints is held between 0 and the shorter
// coordinate array, so 5 points with arrays of 4 and 3 give 3.
int polygonCount(const geom::Polygon& p) {
    const auto held = static_cast<int64_t>(std::min(p.xpoints.size(), p.ypoints.size()));
    return static_cast<int>(std::clamp<int64_t>(p.npoints, 0, held));
}

// An upright rectangle in user space (after dropping points on straight edges).
std::optional<geom::Rectangle> uprightRectangle(const ClipArea::Outline& outline) {
    ClipArea::Outline corners;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0, where the
        // previous point is the last one.
        const auto& prev = outline[(i + n - 1) % n];
        const auto& cur = outline[i];
        const auto& next = outline[(i + 1) % n];
        // The cross product of the edges before and after the point is zero when they are
        // parallel: (0,0), (5,0), (10,0) gives 5 * 0 - 0 * 5 = 0, so the middle point is dropped.
        const double turn =
            (cur.x - prev.x) * (next.y - cur.y) - (cur.y - prev.y) * (next.x - cur.x);
        if (std::abs(turn) > 1e-9) {
            corners.push_back(cur);
        }
    }
    if (corners.size() != 4) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % 4];
        // The comparison is exact, so callers snap the coordinates first; a side that is a hair
        // off vertical would otherwise turn a rectangle into a polygon.
        if (a.x != b.x && a.y != b.y) {
            return std::nullopt;
        }
    }
    // Taking the extremes makes the result independent of which corner comes first and of the
    // winding direction.
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    geom::Rectangle r;
    r.setRect(x0, y0, x1 - x0, y1 - y0);
    return r;
}

}  // namespace

Graphics::Font::Font(cairo_font_face_t* face, const cairo_matrix_t& matrix)
    : face_(face), matrix_(matrix) {
    // Each Font owns one reference to its face, released in the destructor; the copy constructor
    // delegates here and so takes its own.
    if (face_ != nullptr) {
        cairo_font_face_reference(face_);
    }
}

Graphics::Font::Font(const Font& other) : Font(other.face_, other.matrix_) {}

Graphics::Font& Graphics::Font::operator=(const Font& other) {
    if (this != &other) {
        Font copy(other);
        // After the swap the temporary holds the old face and releases it when it goes out of
        // scope.
        std::swap(face_, copy.face_);
        matrix_ = copy.matrix_;
    }
    return *this;
}

Graphics::Font::~Font() {
    if (face_ != nullptr) {
        cairo_font_face_destroy(face_);
    }
}

// Faces are compared by pointer, so two separately created faces of the same family count as
// different.
bool Graphics::Font::operator==(const Font& other) const {
    return face_ == other.face_ && matrix_.xx == other.matrix_.xx &&
           matrix_.yx == other.matrix_.yx && matrix_.xy == other.matrix_.xy &&
           matrix_.yy == other.matrix_.yy && matrix_.x0 == other.matrix_.x0 &&
           matrix_.y0 == other.matrix_.y0;
}

Graphics::Graphics(Surface target) : target_(std::move(target)) {
    if (!target_) {
        kq::core::Log::error("Graphics", "no surface to draw on");
        return;
    }
    // Drawn into from now on: what was known of its decoded pixels no longer holds.
    target_.forgetShape();
    cr_ = cairo_create(target_.get());
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        kq::core::Log::error("Graphics", std::string("can't draw on the surface: ") +
                                       cairo_status_to_string(cairo_status(cr_)));
        // cairo_create hands back an error context rather than null, so it is destroyed and cr_
        // cleared; later drawing calls then return at their null checks.
        cairo_destroy(cr_);
        cr_ = nullptr;
        return;
    }
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 12);
    // Cairo's own defaults differ (line width 2, butt caps), so the initial field values are
    // pushed into the new context. This has to follow cairo_create, because without a context
    // these setters only store.
    setStroke(stroke_);
    setHints(hints_);
}

Graphics::~Graphics() { dispose(); }

// May be called repeatedly: cr_ is cleared after the first time. The target surface stays held
// until the object itself goes.
void Graphics::dispose() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
}

void Graphics::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void Graphics::setColor(uint32_t argb) {
    color_ = argb;
    paint_ = Paint{argb, {}};
}

void Graphics::setPaint(const Paint& paint) {
    paint_ = paint;
    // A texture leaves color_ alone, so getColor still answers the last plain colour while the
    // texture is the paint.
    if (!paint.isTexture()) {
        color_ = paint.argb;
    }
}

void Graphics::setBackground(uint32_t argb) { background_ = argb; }

Graphics::Font Graphics::getFont() const {
    if (cr_ == nullptr) {
        return {};
    }
    cairo_matrix_t m;
    cairo_get_font_matrix(cr_, &m);
    // cairo_get_font_face returns a borrowed pointer; the Font constructor adds the reference that
    // lets the result outlive this context.
    return Font(cairo_get_font_face(cr_), m);
}

void Graphics::setFont(const Font& font) {
    if (cr_ == nullptr) {
        return;
    }
    cairo_set_font_face(cr_, font.face());
    cairo_matrix_t m = font.matrix();
    // The inversion is only a test, done on a copy because it overwrites its argument. A singular
    // matrix is not handed to cairo, whose previous font size then stays in force.
    if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
        cairo_set_font_matrix(cr_, &font.matrix());
    }
}

void Graphics::setHints(const Hints& hints) {
    hints_ = hints;
    if (cr_ == nullptr) {
        return;
    }
    cairo_set_antialias(cr_, hints.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    // The current options are read first so that changing the text antialiasing leaves the other
    // font options as they were. cairo_set_antialias above governs shapes, not glyphs.
    cairo_get_font_options(cr_, options);
    cairo_font_options_set_antialias(
        options, hints.textAntialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

void Graphics::setStroke(const Stroke& stroke) {
    stroke_ = stroke;
    if (cr_ == nullptr) {
        return;
    }
    // A negative or non-finite width is not passed on, and cairo keeps the line width it had.
    if (std::isfinite(stroke.width) && stroke.width >= 0) {
        cairo_set_line_width(cr_, stroke.width);
    }
    cairo_set_line_cap(cr_, stroke.cap);
    cairo_set_line_join(cr_, stroke.join);
    if (std::isfinite(stroke.miterLimit)) {
        cairo_set_miter_limit(cr_, stroke.miterLimit);
    }
}

void Graphics::setTransform(const geom::AffineTransform& transform) {
    transform_.setTransform(transform);
    // The determinant is tested for finiteness as well, since finite entries can overflow it:
    // scales of 1e200 by 1e200 give infinity.
    degenerate_ = !finiteMatrix(transform_) || transform_.getDeterminant() == 0.0 ||
                  !std::isfinite(transform_.getDeterminant());
    // An unusable matrix is stored but kept from cairo, which goes on holding the last usable one;
    // degenerate_ then makes the drawing calls do nothing.
    if (cr_ == nullptr || degenerate_) {
        return;
    }
    // Cairo's member order is xx, yx, xy, yy, x0, y0, so the y shear comes before the x shear.
    const cairo_matrix_t m{transform_.getScaleX(),     transform_.getShearY(),
                           transform_.getShearX(),     transform_.getScaleY(),
                           transform_.getTranslateX(), transform_.getTranslateY()};
    cairo_set_matrix(cr_, &m);
    checkStatus();
}

void Graphics::translate(double dx, double dy) {
    geom::AffineTransform t(transform_);
    t.translate(dx, dy);
    // Going through setTransform keeps degenerate_ and cairo's matrix in step with transform_.
    setTransform(t);
}

void Graphics::setClipArea(std::optional<ClipArea> area) {
    clip_ = std::move(area);
    applyClip();
}

void Graphics::setClip(const geom::Shape& shape) { setClipArea(ClipArea(outlineOf(shape))); }

void Graphics::clip(const geom::Shape& shape) {
    if (!clip_) {
        setClip(shape);
        return;
    }
    // The new outline goes through the current transform, while the existing parts are already in
    // device space, so the two can be intersected directly.
    clip_->intersect(outlineOf(shape));
    applyClip();
}

std::shared_ptr<geom::Shape> Graphics::getClip() const {
    if (!clip_) {
        return nullptr;
    }
    ClipArea::Outline outline = clip_->outline();
    if (outline.empty()) {
        return std::make_shared<geom::Rectangle>();
    }
    geom::AffineTransform inverse;
    try {
        inverse = transform_.createInverse();
    } catch (const kq::core::Exception&) {
        return nullptr;
    }
    for (auto& p : outline) {
        const auto u = inverse.transform(p.x, p.y);
        // Snapping comes before the rectangle test, which compares coordinates exactly.
        p = {snap(u.getX()), snap(u.getY())};
    }
    if (auto rect = uprightRectangle(outline)) {
        return std::make_shared<geom::Rectangle>(*rect);
    }
    auto polygon = std::make_shared<geom::Polygon>();
    for (const auto& p : outline) {
        polygon->addPoint(Numbers::roundToInt(p.x), Numbers::roundToInt(p.y));
    }
    return polygon;
}

std::optional<geom::Rectangle> Graphics::getClipBounds() const {
    if (!clip_) {
        return std::nullopt;
    }
    const ClipArea::Outline outline = clip_->outline();
    geom::AffineTransform inverse;
    try {
        inverse = transform_.createInverse();
    } catch (const kq::core::Exception&) {
        return geom::Rectangle();
    }
    if (outline.empty()) {
        return geom::Rectangle();
    }
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& p : outline) {
        const auto u = inverse.transform(p.x, p.y);
        const double ux = snap(u.getX());
        const double uy = snap(u.getY());
        x0 = std::min(x0, ux);
        y0 = std::min(y0, uy);
        x1 = std::max(x1, ux);
        y1 = std::max(y1, uy);
    }
    // The left and top edges round down and the far edges round up, so the result covers the whole
    // clip: x from 0.2 to 9.6 gives left 0 and width 10.
    const int32_t left = Numbers::floorToInt(x0);
    const int32_t top = Numbers::floorToInt(y0);
    return geom::Rectangle(left, top, Numbers::toInt(std::ceil(x1) - left),
                           Numbers::toInt(std::ceil(y1) - top));
}

// Does not go through render, because neither the paint nor the constant alpha applies here; the
// restore puts the source and operator back.
void Graphics::clearRect(int x, int y, int w, int h) {
    if (!drawable() || w <= 0 || h <= 0) {
        return;
    }
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, channel(background_, 16), channel(background_, 8),
                          channel(background_, 0), channel(background_, 24));
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
    cairo_restore(cr_);
    checkStatus();
}

void Graphics::fillRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    render([&] {
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    });
}

void Graphics::drawRect(int x, int y, int w, int h) {
    if (w < 0 || h < 0) {
        return;
    }
    // A flat rectangle becomes a single line: w = 0 and h = 4 covers one column of 5 pixels.
    if (w == 0 || h == 0) {
        drawLine(x, y, x + w, y + h);
        return;
    }
    render([&] {
        cairo_rectangle(cr_, x + 0.5, y + 0.5, w, h);
        cairo_stroke(cr_);
    });
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) {
    render([&] {
        cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
        if (x1 == x2 && y1 == y2) {
            // A zero-length segment draws no cap; one pixel is what a line of one point hits.
            const double half = stroke_.width / 2;
            cairo_new_path(cr_);
            cairo_rectangle(cr_, x1 + 0.5 - half, y1 + 0.5 - half, stroke_.width, stroke_.width);
            cairo_fill(cr_);
            return;
        }
        cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
        cairo_stroke(cr_);
    });
}

void Graphics::drawPolygon(const geom::Polygon& polygon) {
    const int n = polygonCount(polygon);
    if (n == 0) {
        return;
    }
    if (n == 1) {
        drawLine(polygon.xpoints[0], polygon.ypoints[0], polygon.xpoints[0], polygon.ypoints[0]);
        return;
    }
    render([&] {
        cairo_move_to(cr_, polygon.xpoints[0] + 0.5, polygon.ypoints[0] + 0.5);
        for (int i = 1; i < n; ++i) {
            cairo_line_to(cr_, polygon.xpoints[i] + 0.5, polygon.ypoints[i] + 0.5);
        }
        // Closing the path gives the first vertex a proper join instead of two caps.
        cairo_close_path(cr_);
        cairo_stroke(cr_);
    });
}

void Graphics::fillPolygon(const geom::Polygon& polygon) {
    const int n = polygonCount(polygon);
    if (n < 3) {
        return;
    }
    render([&] {
        cairo_move_to(cr_, polygon.xpoints[0], polygon.ypoints[0]);
        for (int i = 1; i < n; ++i) {
            cairo_line_to(cr_, polygon.xpoints[i], polygon.ypoints[i]);
        }
        cairo_close_path(cr_);
        // With even-odd, an area that the outline encloses twice, such as the middle of a
        // five-pointed star, stays open. The rule persists in the context, so it is set back to
        // winding afterwards for the other fills.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    });
}

// Leaves the arc as cairo's current path for the caller to stroke or fill. Width and height must
// be positive, as both callers check, since a zero scale would put the context into an error
// state.
void Graphics::arcPath(int x, int y, int w, int h, int start, int extent, bool pie) {
    // The unit circle scaled into the box, so that angles are relative to the box's corners.
    // The path is kept in device space, so the scale is dropped before stroking.
    const double ox = pie ? x : x + 0.5;
    const double oy = pie ? y : y + 0.5;
    cairo_save(cr_);
    cairo_translate(cr_, ox + w / 2.0, oy + h / 2.0);
    // For a 100 by 50 box at the origin, 45 degrees lands at about (85.4, 7.3), on the line from
    // the centre (50, 25) to the corner (100, 0).
    cairo_scale(cr_, w / 2.0, h / 2.0);
    cairo_new_path(cr_);
    // A full turn ignores the start angle and adds no lines to the centre, even for a pie.
    if (extent >= 360 || extent <= -360) {
        cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr_);
    } else {
        // y grows downward, so counter-clockwise on the screen is decreasing cairo angles.
        const double a1 = -start * std::numbers::pi / 180.0;
        // Widened to double so that the sum of two large angles cannot overflow an int.
        const double a2 = -(static_cast<double>(start) + extent) * std::numbers::pi / 180.0;
        if (pie) {
            cairo_move_to(cr_, 0, 0);
        }
        // The sign of the extent picks the direction. Start 0 and extent 90 give angles 0 and
        // -pi/2, and arc_negative takes the short way from 3 o'clock up to 12; cairo_arc would go
        // round the other three quarters.
        if (extent > 0) {
            cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
        } else {
            cairo_arc(cr_, 0, 0, 1, a1, a2);
        }
        if (pie) {
            cairo_close_path(cr_);
        }
    }
    // The path is not part of the saved state, so it survives the restore while the scale goes;
    // otherwise the stroke would be stretched with the box.
    cairo_restore(cr_);
}

void Graphics::drawArc(int x, int y, int w, int h, int start, int extent) {
    if (w <= 0 || h <= 0 || extent == 0) {
        return;
    }
    render([&] {
        arcPath(x, y, w, h, start, extent, false);
        cairo_stroke(cr_);
    });
}

void Graphics::fillArc(int x, int y, int w, int h, int start, int extent) {
    if (w <= 0 || h <= 0 || extent == 0) {
        return;
    }
    render([&] {
        arcPath(x, y, w, h, start, extent, true);
        cairo_fill(cr_);
    });
}

void Graphics::drawImage(const Surface& image, int dx1, int dy1, int dx2, int dy2, int sx1,
                         int sy1, int sx2, int sy2) {
    if (!drawable() || !image || dx1 == dx2 || dy1 == dy2 || sx1 == sx2 || sy1 == sy2) {
        return;
    }
    // Only the part of the source rectangle that lies on the image is drawn; the edge pixels
    // are padded so that smooth scaling does not fade them.
    const double sxMin = std::max(0, std::min(sx1, sx2));
    const double syMin = std::max(0, std::min(sy1, sy2));
    // Source columns 0 to 40 of an image 32 wide are cut to 0 to 32. The mapping below still uses
    // the uncut corners, so the remaining part keeps its place and scale.
    const double sxMax = std::min(image.width(), std::max(sx1, sx2));
    const double syMax = std::min(image.height(), std::max(sy1, sy2));
    if (sxMin >= sxMax || syMin >= syMax) {
        return;
    }
    // Signed differences are compared, so a mirror on one side alone does not count as unscaled,
    // while corners swapped on both sides cancel out.
    const bool unscaled = dx2 - dx1 == sx2 - sx1 && dy2 - dy1 == sy2 - sy1;
    if (unscaled && !hints_.quality && isTranslation(transform_)) {
        // Whole-pixel placement: with an integer offset pixman blends row by row instead of
        // sampling every pixel through a transform. It is where the nearest filter shows the
        // picture: a fraction above one half moves it to the next pixel.
        const double x = wholePixel(transform_.getTranslateX() + dx1 - sx1);
        const double y = wholePixel(transform_.getTranslateY() + dy1 - sy1);
        PixelShape::Box part{static_cast<int>(sxMin), static_cast<int>(syMin), static_cast<int>(sxMax),
                             static_cast<int>(syMax)};
        bool opaque = false;
        // A decoded picture gives only its visible part, and an opaque one is copied: the
        // same pixels as blending the whole rectangle, for less of pixman's work.
        if (PixelShape* shape = image.shape()) {
            part = shape->visible(image, part);
            if (part.empty()) {
                return;
            }
            opaque = shape->opaque();
        }
        cairo_save(cr_);
        // The offset already contains the translation, so the transform must not be applied again.
        // The clip is unaffected, as cairo keeps it in device space.
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, image.get(), x, y);
        cairo_new_path(cr_);
        // A whole see-through picture needs no shape: nothing lies outside it.
        if (opaque || part.x1 > 0 || part.y1 > 0 || part.x2 < image.width() || part.y2 < image.height()) {
            cairo_rectangle(cr_, x + part.x1, y + part.y1, part.x2 - part.x1, part.y2 - part.y1);
            if (alpha_ >= 1.0f) {
                if (opaque) {
                    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
                }
                cairo_fill(cr_);
                cairo_restore(cr_);
                checkStatus();
                return;
            }
            // A fill has no separate alpha, so for alpha below 1 the rectangle becomes a clip and
            // the paint at the end applies it. Blending stays source-over here, even for an opaque
            // picture.
            cairo_clip(cr_);
        }
    } else {
        cairo_save(cr_);
        // A source point is first moved by -sx1, then scaled, then moved by dx1. Mapping 0..10
        // onto 10..30 has scale 2 and takes 5 to 20; onto 30..10 the scale is -2 and the picture
        // is mirrored.
        cairo_translate(cr_, dx1, dy1);
        cairo_scale(cr_, static_cast<double>(dx2 - dx1) / (static_cast<double>(sx2) - sx1),
                    static_cast<double>(dy2 - dy1) / (static_cast<double>(sy2) - sy1));
        cairo_translate(cr_, -static_cast<double>(sx1), -static_cast<double>(sy1));
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, filter());
        cairo_set_source(cr_, pattern);
        // The context holds its own reference to the pattern, so this one can be dropped at once.
        cairo_pattern_destroy(pattern);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, sxMin, syMin, sxMax - sxMin, syMax - syMin);
        // Padding continues the edge pixels without end, so the paint has to be confined to the
        // source rectangle.
        cairo_clip(cr_);
    }
    if (alpha_ >= 1.0f) {
        cairo_paint(cr_);
    } else {
        cairo_paint_with_alpha(cr_, alpha_);
    }
    cairo_restore(cr_);
    checkStatus();
}

void Graphics::drawString(std::string_view text, double x, double y) {
    if (text.empty()) {
        return;
    }
    // cairo refuses malformed UTF-8 for good, so the text is re-encoded first.
    std::string utf8;
    utf8.reserve(text.size());
    kq::util::Utf16::forEachCodePoint(text, [&](const kq::util::Utf16::CodePoint& cp, std::size_t) {
        // Zero code points are left out because cairo_show_text reads a C string and would stop at
        // the first one.
        if (cp.value != 0) {
            kq::util::Utf16::appendUtf8(utf8, cp.value);
        }
    });
    render([&] {
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, utf8.c_str());
    });
}

void Graphics::fillPath(cairo_fill_rule_t rule) {
    render([&] {
        cairo_set_fill_rule(cr_, rule);
        cairo_fill(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    });
}

void Graphics::strokePath() {
    render([&] { cairo_stroke(cr_); });
}

cairo_filter_t Graphics::filter() const {
    return hints_.quality ? CAIRO_FILTER_GOOD : CAIRO_FILTER_FAST;
}

// The alpha goes into a plain colour only; a texture ignores it, which is why render draws
// textures in a group when the alpha is below 1.
void Graphics::setSource(double alpha) {
    if (paint_.isTexture()) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(paint_.texture.get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, filter());
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_set_source_rgba(cr_, channel(paint_.argb, 16), channel(paint_.argb, 8),
                          channel(paint_.argb, 0), channel(paint_.argb, 24) * alpha);
}

// Runs one drawing step with the current paint. The source is set before the lambda, which only
// has to build and consume a path, or just consume one already built on cairo().
template <class Draw>
void Graphics::render(Draw&& draw) {
    if (cr_ == nullptr) {
        return;
    }
    if (degenerate_) {
        // The pending path is dropped even though nothing is drawn, so it cannot leak into the
        // next call once a usable transform is set.
        cairo_new_path(cr_);
        return;
    }
    // A colour takes the alpha into its own; a texture is drawn aside and laid on with it.
    const bool group = paint_.isTexture() && alpha_ < 1.0f;
    if (group) {
        // The step is drawn into the group at full strength and the result laid down once with the
        // alpha. The path is not part of the state saved by the group, so one built beforehand is
        // still there.
        cairo_push_group(cr_);
    }
    setSource(group ? 1.0 : alpha_);
    draw();
    if (group) {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, alpha_);
    }
    cairo_new_path(cr_);
    checkStatus();
}

void Graphics::applyClip() {
    if (cr_ == nullptr) {
        return;
    }
    if (clip_) {
        // ClipArea replaces cairo's clip rather than adding to it, so applying it repeatedly does
        // not shrink the area.
        clip_->apply(cr_);
    } else {
        cairo_reset_clip(cr_);
    }
    checkStatus();
}

ClipArea::Outline Graphics::outlineOf(const geom::Shape& shape) const {
    ClipArea::Outline outline;
    const auto add = [&](double x, double y) {
        // Corners are transformed one by one, so under a rotation a rectangle becomes a tilted
        // four-point outline.
        const auto d = transform_.transform(x, y);
        outline.push_back({d.getX(), d.getY()});
    };
    if (const auto* polygon = dynamic_cast<const geom::Polygon*>(&shape)) {
        const int n = polygonCount(*polygon);
        for (int i = 0; i < n; ++i) {
            add(polygon->xpoints[i], polygon->ypoints[i]);
        }
        return outline;
    }
    std::unique_ptr<geom::Rectangle2D> bounds;
    const geom::Rectangle2D* rect = dynamic_cast<const geom::Rectangle2D*>(&shape);
    if (rect == nullptr) {
        // Other shapes clip to their bounds.
        bounds = shape.getBounds2D();
        rect = bounds.get();
    }
    // The outline returned here is empty, which clips everything away; it does not mean that there
    // is no clip.
    if (rect == nullptr || rect->getWidth() < 0 || rect->getHeight() < 0) {
        return outline;
    }
    for (const auto& p : ClipArea::rectangle(rect->getX(), rect->getY(), rect->getWidth(),
                                             rect->getHeight())) {
        add(p.x, p.y);
    }
    return outline;
}

void Graphics::checkStatus() {
    // A cairo context keeps its first error for good, so one log entry is enough and later calls
    // skip the check.
    if (cr_ == nullptr || statusLogged_) {
        return;
    }
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS) {
        statusLogged_ = true;
        kq::core::Log::error("Graphics",
                             std::string("drawing stopped: ") + cairo_status_to_string(status));
    }
}

}  // namespace kq::desktop::core
