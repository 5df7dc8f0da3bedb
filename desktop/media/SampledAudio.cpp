/*
 * Reads a WAVE or AU file from a stream into memory and turns its samples into signed
 * little-endian PCM. read() buffers the whole stream and offers it to readWave() and then
 * readAu(); each answers nullopt when the signature is not its own and throws when the file is its
 * own but cannot be used. Both cut the data to whole frames and keep the file's own encoding and
 * byte order, which toSignedPCM() evens out afterwards.
 */
#include "desktop/media/SampledAudio.h"

#include "desktop/media/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Exception.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::media {

namespace {

std::vector<uint8_t> readSoundFile(std::istream& in) {
    std::vector<uint8_t> out;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes count; they are stored before the loop tests the stream again.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        out.insert(out.end(), buffer, buffer + got);
        // Tested after each block, so at most one buffer beyond the limit is ever held.
        if (out.size() > SampledAudio::MAX_FILE_BYTES) {
            throw kq::core::Exception("sound file larger than " + std::to_string(SampledAudio::MAX_FILE_BYTES) + " bytes");
        }
    }
    return out;
}

std::optional<SampledAudio> readWave(const std::vector<uint8_t>& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<AudioFormat> format;
    std::size_t at = 12;
    // Room for the chunk's name and size is required here, which also keeps left below from going
    // under zero.
    while (at + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + at;
        const std::size_t size = le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t left = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || left < 16) throw kq::core::Exception("damaged WAVE format chunk");
            const uint8_t* f = file.data() + body;
            uint16_t tag = le16(f);
            const uint16_t channels = le16(f + 2);
            const uint32_t rate = le32(f + 4);
            const uint16_t bits = le16(f + 14);
            // The extensible form keeps the real encoding in the first two bytes of its
            // sub-format, at offset 24, so 26 bytes of the chunk must be present before they are
            // read.
            if (tag == 0xFFFE && size >= 40 && left >= 26) tag = le16(f + 24);
            AudioFormat fmt;
            if (tag == 1) {
                // WAVE stores samples of up to 8 bits unsigned and wider ones signed.
                fmt.encoding = bits <= 8 ? AudioFormat::Encoding::PCM_UNSIGNED : AudioFormat::Encoding::PCM_SIGNED;
            } else if (tag == 3 && bits == 32) {
                fmt.encoding = AudioFormat::Encoding::PCM_FLOAT;
            } else {
                throw kq::core::Exception("unsupported WAVE encoding " + std::to_string(tag));
            }
            // Whole bytes and at least one channel make frameSize at least 1, which the remainder
            // taken in the data branch depends on. A 12-bit file is refused here.
            if (channels == 0 || bits == 0 || bits > 32 || bits % 8 != 0 || rate == 0 ||
                channels > AudioFormat::MAX_CHANNELS || rate > static_cast<uint32_t>(AudioFormat::MAX_SAMPLE_RATE)) {
                throw kq::core::Exception("unsupported WAVE layout: " + std::to_string(channels) + " channels, " +
                                      std::to_string(bits) + " bits at " + std::to_string(rate) + " Hz");
            }
            fmt.sampleRate = static_cast<float>(rate);
            fmt.frameRate = fmt.sampleRate;
            fmt.channels = channels;
            fmt.sampleSizeInBits = bits;
            // Two channels of 16 bits give 4 bytes a frame.
            fmt.frameSize = channels * (bits / 8);
            fmt.bigEndian = false;
            format = fmt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) throw kq::core::Exception("WAVE data before its format");
            // A size the writer could not know (streamed files) runs to the end of the file.
            const std::size_t take = size == 0 || size > left ? left : size;
            SampledAudio audio{*format, {}};
            // A broken frame at the end is dropped: 10 bytes with 4-byte frames keep 8.
            const std::size_t whole = take - take % static_cast<std::size_t>(format->frameSize);
            audio.data.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                              file.begin() + static_cast<std::ptrdiff_t>(body + whole));
            return audio;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a body of 5
        // bytes moves on by 6. A size past the end of the file ends the loop, and the file then
        // counts as having no data.
        at = body + size + (size & 1u);
        if (at < body) break;  // a size that wraps
    }
    throw kq::core::Exception("WAVE file without data");
}

std::optional<SampledAudio> readAu(const std::vector<uint8_t>& file) {
    if (file.size() < 24 || std::memcmp(file.data(), ".snd", 4) != 0) return std::nullopt;
    const std::size_t offset = be32(file.data() + 4);
    const std::size_t size = be32(file.data() + 8);
    const uint32_t encoding = be32(file.data() + 12);
    const uint32_t rate = be32(file.data() + 16);
    const uint32_t channels = be32(file.data() + 20);
    int32_t bits;
    // These four are the linear PCM encodings of AU, with 8, 16, 24 and 32 bits; other encodings
    // are refused.
    switch (encoding) {
        case 2: bits = 8; break;
        case 3: bits = 16; break;
        case 4: bits = 24; break;
        case 5: bits = 32; break;
        default: throw kq::core::Exception("unsupported AU encoding " + std::to_string(encoding));
    }
    // The offset is tested before it is subtracted from the file size below, where a larger one
    // would wrap to a huge length.
    if (offset > file.size() || channels == 0 || channels > static_cast<uint32_t>(AudioFormat::MAX_CHANNELS) ||
        rate == 0 || rate > static_cast<uint32_t>(AudioFormat::MAX_SAMPLE_RATE)) {
        throw kq::core::Exception("damaged AU header: " + std::to_string(channels) + " channels at " +
                              std::to_string(rate) + " Hz, data at " + std::to_string(offset));
    }
    AudioFormat fmt = AudioFormat::signedPCM(static_cast<float>(rate), bits, static_cast<int32_t>(channels));
    // AU samples are big-endian; toSignedPCM() reverses them because of this flag.
    fmt.bigEndian = true;
    const std::size_t left = file.size() - offset;
    // All bits set is AU's mark for an unknown size and takes the rest of the file. Unlike in
    // readWave(), a size of 0 means no samples.
    const std::size_t take = size == 0xFFFFFFFFu || size > left ? left : size;
    SampledAudio audio{fmt, {}};
    const std::size_t whole = take - take % static_cast<std::size_t>(fmt.frameSize);
    audio.data.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                      file.begin() + static_cast<std::ptrdiff_t>(offset + whole));
    return audio;
}

}  // namespace

SampledAudio SampledAudio::read(std::istream& in) {
    const auto file = readSoundFile(in);
    // Moved out of the optional, since returning *wave as it is would copy all the sample data.
    if (auto wave = readWave(file)) return std::move(*wave);
    if (auto au = readAu(file)) return std::move(*au);
    throw kq::core::Exception("could not get audio input stream from input stream");
}

SampledAudio SampledAudio::toSignedPCM() const {
    if (format.encoding == AudioFormat::Encoding::PCM_SIGNED && !format.bigEndian) return *this;
    const int32_t bits = format.sampleSizeInBits > 0 ? format.sampleSizeInBits : 16;
    SampledAudio out{AudioFormat::signedPCM(format.sampleRate, bits, format.channels), {}};
    const std::size_t bytes = static_cast<std::size_t>(format.sampleSizeInBits / 8);
    const std::size_t outBytes = static_cast<std::size_t>(bits / 8);
    // bytes is 0 for a format without a sample size; the test keeps the division away from it.
    const std::size_t samples = bytes == 0 ? 0 : data.size() / bytes;
    out.data.resize(samples * outBytes);
    for (std::size_t s = 0; s < samples; ++s) {
        const uint8_t* in = data.data() + s * bytes;
        uint8_t* to = out.data.data() + s * outBytes;
        if (format.encoding == AudioFormat::Encoding::PCM_FLOAT) {
            float v;
            uint8_t raw[4];
            // Four bytes are read whatever the sample size says, so float data must be 32 bits
            // wide, as readWave() makes sure.
            for (std::size_t k = 0; k < 4; ++k) raw[k] = in[format.bigEndian ? 3 - k : k];
            std::memcpy(&v, raw, 4);
            // clamp() lets a NaN through, and lround() has no defined result for it.
            if (std::isnan(v)) v = 0.0f;
            // Done in double because a float cannot hold 2147483647 and would round it up past the
            // int32 range.
            const double scaled = std::clamp(static_cast<double>(v), -1.0, 1.0) * 2147483647.0;
            const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::lround(scaled)));
            // Keeps the topmost outBytes bytes, lowest first. A sample of 0.5 becomes 0x40000000
            // and is stored as 00 00 00 40.
            for (std::size_t k = 0; k < outBytes; ++k) to[k] = static_cast<uint8_t>(value >> (8 * (4 - outBytes + k)));
            continue;
        }
        // Integer PCM: into little-endian order, then the sign bit flipped for unsigned data.
        for (std::size_t k = 0; k < outBytes; ++k) to[k] = in[format.bigEndian ? bytes - 1 - k : k];
        // The last byte is the highest in little-endian order. For 8 bits, the middle value 0x80
        // becomes 0, 0xFF becomes 127 and 0x00 becomes -128.
        if (format.encoding == AudioFormat::Encoding::PCM_UNSIGNED) to[outBytes - 1] ^= 0x80u;
    }
    return out;
}

}  // namespace kq::desktop::media
