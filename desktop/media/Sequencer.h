#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/media/Sequence.h"

namespace kq::desktop::media {

class Synthesizer;

// Plays a sequence on the synthesizer. The synthesizer clocks it from the audio callback, so
// events are sent on time to the sample; meta events (the end of the sequence, type 47) reach
// the listeners on the mixer's event thread. A sequence plays once; at its end the sequencer
// stops with its position at the length.
class Sequencer : public std::enable_shared_from_this<Sequencer> {
public:
    static constexpr int32_t END_OF_TRACK = 47;
    // The longest a sequence plays, in microseconds (4 hours): events after it are dropped
    // with an error line, so that no timing of a file can overflow and the end always comes.
    static constexpr int64_t MAX_LENGTH = int64_t{4} * 3600 * 1'000'000;
    // The warning of a sequence past MAX_LENGTH is written once for each text (file) and then
    // counted; this writes the counts held back (also done when the synthesizer closes).
    static void reportOverruns();

    class MetaListener {
    public:
        virtual ~MetaListener() = default;
        virtual void meta(int32_t type, const std::vector<uint8_t>& data) = 0;
    };

    static std::shared_ptr<Sequencer> create();
    ~Sequencer() = default;
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // Opens the synthesizer and plays on it. Fails with LineUnavailableException.
    void open(const std::shared_ptr<Synthesizer>& synthesizer);
    // Stops and leaves the synthesizer.
    void close();
    bool isOpen() const;

    void setSequence(const SequencePtr& sequence);
    // From the current position.
    void start();
    // Keeps the position; notes that sound are released.
    void stop();
    bool isRunning() const;

    void setMicrosecondPosition(int64_t position);
    int64_t getMicrosecondPosition() const;
    int64_t getMicrosecondLength() const;

    // A muted track sends no notes; muting releases the notes it holds.
    void setTrackMute(int32_t track, bool mute);
    bool getTrackMute(int32_t track) const;
    int32_t getTrackCount() const;

    // Held weakly.
    void addMetaListener(const std::shared_ptr<MetaListener>& listener);
    void removeMetaListener(const MetaListener* listener);

    // Audio callback: sends what falls due within the next `frames` at `rate`.
    void advance(Synthesizer& synthesizer, int32_t frames, float rate);

private:
    Sequencer() = default;

    struct Timed {
        int64_t time;  // microseconds
        int32_t track;
        const Sequence::Event* event;
    };

    void releaseNotes(Synthesizer& synthesizer, int32_t track);
    std::shared_ptr<Synthesizer> synth() const;

    mutable std::mutex mutex_;
    std::weak_ptr<Synthesizer> synthesizer_;
    bool open_ = false;
    bool running_ = false;
    SequencePtr sequence_;
    std::vector<Timed> timeline_;
    int64_t length_ = 0;
    double position_ = 0.0;  // microseconds
    std::size_t next_ = 0;
    std::vector<bool> muted_;
    std::vector<std::array<std::bitset<128>, 16>> sounding_;  // per track, channel, key
    std::vector<std::weak_ptr<MetaListener>> listeners_;
};

using SequencerPtr = std::shared_ptr<Sequencer>;

}  // namespace kq::desktop::media
