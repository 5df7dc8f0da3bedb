/*
 * Parses a standard MIDI file into tracks of events that carry absolute ticks. Sequence::read()
 * loads the stream, checks the header and its timing, then walks the chunks and gives each track's
 * bytes to readTrack(), which decodes them through a bounds-checked Reader. One event counter runs
 * through all the tracks, so the limit holds for the file as a whole. Damage throws, and a partly
 * read sequence is never returned.
 */
#include "desktop/media/Sequence.h"

#include "desktop/media/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/core/Exception.h"

namespace kq::desktop::media {

namespace {

// A cursor over bytes it does not own, which must outlive it. at_ never passes n_, so left()
// cannot wrap.
class Reader {
public:
    Reader(const uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    bool done() const { return at_ >= n_; }
    std::size_t left() const { return n_ - at_; }
    uint8_t byte() {
        if (at_ >= n_) throw kq::core::Exception("invalid MIDI data: unexpected end of track");
        return p_[at_++];
    }
    uint8_t peek() const {
        if (at_ >= n_) throw kq::core::Exception("invalid MIDI data: unexpected end of track");
        return p_[at_];
    }
    // Seven bits a byte, highest first, with the top bit set on every byte but the last: 81 48
    // gives 1 * 128 + 72 = 200. Four bytes are the most allowed, so the value stays below 2^28.
    uint32_t varLen() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return value;
        }
        throw kq::core::Exception("invalid MIDI data: variable-length number too long");
    }
    std::vector<uint8_t> bytes(std::size_t count) {
        // Compared before the vector is made, so a false length costs no memory.
        if (count > left()) throw kq::core::Exception("invalid MIDI data: event runs past its track");
        std::vector<uint8_t> out(p_ + at_, p_ + at_ + count);
        at_ += count;
        return out;
    }

private:
    const uint8_t* p_;
    std::size_t n_;
    std::size_t at_ = 0;
};

// Meant for channel messages alone: program change and channel pressure carry one data byte, the
// others two.
int dataBytes(uint8_t status) {
    switch (status & 0xF0u) {
        case 0xC0:
        case 0xD0: return 1;
        default: return 2;
    }
}

Sequence::Track readTrack(const uint8_t* p, std::size_t n, std::size_t& events) {
    Reader in(p, n);
    Sequence::Track track;
    int64_t tick = 0;
    uint8_t running = 0;
    while (!in.done()) {
        if (++events > Sequence::MAX_EVENTS) {
            throw kq::core::Exception("invalid MIDI data: more than " + std::to_string(Sequence::MAX_EVENTS) + " events");
        }
        // The file stores the distance from the event before; the sum gives the absolute tick by
        // which Sequencer merges tracks.
        tick += in.varLen();
        Sequence::Event e;
        e.tick = tick;
        // Only peeked at, because with running status this is already the first data byte. After
        // 90 3C 64, an event of just 40 64 is another 0x90.
        uint8_t status = in.peek();
        if (status & 0x80u) {
            in.byte();
        } else if (running != 0) {
            status = running;
        } else {
            throw kq::core::Exception("invalid MIDI data: data byte without status");
        }
        e.status = status;
        if (status == 0xFF) {
            e.metaType = in.byte() & 0x7F;
            e.data = in.bytes(in.varLen());
            track.push_back(std::move(e));
            // Bytes after the end-of-track event are ignored. The event itself is kept, so silence
            // before it counts in getTickLength().
            if (track.back().metaType == 0x2F) break;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            e.data = in.bytes(in.varLen());
            // A system-exclusive message ends running status, so the next channel message must
            // bring its own status byte.
            running = 0;
            track.push_back(std::move(e));
            continue;
        }
        if (status >= 0xF0) throw kq::core::Exception("invalid MIDI data: status " + std::to_string(status) + " in a file");
        running = status;
        // The mask keeps keys within 0..127, the range Sequencer's note table is indexed by.
        e.data1 = in.byte() & 0x7F;
        if (dataBytes(status) == 2) e.data2 = in.byte() & 0x7F;
        track.push_back(std::move(e));
    }
    return track;
}

}  // namespace

std::shared_ptr<Sequence> Sequence::read(std::istream& in) {
    std::vector<uint8_t> file;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        file.insert(file.end(), buffer, buffer + got);
        if (file.size() > MAX_FILE_BYTES) {
            throw kq::core::Exception("invalid MIDI data: file larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
        }
    }
    if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0) {
        throw kq::core::Exception("could not get sequence from input stream");
    }
    const std::size_t headerSize = be32(file.data() + 4);
    // Six bytes hold the three fields read below; a longer header is accepted and its extra bytes
    // are skipped.
    if (headerSize < 6 || headerSize > file.size() - 8) throw kq::core::Exception("invalid MIDI data: header");
    const uint16_t format = be16(file.data() + 8);
    const uint16_t count = be16(file.data() + 10);
    const uint16_t division = be16(file.data() + 12);
    if (format > 2) throw kq::core::Exception("invalid MIDI data: file type " + std::to_string(format));
    auto sequence = std::make_shared<Sequence>();
    if (division & 0x8000u) {
        // The high byte is the negative frame rate and the low byte the ticks per frame: 0xE728
        // gives 25 frames of 40 ticks. 29 stands for the 29.97 drop-frame rate.
        const int fps = -static_cast<int8_t>(division >> 8);
        sequence->smpte_ = true;
        sequence->framesPerSecond_ = fps == 29 ? 29.97f : static_cast<float>(fps);
        sequence->resolution_ = division & 0xFF;
    } else {
        sequence->resolution_ = division;
    }
    // Sequencer divides by these values, so a zero must not get through.
    if (sequence->resolution_ <= 0 || (sequence->smpte_ && sequence->framesPerSecond_ <= 0.0f)) {
        throw kq::core::Exception("invalid MIDI data: timing division");
    }
    std::size_t at = 8 + headerSize;
    std::size_t events = 0;
    // Chunks of other kinds are stepped over without counting as tracks, and a file with fewer
    // tracks than its header says is accepted.
    while (at + 8 <= file.size() && sequence->tracks_.size() < count) {
        const std::size_t size = be32(file.data() + at + 4);
        const std::size_t body = at + 8;
        if (size > file.size() - body) throw kq::core::Exception("invalid MIDI data: track runs past the file");
        if (std::memcmp(file.data() + at, "MTrk", 4) == 0) {
            sequence->tracks_.push_back(readTrack(file.data() + body, size, events));
        }
        at = body + size;
    }
    if (sequence->tracks_.empty()) throw kq::core::Exception("invalid MIDI data: no track");
    return sequence;
}

int64_t Sequence::getTickLength() const {
    int64_t last = 0;
    for (const auto& track : tracks_) {
        // Ticks never fall within a track, so its last event has the highest.
        if (!track.empty()) last = std::max(last, track.back().tick);
    }
    return last;
}

}  // namespace kq::desktop::media
