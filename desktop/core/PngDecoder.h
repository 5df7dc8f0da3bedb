#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/core/Image.h"

namespace kq::desktop::core {

// Decodes PNG files (any colour type and depth; alpha kept) into desktop images. A file that
// is not a PNG, is cut short or is damaged gives null and an error line naming `name`.
class PngDecoder {
public:
    // The largest width or height an image may have.
    static constexpr int MAX_SIZE = 32767;
    // The most pixels an image may have (64 MB of pixels, decoded in place).
    static constexpr int64_t MAX_PIXELS = 4096 * 4096;
    // Deflate makes at most about 1032 bytes of one: a header that promises more image data
    // than the file's bytes can unpack to is refused before anything is allocated.
    static constexpr int64_t MAX_INFLATE_RATIO = 1032;
    // The largest file the stream reader takes in.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024 * 1024;

    static std::shared_ptr<Image> decode(std::span<const uint8_t> bytes,
                                         const std::string& name = "");
    // Reads the stream to its end first.
    static std::shared_ptr<Image> decode(std::istream& in, const std::string& name = "");
    // The stream's bytes to its end; nothing (and the error line) on a read error or past
    // MAX_FILE_BYTES.
    static std::optional<std::vector<uint8_t>> read(std::istream& in, const std::string& name = "");
};

}  // namespace kq::desktop::core
