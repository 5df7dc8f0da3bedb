#include "desktop/core/PngDecoder.h"

#include <png.h>

#include <bit>
#include <istream>
#include <vector>

#include "engine/core/Log.h"

namespace kq::desktop::core {

namespace {

void fail(const std::string& name, const std::string& why) {
    kq::core::Log::error("PngDecoder",
                         "can't decode image" + (name.empty() ? "" : " " + name) + ": " + why);
}

// Frees libpng's decoding state on every way out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

std::shared_ptr<Image> PngDecoder::decode(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.empty()) {
        fail(name, "no data");
        return nullptr;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        fail(name, image.message);
        return nullptr;
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIZE ||
        image.height > MAX_SIZE) {
        fail(name, "unsupported size " + std::to_string(image.width) + "x" +
                       std::to_string(image.height));
        return nullptr;
    }
    const int64_t pixelCount = int64_t{image.width} * int64_t{image.height};
    if (pixelCount > MAX_PIXELS) {
        fail(name, "image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " pixels, more than " + std::to_string(MAX_PIXELS));
        return nullptr;
    }
    // The least the rows can take unpacked: one filter byte and at least one bit per pixel.
    const int64_t leastRaw = int64_t{image.height} * (1 + (int64_t{image.width} + 7) / 8);
    if (leastRaw > static_cast<int64_t>(bytes.size()) * MAX_INFLATE_RATIO) {
        fail(name, "a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " image cannot fit in " + std::to_string(bytes.size()) + " bytes");
        return nullptr;
    }
    // libpng writes the rows straight into the surface, in the byte order of its native-endian
    // ARGB words (no second buffer: a fresh buffer's pages are a large part of a decode), and
    // the pixels are premultiplied in place.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    Surface surface = Surface::create(w, h);
    if (!surface) {
        return nullptr;
    }
    surface.flush();
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (png_image_finish_read(&image, nullptr, surface.row(0), stride, nullptr) == 0) {
        fail(name, image.message);
        return nullptr;
    }
    uint32_t alphas = 0xFF000000u;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = surface.row(y);
        for (int x = 0; x < w; ++x) {
            alphas &= row[x];
            row[x] = Surface::premultiply(row[x]);
        }
    }
    surface.markDirty();
    // Drawing leaves out the transparent margins of decoded pictures and copies opaque ones.
    surface.setShape(alphas == 0xFF000000u);
    return std::make_shared<Image>(std::move(surface));
}

std::optional<std::vector<uint8_t>> PngDecoder::read(std::istream& in, const std::string& name) {
    std::vector<uint8_t> bytes;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        if (got <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > MAX_FILE_BYTES) {
            fail(name, "file larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
            return std::nullopt;
        }
    }
    if (in.bad()) {
        fail(name, "read error");
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<Image> PngDecoder::decode(std::istream& in, const std::string& name) {
    const auto bytes = read(in, name);
    return bytes ? decode(*bytes, name) : nullptr;
}

}  // namespace kq::desktop::core
