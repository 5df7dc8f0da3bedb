#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

#include "desktop/core/Image.h"

namespace kq::desktop::core {

// Decodes PNG files (any colour type and depth; alpha kept) into desktop images. A file that
// is not a PNG, is cut short or is damaged gives null and an error line naming `name`.
class PngDecoder {
public:
    // The largest width or height an image may have.
    static constexpr int MAX_SIZE = 32767;

    static std::shared_ptr<Image> decode(std::span<const uint8_t> bytes,
                                         const std::string& name = "");
    // Reads the stream to its end first.
    static std::shared_ptr<Image> decode(std::istream& in, const std::string& name = "");
};

}  // namespace kq::desktop::core
