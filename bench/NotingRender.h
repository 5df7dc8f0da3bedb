#pragma once

// The benchmarks' floor: the program's drawing context noting every picture and filled
// rectangle it draws, and bare cairo drawing the same at the same places and alphas with
// nothing else, so a frame's cost can be set beside the pixel work it cannot avoid.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "desktop/core/Image.h"
#include "desktop/core/Render.h"
#include "desktop/core/Surface.h"

namespace kq::engine {
class ScreenManager;
}

namespace kq::bench {

// One picture as the frame drew it: the image, where (the transform and the rectangles) and
// with which alpha; or a filled rectangle (dx1, dy1, dx2 - dx1, dy2 - dy1) of a colour or a
// repeated texture, as the HUD's bars and the balloons' backs are.
struct Picture {
    desktop::core::Surface image;
    double matrix[6];
    int dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2;
    float alpha;
    bool fill = false;
    uint32_t argb = 0;
};

// The program's drawing context, noting every picture it draws.
class NotingRender : public desktop::core::Render {
public:
    using Render::Render;
    using Render::drawImage;
    void drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override;
    void fillRect(int x, int y, int w, int h) override;
    std::vector<Picture> pictures;
};

// Bare cairo: the pictures at the same places and alphas, nothing else. A picture that only
// moves goes at the whole pixel the fast filter shows it at; any other through its matrix.
// With `visibleParts`, such a moved decoded picture is drawn as the program draws it: only
// the bounds of its visible pixels, and an opaque one copied rather than blended; so the
// ratio to that floor is what the program's own code costs, pixel work set aside.
void drawFloor(cairo_t* cr, const std::vector<Picture>& pictures, bool visibleParts = false);

// One frame as both benchmarks time it, in ms: the manager's update to `now` and the redraw
// of `buffer` through `render` (under the manager's lock, as the frame loop holds it), then
// the floors of the pictures that frame drew (whole, then their visible parts), onto `floor`.
struct FrameTimes {
    double frame = 0.0;
    double floor = 0.0;
    double visibleFloor = 0.0;
};
FrameTimes timeFrame(engine::ScreenManager& manager, NotingRender& render, const desktop::core::Surface& buffer,
                     cairo_t* floor, int64_t now);

}  // namespace kq::bench
