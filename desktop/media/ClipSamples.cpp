/*
 * Converts PCM bytes into the float samples that clips share. The bytes are walked frame by frame,
 * and Line::sampleAt decodes each sample that is kept.
 */
#include "desktop/media/ClipSamples.h"

#include <algorithm>

#include "desktop/media/Line.h"
#include "desktop/media/LineUnavailableException.h"

namespace kq::desktop::media {

std::shared_ptr<const ClipSamples> ClipSamples::fromPCM(const AudioFormat& format, const std::vector<uint8_t>& data) {
    if (format.sampleSizeInBits < 8 || format.sampleSizeInBits % 8 != 0 || format.channels < 1) {
        throw LineUnavailableException("clip does not support format " + format.toString());
    }
    const int32_t bytes = format.sampleSizeInBits / 8;
    const int32_t frameSize = bytes * format.channels;
    // Integer division drops an incomplete last frame: 10 bytes of 4-byte frames give 2 frames.
    // The check above keeps frameSize from being zero.
    const int64_t frames = static_cast<int64_t>(data.size()) / frameSize;
    auto out = std::shared_ptr<ClipSamples>(new ClipSamples());
    // Channels past the second are dropped, not mixed in.
    const int32_t kept = std::min(format.channels, 2);
    out->samples_.reserve(static_cast<std::size_t>(frames * kept));
    for (int64_t f = 0; f < frames; ++f) {
        const uint8_t* frame = data.data() + f * frameSize;
        for (int32_t c = 0; c < kept; ++c) out->samples_.push_back(Line::sampleAt(frame + c * bytes, format));
    }
    out->channels_ = kept;
    out->frames_ = frames;
    return out;
}

}  // namespace kq::desktop::media
