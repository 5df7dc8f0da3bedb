#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <istream>
#include <memory>

#include "desktop/media/AudioFormat.h"

namespace kq::desktop::media {

// An Ogg Vorbis decoder over a byte stream, giving interleaved signed 16-bit little-endian
// samples at the stream's own rate and channel count.
class VorbisStream {
public:
    // Takes the stream; fails with kq::core::Exception when it is not Ogg Vorbis.
    explicit VorbisStream(std::unique_ptr<std::istream> in);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // The decoded format: signed 16-bit PCM, little-endian.
    const AudioFormat& getFormat() const { return format_; }
    // Up to `length` bytes (whole frames); -1 at the end of the stream. Fails with
    // kq::core::Exception on damaged data.
    int32_t read(uint8_t* buffer, int32_t length);

private:
    static size_t readCallback(void* ptr, size_t size, size_t count, void* source);

    std::unique_ptr<std::istream> in_;
    OggVorbis_File file_{};
    bool opened_ = false;
    int section_ = 0;
    AudioFormat format_;
};

}  // namespace kq::desktop::media
