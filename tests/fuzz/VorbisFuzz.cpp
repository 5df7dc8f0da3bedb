// Any bytes opened as an Ogg Vorbis stream and decoded for a while: the header path must
// not fault, leak or size buffers from absurd values; an accepted stream stays in the limits
// the lines check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/media/VorbisStream.h"

using kq::desktop::media::AudioFormat;
using kq::desktop::media::VorbisStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        VorbisStream stream(std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size)));
        const AudioFormat& f = stream.getFormat();
        if (f.channels < 1 || f.channels > AudioFormat::MAX_CHANNELS || f.sampleRate > AudioFormat::MAX_SAMPLE_RATE) {
            std::abort();
        }
        // A little of the audio: the first packets are where a damaged setup shows.
        std::vector<uint8_t> buffer(16384);
        for (int i = 0; i < 16 && stream.read(buffer.data(), static_cast<int32_t>(buffer.size())) >= 0; ++i) {
        }
    } catch (const std::exception&) {
        // Not Ogg Vorbis, or damaged: refused.
    }
    return 0;
}
