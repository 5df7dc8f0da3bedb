#include "desktop/core/PixelShape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/core/Graphics.h"
#include "desktop/core/Image.h"
#include "desktop/core/PngDecoder.h"
#include "desktop/core/Surface.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"
#include "tests/desktop/support/PngBytes.h"

namespace kq::desktop::core {
namespace {

using Box = PixelShape::Box;

// A sheet of two 8 x 6 frames: the first shows a 3 x 2 block at (2, 1) of half-transparent
// red, the second nothing; premultiplied, as decoders leave pixels.
Surface sheet() {
    Surface s = Surface::create(16, 6);
    s.flush();
    for (int y = 1; y < 3; ++y) {
        for (int x = 2; x < 5; ++x) {
            s.row(y)[x] = Surface::premultiply(0x80FF2040u);
        }
    }
    s.markDirty();
    return s;
}

// A w by h picture opaque everywhere, its colour varying.
Surface opaquePicture(int w, int h) {
    Surface s = Surface::create(w, h);
    s.flush();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.row(y)[x] = 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 50 << 8 | 0x30);
        }
    }
    s.markDirty();
    return s;
}

// A 24 x 16 target already painted with a pattern, so that a draw which wrongly replaces or
// clears pixels around a picture shows.
Surface background() {
    Surface s = Surface::create(24, 16);
    s.flush();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            s.row(y)[x] = ((x + y) % 3 == 0) ? 0xFF2050A0u : Surface::premultiply(0x80C0C000u);
        }
    }
    s.markDirty();
    return s;
}

std::vector<uint32_t> pixels(const Surface& s) {
    s.flush();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.height(); ++y) {
        out.insert(out.end(), s.row(y), s.row(y) + s.width());
    }
    return out;
}

// The same pixels in a surface with no shape: how they are drawn with nothing left out.
Surface plainCopy(const Surface& s) {
    Surface copy = Surface::create(s.width(), s.height());
    s.flush();
    copy.flush();
    for (int y = 0; y < s.height(); ++y) {
        std::copy(s.row(y), s.row(y) + s.width(), copy.row(y));
    }
    copy.markDirty();
    return copy;
}

struct Draw {
    std::string what;
    double tx, ty;               // the context's translation
    int dx, dy;                  // where drawImage puts the rectangle
    int sx1, sy1, sx2, sy2;      // the source rectangle
    float alpha;
    bool clip;                   // a user clip over the left half
};

Surface drawn(const Surface& picture, const Draw& d) {
    Surface target = background();
    Graphics g(target);
    if (d.clip) {
        g.setClip(geom::Rectangle(0, 0, 12, 16));
    }
    g.setTransform(geom::AffineTransform(1, 0, 0, 1, d.tx, d.ty));
    g.setAlpha(d.alpha);
    g.drawImage(picture, d.dx, d.dy, d.dx + d.sx2 - d.sx1, d.dy + d.sy2 - d.sy1, d.sx1, d.sy1, d.sx2, d.sy2);
    return target;
}

TEST(PixelShapeTest, VisibleBoundsOfARectangle) {
    const Surface s = sheet();
    PixelShape shape(false);
    struct Case {
        const char* what;
        Box asked;
        Box want;
    };
    const Case cases[] = {
        {"the whole sheet", {0, 0, 16, 6}, {2, 1, 5, 3}},
        {"the first frame", {0, 0, 8, 6}, {2, 1, 5, 3}},
        {"the empty second frame", {8, 0, 16, 6}, {8, 0, 8, 0}},
        {"a cut through the block", {3, 2, 8, 6}, {3, 2, 5, 3}},
        {"a box past the edges is cut first", {-4, -4, 40, 40}, {2, 1, 5, 3}},
        {"a box wholly outside", {20, 0, 30, 6}, {20, 0, 16, 6}},
    };
    for (const Case& c : cases) {
        const Box got = shape.visible(s, c.asked);
        if (c.want.empty()) {
            EXPECT_TRUE(got.empty()) << c.what;
        } else {
            EXPECT_EQ(got, c.want) << c.what << ": " << got.x1 << "," << got.y1 << " " << got.x2 << "," << got.y2;
        }
    }
    // Asked again, from what was worked out, the same.
    EXPECT_EQ(shape.visible(s, {0, 0, 8, 6}), (Box{2, 1, 5, 3}));
    // An opaque picture's box is the box, cut to the picture.
    PixelShape opaque(true);
    EXPECT_EQ(opaque.visible(s, {-1, 2, 9, 9}), (Box{0, 2, 9, 6}));
}

TEST(PixelShapeTest, DecodedPicturesSayWhetherTheyAreOpaqueAndWritesForgetIt) {
    const auto png = kq::test::pngBytes;
    const auto opaque = PngDecoder::decode(png({0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF808080}, 2, 2), "opaque");
    const auto seeThrough = PngDecoder::decode(png({0xFF102030, 0xFEFFFFFF, 0xFF000000, 0xFF808080}, 2, 2), "alpha");
    ASSERT_TRUE(opaque && seeThrough);
    ASSERT_NE(opaque->getSurface().shape(), nullptr);
    ASSERT_NE(seeThrough->getSurface().shape(), nullptr);
    EXPECT_TRUE(opaque->getSurface().shape()->opaque());
    EXPECT_FALSE(seeThrough->getSurface().shape()->opaque());

    // Every way of writing into the pixels forgets what the decoder knew, for every handle.
    struct Write {
        const char* what;
        void (*write)(Image& image);
    };
    const Write writes[] = {
        {"clear", [](Image& i) { i.clear(0x00000000); }},
        {"overlay", [](Image& i) { i.overlay(0x80FF0000); }},
        {"draw into", [](Image& i) { i.draw(Image(Surface::create(1, 1)), 0, 0); }},
        {"a drawing context on it", [](Image& i) { Graphics g(i.getSurface()); }},
        {"direct writes", [](Image& i) { i.getSurface().markDirty(); }},
    };
    for (const Write& w : writes) {
        const auto image = PngDecoder::decode(png({0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF808080}, 2, 2), "w");
        ASSERT_TRUE(image);
        const auto other = image->copyImage(false);
        ASSERT_NE(other->getSurface().shape(), nullptr) << w.what;
        w.write(*image);
        EXPECT_EQ(image->getSurface().shape(), nullptr) << w.what;
        EXPECT_EQ(other->getSurface().shape(), nullptr) << w.what;
    }
}

// Drawing only the visible part, and copying an opaque picture, shows exactly the pixels the
// whole rectangle blended would: around the picture nothing is touched, inside nothing lost.
TEST(PixelShapeTest, DrawingTheVisiblePartShowsTheSamePixelsAsTheWholeRectangle) {
    Surface sprites = sheet();
    sprites.setShape(false);
    Surface solid = opaquePicture(7, 5);
    solid.setShape(true);
    const Draw draws[] = {
        {"a sheet frame", 0, 0, 3, 4, 0, 0, 8, 6, 1.0f, false},
        {"a sheet frame, fractional translation", 2.4, 1.6, 3, 4, 0, 0, 8, 6, 1.0f, false},
        {"the empty frame", 0, 0, 3, 4, 8, 0, 16, 6, 1.0f, false},
        {"the sheet whole, half alpha", 0, 0, 5, 2, 0, 0, 16, 6, 0.5f, false},
        {"a sheet frame under a clip", 0, 0, 9, 4, 0, 0, 8, 6, 1.0f, true},
        {"an opaque picture", 0, 0, 4, 3, 0, 0, 7, 5, 1.0f, false},
        {"part of an opaque picture", 1.5, 0, 4, 3, 2, 1, 6, 4, 1.0f, false},
        {"an opaque picture, half alpha", 0, 0, 4, 3, 0, 0, 7, 5, 0.5f, false},
        {"an opaque picture across a clip", 0, 0, 9, 6, 0, 0, 7, 5, 1.0f, true},
        {"an opaque picture partly off the target", 0, 0, 20, 13, 0, 0, 7, 5, 1.0f, false},
    };
    for (const Draw& d : draws) {
        const Surface& picture = d.what.find("opaque") != std::string::npos ? solid : sprites;
        EXPECT_EQ(pixels(drawn(picture, d)), pixels(drawn(plainCopy(picture), d))) << d.what;
    }
}

// A decoded picture drawn into after it was shown once must show its new pixels, also where
// it was transparent before (its margins were left out while it was as decoded).
TEST(PixelShapeTest, APictureWrittenAfterItWasDrawnShowsWhatWasWritten) {
    auto image = std::make_shared<Image>(sheet());
    image->getSurface().setShape(false);
    const Draw frame{"frame", 0, 0, 0, 0, 0, 0, 8, 6, 1.0f, false};
    const Surface before = drawn(image->getSurface(), frame);
    image->draw(Image(opaquePicture(2, 2)), 6, 4);  // in the frame's empty corner
    const Surface after = drawn(image->getSurface(), frame);
    EXPECT_NE(pixels(before), pixels(after));
    EXPECT_EQ(pixels(after), pixels(drawn(plainCopy(image->getSurface()), frame)));
}

}  // namespace
}  // namespace kq::desktop::core
