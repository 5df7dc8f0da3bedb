/*
 * Checks how an image object gets its picture, its size and its hit test. Objects come from
 * xml::VOFactory with a PictureScope that hands out one shared image per file, or, for the hit
 * tests, straight from a fake picture. Overlay and scale must work on a copy, so the tests compare
 * the object's image with the shared one by identity and by pixels. Hit tests take points in the
 * parent's coordinates and compare the alpha of the pixel found there with a limit.
 */
#include "engine/vo/VImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using test::FakeImage;
using test::record;
using Lines = std::vector<std::string>;

// Gives null when the factory makes nothing or another type, so callers check the result before
// using it.
std::shared_ptr<VImage> makeImage(const xml::Attributes& a, const test::PictureScope& files) {
    return std::dynamic_pointer_cast<VImage>(xml::VOFactory::Create("image", a, files.scope()));
}

TEST(VImageTest, DrawsItsPictureInsideTheBracket) {
    test::PictureScope files;
    files.add("logo.png", 8, 4);
    const auto image = makeImage(record({{"src", "logo.png"}}), files);
    ASSERT_NE(image, nullptr);
    // The position goes into the translate call, and the picture itself is drawn at 0 0. The
    // surrounding save and restore give the caller its transform back.
    image->x = 5;
    image->y = 6;
    test::RecordingRender render;
    image->show(render);
    EXPECT_EQ(render.lines(), (Lines{"save TRANSFORM", "translate 5 6", "transform identity",
                                     "drawImage logo.png 0 0", "restore TRANSFORM"}));
    EXPECT_EQ(image->getWidth(), 8);
    EXPECT_EQ(image->getHeight(), 4);
}

TEST(VImageTest, MissingFileDrawsNothing) {
    test::PictureScope files;
    test::LogCapture log;
    const auto image = makeImage(record({{"src", "none.png"}, {"aw", "7"}}), files);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getImage(), nullptr);
    // With no picture to take a size from, the width from aw stays. A picture that loads replaces
    // it, as in the scale test, where aw is 3 and the width 101.
    EXPECT_EQ(image->getWidth(), 7);
    test::RecordingRender render;
    image->draw(render, 0, 0);
    EXPECT_TRUE(render.lines("drawImage").empty());
    EXPECT_EQ(log.lines('W').size(), 1u);
}

// The scope shares one image per file: an overlay tints a private copy only.
TEST(VImageTest, OverlayLeavesTheSharedImageUntouched) {
    test::PictureScope files;
    const auto shared = files.add("logo.png", 2, 1);
    shared->setRGB(0, 0, 0xFFFFFFFFu);
    shared->setRGB(1, 0, 0xFF000000u);
    // A copy by value, taken before any object is made, so that a change to the shared pixels
    // would show.
    const std::vector<uint32_t> before = shared->pixels();

    const auto tinted = makeImage(record({{"src", "logo.png"}, {"overlay", "0xffff0000"}}), files);
    const auto plain = makeImage(record({{"src", "logo.png"}}), files);
    ASSERT_NE(tinted, nullptr);
    ASSERT_NE(plain, nullptr);

    EXPECT_EQ(shared->pixels(), before);
    EXPECT_EQ(plain->getImage(), shared);
    ASSERT_NE(tinted->getImage(), shared);
    // The second pixel was opaque black in the shared picture; in the private copy it has taken
    // the overlay colour.
    EXPECT_EQ(tinted->getImage()->getRGB(1, 0), 0xFFFF0000u);
    // Two objects were made from the file, but it was loaded once.
    EXPECT_EQ(files.files().imageLoads("logo.png"), 1);
}

TEST(VImageTest, ScaleResamplesACopyAndSizesTheObject) {
    test::PictureScope files;
    const auto shared = files.add("big.png", 101, 51);

    const auto half = makeImage(record({{"src", "big.png"}, {"scale", "0.5"}}), files);
    ASSERT_NE(half, nullptr);
    // Sizes are truncated: 101 * 0.5 = 50.5 gives 50, and 51 * 0.5 = 25.5 gives 25, where rounding
    // would give 26.
    EXPECT_EQ(half->getImage()->getWidth(), 50);
    EXPECT_EQ(half->getImage()->getHeight(), 25);
    EXPECT_EQ(half->getWidth(), 50);
    EXPECT_EQ(half->getHeight(), 25);
    EXPECT_EQ(shared->getWidth(), 101);

    // A scale of 1 needs no copy, so the object keeps the shared picture itself.
    const auto same = makeImage(record({{"src", "big.png"}, {"scale", "1"}, {"aw", "3"}}), files);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->getImage(), shared);
    EXPECT_EQ(same->getWidth(), 101);

    const auto twice = makeImage(record({{"src", "big.png"}, {"scale", "2"}}), files);
    EXPECT_EQ(twice->getWidth(), 202);
    EXPECT_EQ(twice->getHeight(), 102);
}

// A 4 x 2 picture at (10, 20) whose right half is opaque.
class VImageHitTest : public testing::Test {
protected:
    // Column 2 gets alpha 0xFF and column 3 alpha 0x80, so a limit can fall between them; columns
    // 0 and 1 stay as created. With the object at (10, 20), the point (13, 20) means pixel (3, 0).
    void SetUp() override {
        picture = FakeImage::create(4, 2, "half");
        for (int y = 0; y < 2; ++y) {
            picture->setRGB(2, y, 0xFF000000u);
            picture->setRGB(3, y, 0x80000000u);
        }
        image = std::make_shared<VImage>(picture, 10, 20, 0);
    }

    std::shared_ptr<FakeImage> picture;
    std::shared_ptr<VImage> image;
};

TEST_F(VImageHitTest, PointTestsThePixelUnderIt) {
    struct Case {
        int x, y, limit;
        bool hit;
    } cases[] = {
        {11, 20, 0, false},    // transparent
        {12, 21, 0, true},     // opaque
        {13, 20, 0x80, false}, // alpha 0x80 is not above 0x80
        {13, 20, 0x7F, true},
        {14, 20, -1, false},   // right of the picture
        {9, 20, -1, false},    // left of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The alpha must be greater than the limit. The two cases with -1 therefore miss because
        // of their position, not because of a transparent pixel.
        EXPECT_EQ(image->hitAlpha(c.x, c.y, c.limit), c.hit);
    }
}

// The arguments are x, y, width, height and limit. A width of 12 from x = 0 ends at x = 11, the
// picture's column 1; a width of 13 takes in x = 12, which is the opaque column 2.
TEST_F(VImageHitTest, RectangleTestsOnlyTheCommonPart) {
    // Starts left of the picture and covers its two transparent columns only.
    EXPECT_FALSE(image->hitAlpha(0, 0, 12, 30, 0));
    // Reaching into column 2.
    EXPECT_TRUE(image->hitAlpha(0, 0, 13, 30, 0));
    // Beyond the picture entirely.
    EXPECT_FALSE(image->hitAlpha(14, 0, 10, 30, -1));
    // An object larger than its picture never reads past the picture's edge.
    image->setSize(40, 40);
    EXPECT_TRUE(image->hitAlpha(10, 20, 40, 40, 0));
    // The point (20, 30) is inside the 40 x 40 object but outside the 4 x 2 picture, so there is
    // no pixel to hit even with a limit of -1.
    EXPECT_FALSE(image->hitAlpha(20, 30, 5, 5, -1));
}

}  // namespace
}  // namespace kq::vo
