/*
 * Notes every image and filled rectangle a frame draws while still drawing it, then replays the
 * notes with bare cairo, so the frame's time can be set beside the cost of its pictures alone. One
 * call of timeFrame empties the list, draws the frame through the noting render, and replays the
 * list twice onto the floor's target: whole pictures first, then only their visible parts. The
 * notes are taken inside the timed frame, so their small cost counts as the frame's. The list
 * stays filled until the next call, which lets the caller count or print the pictures afterwards.
 */
#include "bench/NotingRender.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "desktop/core/Graphics.h"
#include "desktop/core/PixelShape.h"
#include "engine/engine/ScreenManager.h"

namespace kq::bench {

// Alpha and transform are noted at the moment of the call, since later drawing may change both
// before the floor is drawn.
void NotingRender::drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1,
                             int sx2, int sy2) {
    Picture p{kq::desktop::core::Image::SurfaceOf(image), {}, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2,
              getAlpha()};
    getTransform().getMatrix(p.matrix);
    pictures.push_back(std::move(p));
    Render::drawImage(image, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
}

void NotingRender::fillRect(int x, int y, int w, int h) {
    // Empty or negative sizes leave no note, but the base class still gets the call.
    if (w > 0 && h > 0 && getGraphics()) {
        const auto& paint = getGraphics()->getPaint();
        Picture p{paint.texture, {}, x, y, x + w, y + h, 0, 0, 0, 0, getAlpha(), true, paint.argb};
        getTransform().getMatrix(p.matrix);
        pictures.push_back(std::move(p));
    }
    Render::fillRect(x, y, w, h);
}

void drawFloor(cairo_t* cr, const std::vector<Picture>& pictures, bool visibleParts) {
    // SOURCE makes the transparent paint replace the old pixels; under OVER it would change
    // nothing and the previous pass would show through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Picture& p : pictures) {
        if (p.fill) {
            cairo_save(cr);
            const cairo_matrix_t m{p.matrix[0], p.matrix[1], p.matrix[2], p.matrix[3], p.matrix[4], p.matrix[5]};
            cairo_set_matrix(cr, &m);
            cairo_rectangle(cr, p.dx1, p.dy1, p.dx2 - p.dx1, p.dy2 - p.dy1);
            if (p.image.get()) {
                // Set after the matrix, so the texture's tiles start at the origin of the
                // transformed space and not at the rectangle's corner.
                cairo_set_source_surface(cr, p.image.get(), 0, 0);
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, p.alpha);
            } else {
                // Cairo takes the colour unmultiplied: argb 0x80FF0000 at alpha 0.5 gives red 1.0
                // and opacity 128/255 * 0.5, about 0.25.
                cairo_set_source_rgba(cr, ((p.argb >> 16) & 0xFF) / 255.0, ((p.argb >> 8) & 0xFF) / 255.0,
                                      (p.argb & 0xFF) / 255.0, ((p.argb >> 24) & 0xFF) / 255.0 * p.alpha);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            continue;
        }
        if (!p.image.get()) {
            continue;
        }
        const int w = p.image.width();
        const int h = p.image.height();
        const bool whole = p.sx1 == 0 && p.sy1 == 0 && p.sx2 == w && p.sy2 == h;
        // True for a plain shift at the picture's own size; scaled, turned or mirrored pictures
        // take the matrix path below.
        const bool moves = p.matrix[0] == 1.0 && p.matrix[1] == 0.0 && p.matrix[2] == 0.0 && p.matrix[3] == 1.0 &&
                           p.dx2 - p.dx1 == p.sx2 - p.sx1 && p.dy2 - p.dy1 == p.sy2 - p.sy1;
        auto* shape = visibleParts ? p.image.shape() : nullptr;
        if (moves && shape != nullptr) {
            // Rounds to a whole pixel, halves down, then steps back to where the image's own
            // corner would lie. With an offset of 10.5 and sx1 of 16, x is 10 - 16 = -6, and a
            // visible part starting at column 20 lands at 14.
            const double x = std::ceil(p.matrix[4] + p.dx1 - 0.5) - p.sx1;
            const double y = std::ceil(p.matrix[5] + p.dy1 - 0.5) - p.sy1;
            const auto part = shape->visible(p.image, {p.sx1, p.sy1, p.sx2, p.sy2});
            if (part.empty()) {
                continue;
            }
            cairo_save(cr);
            cairo_set_source_surface(cr, p.image.get(), x, y);
            cairo_rectangle(cr, x + part.x1, y + part.y1, part.x2 - part.x1, part.y2 - part.y1);
            if (p.alpha >= 1.0f) {
                // An opaque picture at full alpha hides what lies below, so it is copied without
                // blending; the restore brings OVER back.
                if (shape->opaque()) {
                    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                }
                cairo_fill(cr);
            } else {
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, p.alpha);
            }
            cairo_restore(cr);
            continue;
        }
        cairo_save(cr);
        if (moves) {
            const double x = std::ceil(p.matrix[4] + p.dx1 - 0.5);
            const double y = std::ceil(p.matrix[5] + p.dy1 - 0.5);
            cairo_set_source_surface(cr, p.image.get(), x - p.sx1, y - p.sy1);
            if (!whole) {
                cairo_rectangle(cr, x, y, p.sx2 - p.sx1, p.sy2 - p.sy1);
                cairo_clip(cr);
            }
        } else {
            const cairo_matrix_t m{p.matrix[0], p.matrix[1], p.matrix[2], p.matrix[3], p.matrix[4], p.matrix[5]};
            cairo_set_matrix(cr, &m);
            cairo_translate(cr, p.dx1, p.dy1);
            // From here units are source pixels: a 48 pixel part drawn 96 wide scales by 2, and
            // the offsets and clip below use the image's own coordinates.
            cairo_scale(cr, double(p.dx2 - p.dx1) / (p.sx2 - p.sx1), double(p.dy2 - p.dy1) / (p.sy2 - p.sy1));
            cairo_set_source_surface(cr, p.image.get(), -p.sx1, -p.sy1);
            // The filter belongs to the pattern, so it has to follow the call that sets the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
            if (!whole) {
                // The paint below covers the whole clip, so without this the rest of the image
                // would show around the wanted part.
                cairo_rectangle(cr, 0, 0, p.sx2 - p.sx1, p.sy2 - p.sy1);
                cairo_clip(cr);
            }
        }
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
}

FrameTimes timeFrame(engine::ScreenManager& manager, NotingRender& render, const desktop::core::Surface& buffer,
                     cairo_t* floor, int64_t now) {
    using Clock = std::chrono::steady_clock;
    // Done before the clock starts; the vector keeps its capacity, so the caller's reserve lasts
    // over the frames.
    render.pictures.clear();
    const auto t0 = Clock::now();
    {
        // Held for update and drawing only, and released before the floors are drawn.
        std::lock_guard lock(manager.lock());
        manager.updateTo(now);
        render.reset();
        render.clearRect(0, 0, buffer.width(), buffer.height());
        manager.show(render);
        manager.validate();
    }
    // Flushed before the clock is read, as drawFloor does at its end, so pending drawing counts in
    // the span that caused it.
    buffer.flush();
    const auto t1 = Clock::now();
    drawFloor(floor, render.pictures);
    const auto t2 = Clock::now();
    drawFloor(floor, render.pictures, true);
    const auto t3 = Clock::now();
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    return {ms(t0, t1), ms(t1, t2), ms(t2, t3)};
}

}  // namespace kq::bench
