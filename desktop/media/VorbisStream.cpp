/*
 * Decodes an owned byte stream to 16-bit PCM through libvorbisfile. The constructor opens the
 * stream and checks its header, throwing if it can't be used, so a constructed object is ready for
 * read(). Each read() makes the decoder fetch bytes through readCallback().
 */
#include "desktop/media/VorbisStream.h"

#include <string>

#include "engine/core/Exception.h"

namespace kq::desktop::media {

size_t VorbisStream::readCallback(void* ptr, size_t size, size_t count, void* source) {
    auto* in = static_cast<std::istream*>(source);
    if (size == 0 || count == 0) return 0;
    in->read(static_cast<char*>(ptr), static_cast<std::streamsize>(size * count));
    // The library expects a count of items, not bytes. At the end of the stream gcount() is 0,
    // which it takes as end of file.
    return static_cast<size_t>(in->gcount()) / size;
}

VorbisStream::VorbisStream(std::unique_ptr<std::istream> in) : in_(std::move(in)) {
    if (!in_) throw kq::core::Exception("no stream to decode");
    // Not seekable: the decoder reads the stream once, front to back.
    ov_callbacks callbacks{&VorbisStream::readCallback, nullptr, nullptr, nullptr};
    const int result = ov_open_callbacks(in_.get(), &file_, nullptr, 0, callbacks);
    if (result != 0) throw kq::core::Exception("not an Ogg Vorbis stream (" + std::to_string(result) + ")");
    opened_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) {
        // A constructor that throws gets no destructor call, so the decoder must be cleared here.
        ov_clear(&file_);
        opened_ = false;
        throw kq::core::Exception("Ogg Vorbis stream without audio");
    }
    // Buffers are sized from these: a damaged header must not size them.
    if (info->channels > AudioFormat::MAX_CHANNELS || info->rate > static_cast<long>(AudioFormat::MAX_SAMPLE_RATE)) {
        const std::string what = std::to_string(info->channels) + " channels at " + std::to_string(info->rate) + " Hz";
        ov_clear(&file_);
        opened_ = false;
        throw kq::core::Exception("unsupported Ogg Vorbis stream: " + what + " (at most " +
                              std::to_string(AudioFormat::MAX_CHANNELS) + " channels at " +
                              std::to_string(static_cast<long>(AudioFormat::MAX_SAMPLE_RATE)) + " Hz)");
    }
    format_ = AudioFormat::signedPCM(static_cast<float>(info->rate), 16, info->channels);
}

VorbisStream::~VorbisStream() {
    if (opened_) ov_clear(&file_);
}

int32_t VorbisStream::read(uint8_t* buffer, int32_t length) {
    const int32_t frame = format_.frameSize;
    // With 4-byte frames a length of 10 asks for 8. A length below one frame gives 0, which is not
    // the end.
    const int32_t want = length - length % frame;
    if (want <= 0) return 0;
    int32_t got = 0;
    while (got < want) {
        // One call may give far less than asked, hence the loop. The arguments 0, 2, 1 mean
        // little-endian, two bytes, signed.
        const long n = ov_read(&file_, reinterpret_cast<char*>(buffer + got), want - got, 0, 2, 1, &section_);
        if (n == OV_HOLE) continue;  // a gap in the data: go on after it
        if (n < 0) throw kq::core::Exception("damaged Ogg Vorbis data (" + std::to_string(n) + ")");
        if (n == 0) break;
        got += static_cast<int32_t>(n);
    }
    // Bytes decoded before the end are handed out first; the next call gives -1.
    return got == 0 ? -1 : got;
}

}  // namespace kq::desktop::media
