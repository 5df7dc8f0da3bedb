// Any bytes read as a standard MIDI file, then timed by a sequencer: the reader must not
// fault, leak or grow without bound, and the sequence's length and positions always stay in
// 0..MAX_LENGTH, so that playing it ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "desktop/media/Sequence.h"
#include "desktop/media/Sequencer.h"
#include "engine/core/Log.h"

using kq::desktop::media::Sequence;
using kq::desktop::media::Sequencer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (kq::core::Log::setStream(nullptr), true);
    (void)quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    kq::desktop::media::SequencePtr sequence;
    try {
        sequence = Sequence::read(in);
    } catch (const std::exception&) {
        return 0;
    }
    const auto sequencer = Sequencer::create();
    sequencer->setSequence(sequence);
    const int64_t length = sequencer->getMicrosecondLength();
    if (length < 0 || length > Sequencer::MAX_LENGTH) std::abort();
    for (const int64_t at : {int64_t{-1}, length / 2, length, length + 1, INT64_MAX}) {
        sequencer->setMicrosecondPosition(at);
        const int64_t position = sequencer->getMicrosecondPosition();
        if (position < 0 || position > length) std::abort();
    }
    return 0;
}
