/*
 * Builds small images from known ARGB values, puts them through one operation at a time and reads
 * pixels back to see what arrived. The first two tests call the conversions of Surface directly;
 * the later ones go through Image, with ForcedImage, RenderImage and FakeImage where another kind
 * of image takes part. Opaque colours are compared exactly, while near allows for the rounding
 * that a partial alpha can cost. Where error lines are counted, the LogCapture has to exist before
 * the call that logs.
 */
#include "desktop/core/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/PixelNear.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "desktop/core/ForcedImage.h"
#include "desktop/core/RenderImage.h"
#include "desktop/core/Surface.h"
#include "tests/desktop/core/TestColours.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"

namespace kq::desktop::core {
namespace {

using namespace test_colours;

using kq::test::near;

TEST(SurfaceTest, PremultipliedValuesSurviveTheRoundTripExactly) {
    // Every premultiplied value cairo can hold reads out and back in unchanged, so images
    // that are only read and written never drift.
    for (uint32_t a = 0; a < 256; ++a) {
        // A premultiplied channel never exceeds its alpha, so c stops at a; a = 0x80 and c = 0x40
        // give 0x80404040.
        for (uint32_t c = 0; c <= a; ++c) {
            const uint32_t p = (a << 24) | (c << 16) | (c << 8) | c;
            ASSERT_EQ(Surface::premultiply(Surface::unpremultiply(p)), p) << a << " " << c;
        }
    }
}

TEST(SurfaceTest, PlainColoursComeBackWithinTheirPrecision) {
    for (uint32_t a = 1; a < 256; ++a) {
        for (uint32_t c = 0; c < 256; ++c) {
            // Red rises, green falls and blue runs at half speed, so a conversion that swaps or
            // mixes channels shows up.
            const uint32_t argb = (a << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
            const uint32_t back = Surface::unpremultiply(Surface::premultiply(argb));
            // Half a premultiplied step, scaled back up by 255 / a.
            const int tolerance = static_cast<int>(255 / (2 * a)) + 1;
            // At a = 1 the tolerance is 127 + 1 = 128, at a = 255 it is 0 + 1 = 1: the fainter the
            // pixel, the less of its colour survives.
            ASSERT_TRUE(near(argb, back, tolerance)) << a;
        }
    }
    // With alpha 0 the colour is lost altogether, which is why the loop above starts at 1.
    EXPECT_EQ(Surface::premultiply(0x00FF00FF), 0u);
}

TEST(ImageTest, PixelsComeBackUnpremultiplied) {
    const std::vector<uint32_t> pixels = {0x80FF0000, 0xFF123456, 0x00000000, 0x7F00FF00,
                                          0x40808080, 0xC0102030};
    auto image = Image::CreateImage(pixels, 3, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    const auto back = image->getRGB(0, 0, 3, 2);
    ASSERT_EQ(back.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_TRUE(near(pixels[i], back[i])) << i;
    }
    EXPECT_EQ(image->getRGB(1, 0), 0xFF123456u);
    EXPECT_EQ(image->getRGB(0, 0), 0x80FF0000u);
}

TEST(ImageTest, RegionsGoIntoArraysByOffsetAndScan) {
    const std::vector<uint32_t> pixels = {RED, GREEN, BLUE, 0xFF000001, 0xFF000002, 0xFF000003};
    auto image = Image::CreateImage(pixels, 3, 2);
    std::vector<uint32_t> out(10, 7);
    // Offset 1, scan 4, then the region at (1, 0) of 2 by 2. Row r, column c goes to index 1 + 4r
    // + c, so the values land at 1, 2, 5 and 6 and the sevens elsewhere must stay.
    image->getRGB(out, 1, 4, 1, 0, 2, 2);
    EXPECT_EQ(out, (std::vector<uint32_t>{7, GREEN, BLUE, 7, 7, 0xFF000002, 0xFF000003, 7, 7, 7}));

    auto part = image->createImage(1, 1, 2, 1);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getRGB(0, 0, 2, 1), (std::vector<uint32_t>{0xFF000002, 0xFF000003}));
    image->clear(0);
    EXPECT_EQ(part->getRGB(0, 0), 0xFF000002u);  // an independent copy
}

TEST(ImageTest, ReadsOutsideTheImageAreLoggedAndReadZero) {
    test::LogCapture log;
    auto image = Image::CreateImage(std::vector<uint32_t>{RED, RED, RED, RED}, 2, 2);
    EXPECT_EQ(image->getRGB(2, 0), 0u);
    EXPECT_EQ(image->getRGB(-1, 0), 0u);
    // Only (1, 1) lies inside; the other three places read zero instead of shortening the result.
    EXPECT_EQ(image->getRGB(1, 1, 2, 2), (std::vector<uint32_t>{RED, 0, 0, 0}));
    std::vector<uint32_t> small(2);
    image->getRGB(small, 0, 2, 0, 0, 2, 2);  // four values into two places
    EXPECT_EQ(small, (std::vector<uint32_t>{RED, RED}));
    // Four calls leave four lines in total, so a region with several pixels outside is not
    // reported pixel by pixel.
    EXPECT_EQ(log.lines('E').size(), 4u);

    // One value cannot fill 2 by 2, and a width cannot be negative: both give null and add one
    // line each to the four above.
    EXPECT_EQ(Image::CreateImage(std::vector<uint32_t>{RED}, 2, 2), nullptr);
    EXPECT_EQ(Image::CreateImage(-1, 2), nullptr);
    EXPECT_EQ(log.lines('E').size(), 6u);
}

TEST(ImageTest, ShallowCopiesShareThePixelsAndDeepCopiesDoNot) {
    auto image = Image::CreateImage(2, 2);
    auto shallow = image->copy(false);
    auto deep = image->copy(true);
    // Both copies are taken before this clear, so the red reaches only the one that shares the
    // pixels.
    image->clear(RED);
    EXPECT_EQ(shallow->getRGB(1, 1), RED);
    EXPECT_EQ(deep->getRGB(1, 1), 0u);
    EXPECT_EQ(shallow->getSrc(), image->getSrc());
    EXPECT_NE(deep->getSrc(), image->getSrc());

    // Scaling and disposing change only the object itself.
    image->scale(4, 4, false);
    EXPECT_EQ(shallow->getWidth(), 2);
    // Disposing empties this object, while the shallow copy keeps the shared pixels alive and
    // readable.
    image->dispose();
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(image->getSrc(), nullptr);
    EXPECT_EQ(shallow->getRGB(0, 0), RED);
}

TEST(ImageTest, ClearReplacesAndDrawBlends) {
    auto image = Image::CreateImage(2, 1);
    image->clear(RED);
    image->clear(0x8000FF00);  // a replace, not a blend
    EXPECT_TRUE(near(0x8000FF00, image->getRGB(0, 0)));

    image->clear(BLUE);
    auto top = Image::CreateImage(std::vector<uint32_t>{0x80FF0000}, 1, 1);
    image->draw(*top, 1, 0);
    EXPECT_EQ(image->getRGB(0, 0), BLUE);
    // Red at 0x80 over opaque blue leaves 255 - 128 = 127 of the blue, hence 0x80 red and 0x7F
    // blue.
    EXPECT_TRUE(near(0xFF80007F, image->getRGB(1, 0)));

    // Drawn into itself, an image reads from a copy.
    auto self = Image::CreateImage(std::vector<uint32_t>{RED, 0}, 2, 1);
    // Pixel 0 lands on pixel 1, and pixel 1 falls off the right edge.
    self->draw(*self, 1, 0);
    EXPECT_EQ(self->getRGB(1, 0), RED);
}

TEST(ImageTest, MaskMultipliesAlphaTiledFromTheOrigin) {
    auto image = Image::CreateImage(3, 2);
    image->clear(RED);
    // 2 by 1: opaque, half.
    auto mask = Image::CreateImage(std::vector<uint32_t>{0xFF000000, 0x80000000}, 2, 1);
    // The mask is smaller than the image: column 2 takes mask column 0 again, and row 1 takes mask
    // row 0.
    image->mask(*mask);
    EXPECT_EQ(image->getRGB(0, 0), RED);
    EXPECT_TRUE(near(0x80FF0000, image->getRGB(1, 0)));
    EXPECT_EQ(image->getRGB(2, 0), RED);
    EXPECT_TRUE(near(0x80FF0000, image->getRGB(1, 1)));

    test::LogCapture log;
    auto empty = Image::CreateImage(0, 0);
    // A mask without pixels cannot be tiled, so the call logs one error and leaves the image as it
    // was.
    image->mask(*empty);
    EXPECT_EQ(image->getRGB(0, 0), RED);
    EXPECT_EQ(log.lines('E').size(), 1u);
}

TEST(ImageTest, OverlayTintsOnlyVisiblePixels) {
    // 3 by 3 white with transparent corners.
    std::vector<uint32_t> pixels(9, 0xFFFFFFFF);
    pixels[0] = pixels[2] = pixels[6] = pixels[8] = 0;
    auto image = Image::CreateImage(pixels, 3, 3);
    image->overlay(0x80FF0000);
    EXPECT_EQ(image->getRGB(0, 0), 0u);
    EXPECT_EQ(image->getRGB(2, 2), 0u);
    // Half of the white gives way to red: red stays 255, green and blue drop to 127, and the alpha
    // stays full.
    EXPECT_TRUE(near(0xFFFF7F7F, image->getRGB(1, 1)));

    // An opaque tint replaces the colour of visible pixels completely, yet the corners remain
    // transparent.
    image->overlay(0xFF0000FF);
    EXPECT_EQ(image->getRGB(1, 0), BLUE);
    EXPECT_EQ(image->getRGB(0, 2), 0u);
}

TEST(ImageTest, ScaleTruncatesTheFactorSize) {
    auto image = Image::CreateImage(std::vector<uint32_t>{RED, GREEN, BLUE, 0xFFFFFFFF}, 2, 2);
    image->scale(2.0f, false);
    EXPECT_EQ(image->getWidth(), 4);
    // Without smoothing each source pixel becomes a 2 by 2 block, so (1, 1) is still red and green
    // begins at x = 2.
    EXPECT_EQ(image->getRGB(1, 1), RED);
    EXPECT_EQ(image->getRGB(2, 1), GREEN);
    EXPECT_EQ(image->getRGB(3, 3), 0xFFFFFFFFu);
    image->scale(0.9f, true);  // 3.6 -> 3
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 3);

    test::LogCapture log;
    image->scale(0.1f, false);  // 0.3 -> 0
    // A size that truncates to zero is refused, and the image keeps its 3 by 3 pixels.
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(log.lines('E').size(), 1u);
}

TEST(ImageTest, ForeignImagesBecomeSurfaces) {
    auto fake = test::FakeImage::create(2, 1);
    fake->setRGB(1, 0, GREEN);
    auto image = Image::CreateImage(2, 1);
    image->draw(*fake, 0, 0);
    EXPECT_EQ(image->getRGB(1, 0), GREEN);

    auto render = RenderImage::CreateImage(2, 1);
    render->clear(RED);
    // For a RenderImage the surface found equals that of its inner image.
    EXPECT_EQ(Image::SurfaceOf(*render), render->image()->getSurface());
    image->draw(*render, 0, 0);
    EXPECT_EQ(image->getRGB(1, 0), RED);
}

TEST(ForcedImageTest, ComesFromTheWindowsSourceOnly) {
    EXPECT_EQ(ForcedImage::CreateImage(4, 4), nullptr);
    int asked = 0;
    ForcedImage::setSource([&](int w, int h) {
        ++asked;
        return Surface::create(w, h);
    });
    auto forced = ForcedImage::CreateImage(4, 3);
    // The source is static and its lambda refers to the local counter, so it is removed before the
    // test ends. The image already made must go on working without it.
    ForcedImage::setSource({});
    ASSERT_TRUE(forced);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(forced->getWidth(), 4);
    EXPECT_EQ(forced->getHeight(), 3);
    forced->clear(RED);
    EXPECT_EQ(forced->getRGB(3, 2), RED);
    EXPECT_EQ(ForcedImage::CreateImage(4, 4), nullptr);
}

TEST(ImageTest, NonArgbSurfacesBecomeArgbWhenMadeMutable) {
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 1);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // RGB24 pixels carry no alpha, yet they have to read as opaque. The test does not destroy rgb
    // itself, since Surface is handed the reference.
    Image image{Surface(rgb)};
    EXPECT_EQ(image.getRGB(1, 0), BLUE);
    EXPECT_TRUE(image.getSurface().isArgbImage());
}

}  // namespace
}  // namespace kq::desktop::core
