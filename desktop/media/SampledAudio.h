#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

#include "desktop/media/AudioFormat.h"

namespace kq::desktop::media {

// A sampled sound file read whole: its format and its sample bytes.
struct SampledAudio {
    // The largest sound file read (about 25 minutes of CD-quality sound).
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024 * 1024;

    AudioFormat format;
    std::vector<uint8_t> data;

    // Asks the sound-file readers in turn (RIFF WAVE, then Sun AU) and reads the sample data
    // to its end. Fails with kq::core::Exception "could not get audio input stream from input
    // stream" when none recognises the stream, and with a message naming the fault when a
    // recognised file is damaged or of an encoding none can play.
    static SampledAudio read(std::istream& in);

    // The same sound as signed little-endian PCM: the source's sample size (16 bits when it
    // gives none), the same rate and channels.
    SampledAudio toSignedPCM() const;
};

}  // namespace kq::desktop::media
