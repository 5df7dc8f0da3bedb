// Any bytes read as a WAVE or AU sound file, then converted to signed PCM as the player
// does: the readers must not fault or leak, and a format they accept stays in the limits
// every line checks before it sizes a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "desktop/media/SampledAudio.h"

using kq::desktop::media::AudioFormat;
using kq::desktop::media::SampledAudio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const SampledAudio audio = SampledAudio::read(in);
        const AudioFormat& f = audio.format;
        if (f.channels < 1 || f.channels > AudioFormat::MAX_CHANNELS || !(f.sampleRate > 0.0f) ||
            f.sampleRate > AudioFormat::MAX_SAMPLE_RATE || f.frameSize < 1 || audio.data.size() > size ||
            audio.data.size() % static_cast<std::size_t>(f.frameSize) != 0) {
            std::abort();
        }
        const SampledAudio pcm = audio.toSignedPCM();
        if (pcm.format.channels != f.channels) std::abort();
    } catch (const std::exception&) {
        // A file that is not sound, or damaged: refused, which is the answer wanted.
    }
    return 0;
}
