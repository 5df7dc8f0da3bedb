/*
 * Plays a Sequence by sending its channel messages to a Synthesizer as time passes. setSequence()
 * merges the tracks into one timeline in microseconds with the tempo changes already worked in, so
 * advance() just moves the position by the frames given and sends what has come due. sounding_
 * notes the keys left on for each track and channel, which lets stopping, seeking, muting and the
 * end silence them. mutex_ guards the state shared by the callers and advance(). A sequence is
 * heard only after open(), setSequence() and start().
 */
#include "desktop/media/Sequencer.h"

#include <algorithm>
#include <string>

#include "desktop/media/LineUnavailableException.h"
#include "engine/core/Log.h"
#include "engine/core/LogCause.h"
#include "desktop/media/Synthesizer.h"
#include "engine/engine/AudioPlayer.h"

namespace kq::desktop::media {

namespace {

// Never destroyed: sequencers on the mixer's threads may set sequences until the process ends.
// A file past the length is met again each time the music starts over (many times a second
// when it ends at once), so each text is written once and then counted.
kq::core::Log::Cause& overruns() {
    static auto* const cause = new kq::core::Log::Cause("MIDI sequences past the length limit", 16);
    return *cause;
}

}  // namespace

void Sequencer::reportOverruns() { overruns().report(); }

std::shared_ptr<Sequencer> Sequencer::create() { return std::shared_ptr<Sequencer>(new Sequencer()); }

// Callers take this reference before they lock mutex_ themselves. Being declared first, it is also
// dropped after their lock, so a synthesizer whose last reference this is does not die under
// mutex_.
std::shared_ptr<Synthesizer> Sequencer::synth() const {
    std::lock_guard guard(mutex_);
    return synthesizer_.lock();
}

void Sequencer::open(const std::shared_ptr<Synthesizer>& synthesizer) {
    if (!synthesizer) throw LineUnavailableException("no synthesizer");
    // Opened first: if this throws, the sequencer keeps its former state.
    synthesizer->open();
    {
        std::lock_guard guard(mutex_);
        synthesizer_ = synthesizer;
        open_ = true;
    }
    synthesizer->addSequencer(shared_from_this());
}

void Sequencer::close() {
    // Must come before synthesizer_ is reset, since stop() needs it to release the sounding notes.
    stop();
    std::shared_ptr<Synthesizer> synthesizer;
    {
        std::lock_guard guard(mutex_);
        if (!open_) return;
        open_ = false;
        synthesizer = synthesizer_.lock();
        synthesizer_.reset();
    }
    if (synthesizer) synthesizer->removeSequencer(this);
}

bool Sequencer::isOpen() const {
    std::lock_guard guard(mutex_);
    return open_;
}

void Sequencer::setSequence(const SequencePtr& sequence) {
    std::vector<Timed> timeline;
    int64_t length = 0;
    if (sequence) {
        const auto& tracks = sequence->getTracks();
        struct Ticked {
            int64_t tick;
            int32_t track;
            // Points into the sequence; the timeline stays valid because sequence_ holds that
            // sequence for as long as the timeline is in use.
            const Sequence::Event* event;
        };
        std::vector<Ticked> all;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            for (const auto& e : tracks[t]) all.push_back({e.tick, static_cast<int32_t>(t), &e});
        }
        // Stable, so events of the same tick keep their track and file order. A note-off followed
        // by a note-on of the same key must not change places, or the new note would be cut at
        // once.
        std::stable_sort(all.begin(), all.end(), [](const Ticked& a, const Ticked& b) { return a.tick < b.tick; });
        const double resolution = sequence->getResolution();
        // Microseconds per tick. SMPTE time at 25 frames of 40 ticks gives 1000; otherwise MIDI's
        // default tempo of 500,000 per quarter note applies, about 1041.67 at 480 ticks.
        double perTick = sequence->isSmpte() ? 1.0e6 / (sequence->getFramesPerSecond() * resolution)
                                             : 500000.0 / resolution;
        // Times stay in microseconds below MAX_LENGTH, where a double is exact to far below
        // one microsecond; the first event beyond ends the timeline.
        double time = 0.0;
        int64_t lastTick = 0;
        for (const auto& item : all) {
            // The gap is measured at the tempo in force before this event; a tempo event changes
            // perTick only after its own time is fixed.
            const double next = time + static_cast<double>(item.tick - lastTick) * perTick;
            if (!(next <= static_cast<double>(MAX_LENGTH))) {
                // A fault of the file, not of the program: a warning without the call stack.
                const std::string text = "sequence longer than " + std::to_string(MAX_LENGTH / 1'000'000) +
                                         " s: it ends at tick " + std::to_string(lastTick) + ", " +
                                         std::to_string(all.size() - timeline.size()) + " events dropped";
                overruns().warning("Sequencer", text, text);
                break;
            }
            time = next;
            lastTick = item.tick;
            timeline.push_back({static_cast<int64_t>(time), item.track, item.event});
            const auto& e = *item.event;
            if (!sequence->isSmpte() && e.metaType == 0x51 && e.data.size() >= 3) {
                // Three bytes, highest first, of microseconds per quarter note: 07 A1 20 is
                // 500,000. A tempo of 0 is ignored, as it would put all later events at one
                // moment.
                const uint32_t tempo = uint32_t{e.data[0]} << 16 | uint32_t{e.data[1]} << 8 | e.data[2];
                if (tempo > 0) perTick = tempo / resolution;
            }
        }
        length = static_cast<int64_t>(time);
    }
    // Locked only now, so sorting a long file does not hold up advance(). The tables by track are
    // replaced together with the timeline, because advance() indexes them with its track numbers.
    std::lock_guard guard(mutex_);
    sequence_ = sequence;
    timeline_ = std::move(timeline);
    length_ = length;
    position_ = 0.0;
    next_ = 0;
    const std::size_t tracks = sequence ? sequence->getTracks().size() : 0;
    muted_.assign(tracks, false);
    sounding_.assign(tracks, {});
}

// Plays on from the current position. After the end that is still length_, so the position must be
// set back first for the music to be heard again.
void Sequencer::start() {
    std::lock_guard guard(mutex_);
    if (!open_ || !sequence_) return;
    running_ = true;
}

void Sequencer::stop() {
    const auto synthesizer = synth();
    std::lock_guard guard(mutex_);
    if (!running_) return;
    // The position stays, so start() continues from here.
    running_ = false;
    if (synthesizer) releaseNotes(*synthesizer, -1);
}

bool Sequencer::isRunning() const {
    std::lock_guard guard(mutex_);
    return running_;
}

void Sequencer::setMicrosecondPosition(int64_t position) {
    const auto synthesizer = synth();
    std::lock_guard guard(mutex_);
    position_ = static_cast<double>(std::clamp<int64_t>(position, 0, length_));
    // The first event at or after the position. With events at 0, 500, 500 and 900, position 500
    // gives index 1, so both events at 500 are still sent. The search relies on the timeline being
    // in order of time.
    next_ = static_cast<std::size_t>(
        std::lower_bound(timeline_.begin(), timeline_.end(), static_cast<int64_t>(position_),
                         [](const Timed& t, int64_t p) { return t.time < p; }) -
        timeline_.begin());
    if (synthesizer) releaseNotes(*synthesizer, -1);
}

int64_t Sequencer::getMicrosecondPosition() const {
    std::lock_guard guard(mutex_);
    return static_cast<int64_t>(position_);
}

int64_t Sequencer::getMicrosecondLength() const {
    std::lock_guard guard(mutex_);
    return length_;
}

void Sequencer::setTrackMute(int32_t track, bool mute) {
    const auto synthesizer = synth();
    std::lock_guard guard(mutex_);
    if (track < 0 || track >= static_cast<int32_t>(muted_.size())) return;
    muted_[static_cast<std::size_t>(track)] = mute;
    // Muting holds back new notes only, so those already sounding on the track are ended here.
    if (mute && synthesizer) releaseNotes(*synthesizer, track);
}

bool Sequencer::getTrackMute(int32_t track) const {
    std::lock_guard guard(mutex_);
    return track >= 0 && track < static_cast<int32_t>(muted_.size()) && muted_[static_cast<std::size_t>(track)];
}

int32_t Sequencer::getTrackCount() const {
    std::lock_guard guard(mutex_);
    return static_cast<int32_t>(muted_.size());
}

void Sequencer::addMetaListener(const std::shared_ptr<MetaListener>& listener) {
    std::lock_guard guard(mutex_);
    listeners_.push_back(listener);
}

// Listeners that no longer exist are cleared out along the way.
void Sequencer::removeMetaListener(const MetaListener* listener) {
    std::lock_guard guard(mutex_);
    std::erase_if(listeners_, [listener](const std::weak_ptr<MetaListener>& l) {
        const auto held = l.lock();
        return !held || held.get() == listener;
    });
}

// Sends a note-off for each key marked as sounding, on one track or, with -1, on all. The caller
// must hold mutex_.
void Sequencer::releaseNotes(Synthesizer& synthesizer, int32_t track) {
    // One track is released alone: muting every track of a file of 65,535 goes through this
    // once per track.
    const std::size_t from = track >= 0 ? static_cast<std::size_t>(track) : 0;
    // A track beyond the table gives an end no greater than from, so nothing is done.
    const std::size_t to = track >= 0 ? std::min(from + 1, sounding_.size()) : sounding_.size();
    for (std::size_t t = from; t < to; ++t) {
        for (int channel = 0; channel < 16; ++channel) {
            auto& keys = sounding_[t][static_cast<std::size_t>(channel)];
            if (keys.none()) continue;
            for (int key = 0; key < 128; ++key) {
                if (keys.test(static_cast<std::size_t>(key))) {
                    synthesizer.send(static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0);
                }
            }
            keys.reset();
        }
    }
}

void Sequencer::advance(Synthesizer& synthesizer, int32_t frames, float rate) {
    std::vector<std::weak_ptr<MetaListener>> listeners;
    {
        std::lock_guard guard(mutex_);
        if (!running_ || rate <= 0.0f) return;
        // 441 frames at 44,100 Hz move the position by 10,000 microseconds.
        const double end = position_ + static_cast<double>(frames) * 1.0e6 / rate;
        // Events due by the end of the block are sent at once, including one exactly at its end.
        while (next_ < timeline_.size() && static_cast<double>(timeline_[next_].time) <= end) {
            const Timed& item = timeline_[next_++];
            const Sequence::Event& e = *item.event;
            // Meta and system-exclusive events are not sent; tempo changes took effect when the
            // timeline was built.
            if (!e.isChannel()) continue;
            const auto track = static_cast<std::size_t>(item.track);
            const int kind = e.status & 0xF0;
            const auto channel = static_cast<std::size_t>(e.status & 0x0F);
            // A note-on with velocity 0 is a note-off by the MIDI standard and falls to the branch
            // below.
            if (kind == 0x90 && e.data2 > 0) {
                // Only note-ons are held back. Note-offs, programs and controllers of a muted
                // track still go out, so it sounds right once it is unmuted.
                if (muted_[track]) continue;
                sounding_[track][channel].set(e.data1);
            } else if (kind == 0x80 || kind == 0x90) {
                sounding_[track][channel].reset(e.data1);
            }
            synthesizer.send(e.status, e.data1, e.data2);
        }
        position_ = end;
        // The end needs both: every event taken and the length reached.
        if (next_ < timeline_.size() || position_ < static_cast<double>(length_)) return;
        position_ = static_cast<double>(length_);
        running_ = false;
        releaseNotes(synthesizer, -1);
        // Copied under the lock and called later without it, so a listener may call back into this
        // sequencer.
        listeners = listeners_;
    }
    if (listeners.empty()) return;
    // self keeps the sequencer alive until the posted call has run; the listeners are held weakly,
    // and one that has gone by then is passed over.
    synthesizer.post([self = shared_from_this(), listeners = std::move(listeners)] {
        const std::vector<uint8_t> none;
        for (const auto& weak : listeners) {
            auto listener = weak.lock();
            if (!listener) continue;
            listener->meta(END_OF_TRACK, none);
            // The sound's last reference goes on the main thread.
            if (listener.use_count() == 1) {
                // The empty function only carries the reference, which is let go when the function
                // is destroyed.
                kq::engine::AudioPlayer::handToMainThread([keep = std::move(listener)] {});
            }
        }
    });
}

}  // namespace kq::desktop::media
