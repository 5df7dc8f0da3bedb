#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

namespace kq::desktop::media {

// A standard MIDI file read whole: its tracks of timed events and its timing.
class Sequence {
public:
    // One event of a track. Channel messages keep status and data bytes; meta events carry
    // their type (0..127) and data; system-exclusive messages their bytes.
    struct Event {
        int64_t tick = 0;
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;
        int32_t metaType = -1;
        std::vector<uint8_t> data;

        bool isMeta() const { return metaType >= 0; }
        bool isChannel() const { return status >= 0x80 && status < 0xF0; }
    };
    using Track = std::vector<Event>;

    // The most events a file may hold in all its tracks; more fails the reading before the
    // memory for them is taken.
    static constexpr std::size_t MAX_EVENTS = 200'000;
    // The largest file read.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // Reads a standard MIDI file (format 0, 1 or 2). Fails with kq::core::Exception "could not
    // get sequence from input stream" when the stream is not one, and "invalid MIDI data: ..."
    // when it is damaged.
    static std::shared_ptr<Sequence> read(std::istream& in);

    const std::vector<Track>& getTracks() const { return tracks_; }
    // Ticks per quarter note; for SMPTE timing, ticks per second as negative frames x ticks.
    int32_t getResolution() const { return resolution_; }
    bool isSmpte() const { return smpte_; }
    float getFramesPerSecond() const { return framesPerSecond_; }
    // The tick of the last event of any track.
    int64_t getTickLength() const;

private:
    std::vector<Track> tracks_;
    int32_t resolution_ = 480;
    bool smpte_ = false;
    float framesPerSecond_ = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace kq::desktop::media
