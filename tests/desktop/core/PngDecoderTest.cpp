/*
 * Feeds PngDecoder with PNG bytes made in memory and checks either the pixels or the way it
 * refuses. Good files come from pngBytes or libpng and are compared with the values they were made
 * from. Damaged ones are good files cut short or altered, and headerOnly assembles files chunk by
 * chunk, with correct checksums, whose header may promise far more than the data holds. A refusal
 * has to give null and an error naming the file.
 */
#include "desktop/core/PngDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/support/PngBytes.h"
#include "tests/support/Bounded.h"
#include "headless/LogCapture.h"

namespace kq::desktop::core {
namespace {

using testing::HasSubstr;

std::vector<uint8_t> encode(const std::vector<uint32_t>& argb, int w, int h) {
    return kq::test::pngBytes(argb, w, h);
}

// Three by two pixels, row by row, mixing opaque, partly transparent and fully transparent ones;
// expectPixels relies on this size and order.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0x80FF0000, 0x00000000,
                                       0xFF00FF00, 0x400000FF, 0xC0123456};

void expectPixels(const std::shared_ptr<Image>& image) {
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 2);
    const auto back = image->getRGB(0, 0, 3, 2);
    for (std::size_t i = 0; i < kPixels.size(); ++i) {
        // Each channel may be off by one, because premultiplied storage rounds: 0x12 at alpha 0xC0
        // is 18 * 192 / 255 = 13.55, which eight bits cannot hold.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_LE(std::abs(static_cast<int>((kPixels[i] >> shift) & 0xff) -
                               static_cast<int>((back[i] >> shift) & 0xff)),
                      1)
                << i;
        }
    }
    EXPECT_EQ(back[0], 0xFFFF0000u);
    EXPECT_EQ(back[2], 0u);
}

TEST(PngDecoderTest, DecodesMemoryWithAlpha) {
    expectPixels(PngDecoder::decode(encode(kPixels, 3, 2)));
}

TEST(PngDecoderTest, DecodesAStream) {
    const auto bytes = encode(kPixels, 3, 2);
    // Built from an iterator range, the string keeps the zero bytes that a PNG contains.
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    expectPixels(PngDecoder::decode(in, "six.png"));
}

TEST(PngDecoderTest, DecodesGreyscaleWithAlpha) {
    const png_byte ga[] = {0x80, 0xFF, 0xFF, 0x40};  // grey 0x80 opaque, white at a quarter
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    png_alloc_size_t size = 0;
    // Called without a buffer, libpng only works out the size; the second call writes into a
    // vector of that size.
    ASSERT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, ga, 0, nullptr), 0);
    std::vector<uint8_t> bytes(size);
    ASSERT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, ga, 0, nullptr), 0);
    auto decoded = PngDecoder::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->getRGB(0, 0), 0xFF808080u);
    EXPECT_EQ(decoded->getRGB(1, 0) >> 24, 0x40u);
}

TEST(PngDecoderTest, DamagedDataGivesNullAndAnError) {
    test::LogCapture log;
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(PngDecoder::decode(garbage, "bad.png"), nullptr);

    auto cut = encode(kPixels, 3, 2);
    cut.resize(cut.size() / 2);
    EXPECT_EQ(PngDecoder::decode(cut, "cut.png"), nullptr);

    auto flipped = encode(kPixels, 3, 2);
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte checksum of the chunk before,
    // so 20 from the end falls into that chunk's data.
    flipped[flipped.size() - 20] ^= 0x5A;  // inside the image data: bad checksum
    EXPECT_EQ(PngDecoder::decode(flipped, "flipped.png"), nullptr);

    std::istringstream empty;
    EXPECT_EQ(PngDecoder::decode(empty, "empty.png"), nullptr);

    const auto errors = log.lines('E');
    // An assertion, because the lines below index the list; one error for each refused input, in
    // call order.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], HasSubstr("bad.png"));
    EXPECT_THAT(errors[1], HasSubstr("cut.png"));
    EXPECT_THAT(errors[2], HasSubstr("flipped.png"));
    EXPECT_THAT(errors[3], HasSubstr("empty.png"));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted
// at the end.
uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// `data` as a zlib stream of one stored block (at most 65535 bytes).
std::string stored(const std::string& data) {
    // Adler-32: a is one plus the sum of the bytes, b the sum of the successive values of a. A
    // single zero byte gives a = 1 and b = 1.
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const auto n = static_cast<uint16_t>(data.size());
    std::string out = "\x78\x01\x01";
    // The block length goes low byte first, followed by its complement: one byte of data gives 01
    // 00 FE FF.
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out += data;
    const uint32_t adler = b << 16 | a;
    // Unlike the length, the checksum goes high byte first.
    for (int i = 3; i >= 0; --i) out += static_cast<char>((adler >> (8 * i)) & 0xFF);
    return out;
}

// A PNG header (8-bit RGBA) with one IDAT chunk holding `data` after it.
std::vector<uint8_t> headerOnly(uint32_t w, uint32_t h, const std::string& data = std::string(1, '\0')) {
    // Appends v as four bytes, high byte first, as PNG wants: 4096 becomes 00 00 10 00.
    auto be = [](std::string& s, uint32_t v) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto chunk = [&](std::string& out, const std::string& type, const std::string& body) {
        be(out, static_cast<uint32_t>(body.size()));
        out += type + body;
        // The checksum covers type and body but not the length.
        be(out, crc32Of(type + body));
    };
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be(ihdr, w);
    be(ihdr, h);
    // The explicit length keeps the zero bytes; without it the string would end after two.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", stored(data));
    chunk(out, "IEND", "");
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST(PngDecoderTest, HeadersPromisingMoreThanTheLimitsAreRefusedBeforeAllocating) {
    struct Case {
        uint32_t w, h;
        const char* error;
    };
    // 4096 * 4096 is exactly 16777216, so the third case passes the pixel limit and has to fail on
    // its data. The last has only 40000 pixels and fails on its width.
    const Case cases[] = {
        {32767, 32767, "more than 16777216"},
        {5000, 4000, "image of 5000x4000 pixels, more than 16777216"},
        // Within the pixel limit, but no 69-byte file unpacks to 4096 rows.
        {4096, 4096, "a 4096x4096 image cannot fit in"},
        {40000, 1, "unsupported size 40000x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        test::LogCapture log;
        // With the default single byte the file has 8 + 25 + 24 + 12 = 69 bytes: signature, IHDR,
        // IDAT, IEND.
        const auto bytes = headerOnly(c.w, c.h);
        // Time and memory growth are measured around the call, so a refusal that comes only after
        // a large allocation fails too.
        const test::Cost cost = test::measure([&] { EXPECT_EQ(PngDecoder::decode(bytes, "bomb.png"), nullptr); });
        EXPECT_THAT(log.text(), HasSubstr("can't decode image bomb.png: "));
        EXPECT_THAT(log.text(), HasSubstr(c.error));
        EXPECT_LT(cost.seconds, test::kHostileSeconds);
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    }
    // A file whose data can hold its rows is decoded as far as it is whole.
    test::LogCapture log;
    // A row is one filter byte and 64 * 4 colour bytes, 257 in all; 64 rows make 16448 bytes,
    // which still fit one stored block.
    EXPECT_EQ(PngDecoder::decode(headerOnly(64, 64, std::string(64 * 257, '\0')), "rows.png")->getWidth(), 64);
}

}  // namespace
}  // namespace kq::desktop::core
