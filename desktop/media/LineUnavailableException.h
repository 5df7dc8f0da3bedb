#pragma once

#include <string>

#include "engine/core/Exception.h"

namespace kq::desktop::media {

// No playback line (or no output device, or no synthesizer) could be had.
class LineUnavailableException : public kq::core::Exception {
public:
    explicit LineUnavailableException(const std::string& message) : kq::core::Exception(message) {}
};

}  // namespace kq::desktop::media
