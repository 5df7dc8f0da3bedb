/*
 * Pins down the integer arithmetic of tinting, masking and scaling ARGB pixels, including its
 * rounding losses. Overloads that take a pixel vector change it in place; those that take an image
 * answer an image and leave the source's pixels alone. Scaling mixes neighbouring pixels when it
 * enlarges and averages areas when it reduces. Bad sizes, regions and masks are logged as errors,
 * and the result is then empty, null or the unchanged input, depending on the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/ImageProcessor.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"

namespace kq::util {
namespace {

using test::FakeImage;
using test::LogCapture;
using testing::ElementsAreArray;
using testing::HasSubstr;
using Pixels = std::vector<uint32_t>;

std::shared_ptr<FakeImage> image(const Pixels& pixels, int w, int h) {
    return std::make_shared<FakeImage>(pixels, w, h, "src");
}

struct OverlayCase {
    const char* label;
    uint32_t pixel;
    uint32_t colour;
    uint32_t expected;
};

// Each colour channel becomes c + (((target - c) * alpha) >> 8). Moving up, 255 * 255 >> 8 gives
// 254, so white is not quite reached. Moving down, the shift of a negative product rounds away
// from zero: -65025 >> 8 is -255, so black is reached exactly.
TEST(ImageProcessorTest, ColorOverlayMovesChannelsByTheColoursAlpha) {
    const OverlayCase cases[] = {
        {"opaque black over white reaches black", 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
        {"opaque white over black stops at 254", 0xFF000000u, 0xFFFFFFFFu, 0xFFFEFEFEu},
        {"half-alpha white over black", 0xFF000000u, 0x80FFFFFFu, 0xFF7F7F7Fu},
        {"pixel alpha is kept", 0x40102030u, 0xFF000000u, 0x40000000u},
        {"moving down floors", 0xFF0A0A0Au, 0x80000000u, 0xFF050505u},
        // 0x10 + ((0xEF * 0x40) >> 8) = 0x4B; 0x80 + ((-0x80 * 0x40) >> 8) = 0x60
        {"per channel", 0xFF108020u, 0x40FF0020u, 0xFF4B6020u},
        {"alpha 0 changes nothing", 0xFF123456u, 0x00FFFFFFu, 0xFF123456u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Pixels p{c.pixel};
        ImageProcessor::colorOverlay(p, c.colour);
        EXPECT_EQ(p[0], c.expected) << std::hex << p[0];
    }
}

TEST(ImageProcessorTest, ImageOperationsAnswerNewImagesAndLeaveTheSharedSourceAlone) {
    const auto src = image({0xFF000000u, 0xFFFFFFFFu}, 2, 1);
    const auto mask = image({0x000000FFu}, 1, 1);

    const auto tinted = ImageProcessor::colorOverlay(*src, 0xFFFFFFFFu);
    // The 1 x 1 mask repeats over both pixels, and its weight of 255 still lowers alpha: 255 * 255
    // >> 8 = 254 = 0xFE.
    const auto masked = ImageProcessor::maskOverlay(*src, *mask);

    ASSERT_TRUE(tinted && masked);
    EXPECT_NE(tinted.get(), src.get());
    EXPECT_EQ(tinted->getRGB(0, 0, 2, 1), (Pixels{0xFFFEFEFEu, 0xFFFFFFFFu}));
    EXPECT_EQ(masked->getRGB(0, 0, 2, 1), (Pixels{0xFE000000u, 0xFEFFFFFFu}));
    // The source may be shared by other holders, so neither call may write into its pixels.
    EXPECT_EQ(src->pixels(), (Pixels{0xFF000000u, 0xFFFFFFFFu}));
}

TEST(ImageProcessorTest, MaskWeighsAlphaByTheMasksLowestByte) {
    // The mask's own alpha does not count, only its blue byte.
    Pixels p{0xFF112233u, 0xFF112233u, 0x80112233u};
    const auto mask = image({0xFF0000FFu, 0xFFFFFF00u, 0x00000080u}, 3, 1);
    // The 3 is the row width of the pixel vector. The weights 0xFF, 0 and 0x80 turn the alphas
    // into 0xFE, 0 and (0x80 * 0x80) >> 8 = 0x40; the colours stay.
    ImageProcessor::maskOverlay(p, 3, *mask);
    EXPECT_EQ(p, (Pixels{0xFE112233u, 0x00112233u, 0x40112233u}));
}

TEST(ImageProcessorTest, MaskRepeatsInBothDirections) {
    // Mask 2 x 2 with weights 1..4 over an image 3 x 3 of alpha 0xFF: each pixel takes the
    // weight at (x mod 2, y mod 2).
    const auto mask = image({0x01u * 0x40u, 0x02u * 0x40u, 0x03u * 0x40u, 0xFFu}, 2, 2);
    Pixels p(9, 0xFF000000u);
    // Column 2 and row 2 wrap round to the mask's column 0 and row 0, which is why all four
    // corners get the first weight.
    ImageProcessor::maskOverlay(p, 3, *mask);
    const uint32_t w1 = (0xFFu * 0x40u) >> 8;                       // 63
    const uint32_t w2 = (0xFFu * 0x80u) >> 8;                       // 127
    const uint32_t w3 = (0xFFu * 0xC0u) >> 8;                       // 191
    const uint32_t w4 = (0xFFu * 0xFFu) >> 8;                       // 254
    EXPECT_THAT(p, ElementsAreArray({w1 << 24, w2 << 24, w1 << 24,  //
                                     w3 << 24, w4 << 24, w3 << 24,  //
                                     w1 << 24, w2 << 24, w1 << 24}));
}

TEST(ImageProcessorTest, EmptyMaskIsLoggedAndChangesNothing) {
    LogCapture log;
    Pixels p{0xFF000000u};
    const auto empty = image({}, 0, 0);
    // A mask without width or height has no pixel to repeat, and a remainder by 0 is undefined, so
    // the call has to stop before the loop.
    ImageProcessor::maskOverlay(p, 1, *empty);
    EXPECT_EQ(p[0], 0xFF000000u);
    EXPECT_EQ(log.lines('E').size(), 1u);
}

TEST(ImageProcessorTest, FactorOneAnswersTheSameImage) {
    const std::shared_ptr<core::Image> src = image({0xFFFFFFFFu}, 1, 1);
    // The result can be the source itself, so a caller that wants to alter it must not assume it
    // has a copy.
    EXPECT_EQ(ImageProcessor::scale(src, 1.0f).get(), src.get());
}

TEST(ImageProcessorTest, DoublingOneWhitePixelGivesFourPixelsOf253) {
    const std::shared_ptr<core::Image> src = image({0xFFFFFFFFu}, 1, 1);
    const auto big = ImageProcessor::scale(src, 2.0f);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->getWidth(), 2);
    EXPECT_EQ(big->getHeight(), 2);
    // The mixing weights of a pixel add up to 255 * 255 = 65025, not 65536, so even a flat area
    // darkens: (255 * 65025) >> 16 = 253 = 0xFD. Alpha shrinks in the same way.
    EXPECT_EQ(big->getRGB(0, 0, 2, 2), Pixels(4, 0xFDFDFDFDu));
    EXPECT_EQ(src->getRGB(0, 0), 0xFFFFFFFFu);
}

TEST(ImageProcessorTest, EnlargesTwoByTwoToThreeByThreeBilinearly) {
    // Steps of half a pixel: the middle row and column mix with weights 127/128 of 255.
    // Centre alpha: (255*127*127 + 255*127*128 + 0*128*127 + 128*128*128) >> 16 = 158 = 0x9E.
    const auto src = image({0xFF000000u, 0xFFFFFFFFu,  //
                            0x00000000u, 0x80FF0000u},
                           2, 2);
    // Channels mix independently and colour is not weighed by alpha. In the bottom middle,
    // transparent black and half-opaque red give alpha (0x80 * 128 * 255) >> 16 = 63 = 0x3F and
    // red (0xFF * 128 * 255) >> 16 = 127 = 0x7F.
    EXPECT_EQ(ImageProcessor::scale2ARGB(*src, 3, 3),
              (Pixels{0xFD000000u, 0xFD7F7F7Fu, 0xFDFDFDFDu,  //
                      0x7E000000u, 0x9E7F3F3Fu, 0xBDFD7E7Eu,  //
                      0x00000000u, 0x3F7F0000u, 0x7FFD0000u}));
}

TEST(ImageProcessorTest, EnlargingWalksDownThroughTheSourceRows) {
    // Three rows to five: the two row buffers move down (0, 0|1, 1, 1|2, 2), red 0, 0x80, 0xFF.
    // Row 3: (0x80 * 127 * 255 + 0xFF * 128 * 255) >> 16 = 190 = 0xBE.
    const auto src = image({0xFF000000u, 0xFF800000u, 0xFFFF0000u}, 1, 3);
    // The step is (3 - 1) / (5 - 1) = 0.5 rows, so target rows 0, 2 and 4 fall on whole source
    // rows and rows 1 and 3 mix two of them.
    EXPECT_EQ(ImageProcessor::scale2ARGB(*src, 1, 5),
              (Pixels{0xFD000000u, 0xFD3F0000u, 0xFD7F0000u, 0xFDBE0000u, 0xFDFD0000u}));
}

TEST(ImageProcessorTest, ReducesFourByFourToTwoByTwoByAreaAveraging) {
    // Each source pixel weighs a quarter: t = (int)(0.25 * 255) = 63, a channel of 255 adds 62.
    // Top-left red: 62 (white) + 0 (black) + 31 (0x80) + 62 (white) = 155 = 0x9B.
    // Transparent pixels add nothing, whatever their colour.
    const auto src = image({0xFFFFFFFFu, 0xFF000000u, 0xFF102030u, 0x00FFFFFFu,  //
                            0xFF804020u, 0xFFFFFFFFu, 0x80FFFFFFu, 0xFF00FF00u,  //
                            0x00000000u, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u,  //
                            0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF0000u},
                           4, 4);
    // Partly transparent pixels add their colour in full. Top-right red is 3 (0x10) + 0
    // (transparent) + 62 (half-opaque white) + 0 (green) = 65 = 0x41, while its alpha is 62 + 0 +
    // 31 + 62 = 155 = 0x9B.
    EXPECT_EQ(ImageProcessor::scale2ARGB(*src, 2, 2), (Pixels{0xF89B8B83u, 0x9B418349u,  //
                                                              0xBA7C7CBAu, 0xF8F80000u}));
}

TEST(ImageProcessorTest, ReducingFullChannelsEndsBelow255) {
    const std::shared_ptr<core::Image> four = image(Pixels(4, 0xFFFFFFFFu), 2, 2);
    const auto half = ImageProcessor::scale(four, 0.5f);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->getWidth(), 1);
    // Four shares of 62 make 248 = 0xF8; the rounding loss of each source pixel adds up.
    EXPECT_EQ(half->getRGB(0, 0), 0xF8F8F8F8u);

    const auto nine = image(Pixels(9, 0xFFFFFFFFu), 3, 3);
    // Each target pixel covers 1.5 x 1.5 source pixels: one whole, two halves and a quarter. Their
    // weights 113, 56, 56 and 28 add 112 + 55 + 55 + 27 = 249 = 0xF9.
    EXPECT_EQ(ImageProcessor::scale2ARGB(*nine, 2, 2), Pixels(4, 0xF9F9F9F9u));
}

TEST(ImageProcessorTest, ReadsOnlyTheGivenRegion) {
    // The region (1, 1, 1, 1) of a 3 x 3 image, doubled: only the centre pixel counts.
    Pixels pixels(9, 0xFF000000u);
    pixels[4] = 0xFFFFFFFFu;
    const auto src = image(pixels, 3, 3);
    // The black neighbours must not be mixed in at the region's edge, or the colour channels would
    // drop below 0xFD.
    EXPECT_EQ(ImageProcessor::scale2ARGB(*src, 1, 1, 1, 1, 2, 2), Pixels(4, 0xFDFDFDFDu));
}

// The step between samples is (source - 1) / (target - 1), which has a zero divisor when the
// target is one pixel wide or high. The sample then stays at the first column or row, so the other
// source pixels leave no trace.
TEST(ImageProcessorTest, EnlargingToOneColumnOrRowTakesTheFirstInsteadOfDividingByZero) {
    // 255 -> 253, 0x80 -> 127, 0x40 -> 63, 0x20 -> 31 (weights of 65025).
    const Pixels expected(4, 0xFD7F3F1Fu);
    const auto row = image({0xFF804020u, 0xFFFFFFFFu, 0xFF000000u}, 3, 1);
    EXPECT_EQ(ImageProcessor::scale2ARGB(*row, 1, 4), expected);
    const auto column = image({0xFF804020u, 0xFFFFFFFFu}, 1, 2);
    EXPECT_EQ(ImageProcessor::scale2ARGB(*column, 4, 1), expected);
}

TEST(ImageProcessorTest, TargetsBelowOnePixelAreLoggedNotComputed) {
    LogCapture log;
    const std::shared_ptr<core::Image> src = image(Pixels(4, 0xFFFFFFFFu), 2, 2);

    EXPECT_TRUE(ImageProcessor::scale2ARGB(*src, 0, 2).empty());
    EXPECT_TRUE(ImageProcessor::scale2ARGB(*src, 2, -1).empty());
    // With explicit sizes a refused target gives null, so callers must check the result; the form
    // that takes a factor falls back to the source.
    EXPECT_EQ(ImageProcessor::scale(*src, 0, 0), nullptr);
    // A factor that truncates to nothing keeps the picture as it is.
    EXPECT_EQ(ImageProcessor::scale(src, 0.1f).get(), src.get());

    // Each of the four calls above logs one error, including the factor 0.1, where 2 * 0.1
    // truncates to 0.
    const auto errors = log.lines('E');
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], HasSubstr("invalid target size 0x2"));
}

TEST(ImageProcessorTest, RegionOutsideTheImageIsLogged) {
    LogCapture log;
    const auto src = image(Pixels(4, 0xFFFFFFFFu), 2, 2);
    // The region would end at column 1 + 2 = 3 in an image 2 wide. This call enlarges and the next
    // one reduces, so the region is checked on both ways.
    EXPECT_TRUE(ImageProcessor::scale2ARGB(*src, 1, 0, 2, 2, 4, 4).empty());
    EXPECT_TRUE(ImageProcessor::scale2ARGB(*src, -1, 0, 2, 2, 1, 1).empty());
    EXPECT_EQ(log.lines('E').size(), 2u);
}

}  // namespace
}  // namespace kq::util
