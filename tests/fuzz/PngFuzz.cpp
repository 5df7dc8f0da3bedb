// Any bytes decoded as a PNG file: the decoder must not fault, leak or take memory beyond
// its pixel limit, whatever the header promises; what it gives has the size it promised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "desktop/core/PngDecoder.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (kq::core::Log::setStream(nullptr), true);
    (void)quiet;
    const auto image = kq::desktop::core::PngDecoder::decode(std::span<const uint8_t>(data, size), "fuzz.png");
    if (image && (image->getWidth() < 1 || image->getHeight() < 1 ||
                  int64_t{image->getWidth()} * image->getHeight() > kq::desktop::core::PngDecoder::MAX_PIXELS)) {
        std::abort();
    }
    return 0;
}
