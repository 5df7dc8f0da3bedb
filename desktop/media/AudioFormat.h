#pragma once

#include <cstdint>
#include <string>

namespace kq::desktop::media {

// How sampled audio is laid out: encoding, rate, sample size, channels, frame size and byte
// order. A value of -1 (or -1.0) means "not specified".
struct AudioFormat {
    enum class Encoding { PCM_SIGNED, PCM_UNSIGNED, PCM_FLOAT, VORBIS };

    // What the sound readers accept from a file's header, checked before any buffer is
    // sized from it: far above any real sound, far below what would take gigabytes.
    static constexpr float MAX_SAMPLE_RATE = 384000.0f;
    static constexpr int32_t MAX_CHANNELS = 64;

    Encoding encoding = Encoding::PCM_SIGNED;
    float sampleRate = 44100.0f;
    int32_t sampleSizeInBits = 16;
    int32_t channels = 2;
    int32_t frameSize = 4;
    float frameRate = 44100.0f;
    bool bigEndian = false;

    // Signed little-endian PCM with the frame size and rate that follow from the rest.
    static AudioFormat signedPCM(float rate, int32_t bits, int32_t channels);

    // "PCM_SIGNED 44100.0 Hz, 16 bit, stereo, 4 bytes/frame, little-endian".
    std::string toString() const;
    static std::string encodingName(Encoding encoding);

    bool operator==(const AudioFormat& other) const = default;
};

}  // namespace kq::desktop::media
