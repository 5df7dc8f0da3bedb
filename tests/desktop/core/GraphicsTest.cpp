#include "desktop/core/Graphics.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/core/Surface.h"
#include "engine/geom/AffineTransform.h"

namespace kq::desktop::core {
namespace {

// A w by h picture whose every pixel differs from its neighbours; `seed` varies it. Alpha
// runs over the picture so that blending is exercised as well.
Surface picture(int w, int h, uint32_t seed) {
    Surface s = Surface::create(w, h);
    s.flush();
    for (int y = 0; y < h; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = 128 + static_cast<uint32_t>((x + y) * 127 / (w + h));
            const uint32_t rgb = (seed * 2654435761u + static_cast<uint32_t>(x * 97 + y * 31) * 40503u) & 0xFFFFFFu;
            row[x] = Surface::premultiply((a << 24) | rgb);
        }
    }
    s.markDirty();
    return s;
}

uint32_t at(const Surface& s, int x, int y) {
    s.flush();
    return s.row(y)[x];
}

struct Placed {
    double tx, ty;  // the context's translation
    int x, y;       // where drawImage puts the picture
    float alpha;
};

// The frame through the drawing context: each picture under its translation.
Surface drawnByGraphics(const std::vector<Surface>& pictures, const std::vector<Placed>& places,
                        Graphics::Hints hints) {
    Surface target = Surface::create(96, 64);
    Graphics g(target);
    g.setHints(hints);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Placed& p = places[i];
        const Surface& s = pictures[i];
        g.setTransform(geom::AffineTransform(1, 0, 0, 1, p.tx, p.ty));
        g.setAlpha(p.alpha);
        g.drawImage(s, p.x, p.y, p.x + s.width(), p.y + s.height(), 0, 0, s.width(), s.height());
    }
    return target;
}

// The same frame sampled through the fractional transform, as drawn before whole-pixel
// placement: nearest filter, padded edges, clipped to the picture.
Surface drawnThroughTheTransform(const std::vector<Surface>& pictures, const std::vector<Placed>& places) {
    Surface target = Surface::create(96, 64);
    cairo_t* cr = cairo_create(target.get());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Placed& p = places[i];
        const Surface& s = pictures[i];
        cairo_save(cr);
        cairo_translate(cr, p.tx + p.x, p.ty + p.y);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s.get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_FAST);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_rectangle(cr, 0, 0, s.width(), s.height());
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return target;
}

// Every pixel of `a` is found in `b` at most one pixel away (each channel within one step).
testing::AssertionResult withinOnePixel(const Surface& a, const Surface& b) {
    int misses = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t want = at(a, x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height()) {
                        continue;
                    }
                    const uint32_t got = at(b, bx, by);
                    found = true;
                    for (int shift = 0; shift < 32; shift += 8) {
                        if (std::abs(static_cast<int>((want >> shift) & 0xff) - static_cast<int>((got >> shift) & 0xff)) > 1) {
                            found = false;
                        }
                    }
                }
            }
            if (!found && misses++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    if (misses == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << misses << " pixels not found nearby, the first at " << first;
}

int painted(const Surface& s) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            n += at(s, x, y) != 0 ? 1 : 0;
        }
    }
    return n;
}

TEST(GraphicsPlacementTest, AnImageThatOnlyMovesLandsOnTheNearestWholePixel) {
    // (translation, where the picture's first pixel lands): a fraction above one half moves
    // it to the next pixel, one half or less leaves it.
    struct Case {
        double tx, ty;
        int wantX, wantY;
    };
    const Case cases[] = {
        {0.0, 0.0, 5, 7},   {0.4, 0.2, 5, 7},    {0.6, 0.9, 6, 8},   {0.5, 0.5, 5, 7},
        {-0.4, -0.6, 5, 6}, {-1.5, 2.51, 3, 10}, {10.49, -3.2, 15, 4},
    };
    const Surface pic = picture(6, 4, 3);
    for (const Case& c : cases) {
        const Surface out = drawnByGraphics({pic}, {{c.tx, c.ty, 5, 7, 1.0f}}, Graphics::Hints{});
        const std::string where = std::to_string(c.tx) + ", " + std::to_string(c.ty);
        EXPECT_EQ(painted(out), 6 * 4) << where;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(at(out, c.wantX + x, c.wantY + y), at(pic, x, y)) << where << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(GraphicsPlacementTest, AFrameDrawnAtWholePixelsShowsTheSamePixelsAsSampledThroughTheTransform) {
    // Twelve pictures apart from each other, at fractional places, with several alphas.
    std::vector<Surface> pictures;
    std::vector<Placed> places;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(picture(11 + i % 3, 9 + i % 4, static_cast<uint32_t>(i)));
        places.push_back({0.13 * i + 0.05, 0.71 * (i % 5), 2 + (i % 4) * 23, 2 + (i / 4) * 20,
                          i % 3 == 0 ? 1.0f : 0.35f + 0.2f * static_cast<float>(i % 3)});
    }
    const Surface whole = drawnByGraphics(pictures, places, Graphics::Hints{});
    const Surface sampled = drawnThroughTheTransform(pictures, places);
    EXPECT_EQ(painted(whole), painted(sampled));
    EXPECT_TRUE(withinOnePixel(whole, sampled));
    EXPECT_TRUE(withinOnePixel(sampled, whole));
}

TEST(GraphicsPlacementTest, ScaledRotatedAndSmoothDrawsStillSampleThroughTheTransform) {
    // A black and a white pixel side by side: sampled smoothly half a pixel off, a grey lies
    // between them; placed at whole pixels, only black and white.
    Surface pair = Surface::create(2, 1);
    pair.flush();
    pair.row(0)[0] = 0xFF000000u;
    pair.row(0)[1] = 0xFFFFFFFFu;
    pair.markDirty();
    const auto greys = [](const Surface& s) {
        int n = 0;
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                const uint32_t v = at(s, x, y) & 0xFFu;
                n += v > 8 && v < 247 ? 1 : 0;
            }
        }
        return n;
    };
    Graphics::Hints smooth;
    smooth.quality = true;
    EXPECT_GT(greys(drawnByGraphics({pair}, {{10.5, 10.5, 0, 0, 1.0f}}, smooth)), 0);
    EXPECT_EQ(greys(drawnByGraphics({pair}, {{10.5, 10.5, 0, 0, 1.0f}}, Graphics::Hints{})), 0);

    // Scaled by drawImage's own rectangles and by the transform, and rotated: the picture
    // covers what the transform maps it to.
    Surface target = Surface::create(64, 64);
    Graphics g(target);
    g.setTransform(geom::AffineTransform(1, 0, 0, 1, 0.5, 0.5));
    g.drawImage(pair, 2, 2, 10, 6, 0, 0, 2, 1);  // 4 times wider, 4 times higher
    EXPECT_EQ(painted(target), 8 * 4);
    geom::AffineTransform turned;
    turned.translate(40, 20);
    turned.rotate(std::atan(1.0) * 2);  // a quarter turn
    g.setTransform(turned);
    g.drawImage(pair, 0, 0, 2, 1, 0, 0, 2, 1);
    // The quarter turn stands the pair upright left of x = 40: black above white.
    EXPECT_EQ(at(target, 39, 20), 0xFF000000u);
    EXPECT_EQ(at(target, 39, 21), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kq::desktop::core
