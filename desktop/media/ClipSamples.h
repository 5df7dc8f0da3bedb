#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/media/AudioFormat.h"

namespace kq::desktop::media {

// A sound decoded once into the samples a clip plays (interleaved floats, one or two
// channels). Immutable, so every clip and sound made from the same file shares one.
class ClipSamples {
public:
    // Converts whole frames of signed PCM in `format`; fails with LineUnavailableException for
    // a format no clip plays.
    static std::shared_ptr<const ClipSamples> fromPCM(const AudioFormat& format, const std::vector<uint8_t>& data);

    const std::vector<float>& samples() const { return samples_; }
    int32_t channels() const { return channels_; }
    int64_t frames() const { return frames_; }
    std::size_t bytes() const { return samples_.size() * sizeof(float); }

private:
    ClipSamples() = default;

    std::vector<float> samples_;
    int32_t channels_ = 1;
    int64_t frames_ = 0;
};

using ClipSamplesPtr = std::shared_ptr<const ClipSamples>;

}  // namespace kq::desktop::media
