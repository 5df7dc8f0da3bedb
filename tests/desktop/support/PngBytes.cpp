/*
 * Unpacks the pixels into bytes, asks libpng for the file size, then writes the file into a buffer
 * of that size. The caller must supply at least w * h pixels.
 */
#include "tests/desktop/support/PngBytes.h"

#include <gtest/gtest.h>
#include <png.h>

namespace kq::test {

std::vector<uint8_t> pngBytes(const std::vector<uint32_t>& argb, int w, int h) {
    std::vector<png_byte> bytes;
    bytes.reserve(argb.size() * 4);
    for (uint32_t p : argb) {
        for (int shift : {24, 16, 8, 0}) {
            // Shifting makes the byte order independent of the machine: 0xFF102030 becomes FF 10
            // 20 30, as PNG_FORMAT_ARGB expects.
            bytes.push_back(static_cast<png_byte>(p >> shift));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_ARGB;
    png_alloc_size_t size = 0;
    // A null buffer makes this call only report the size.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot size the file: " << image.message;
        return {};
    }
    std::vector<uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng cannot write the file: " << image.message;
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace kq::test
