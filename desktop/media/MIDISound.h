#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/media/Sequencer.h"
#include "engine/media/Sound.h"

namespace kq::desktop::media {

// MIDI music played by a sequencer on the General MIDI synthesizer. It plays once. Like the
// other kinds it reports START when it starts and STOP when it ends (the note "finished") or
// is stopped, so volume, mute and focus-loss pausing reach it; a pause holds the sequencer.
// Volume is sent to the synthesizer as channel volume (controller 7) on all 16 channels.
class MIDISound : public kq::media::Sound, public Sequencer::MetaListener {
public:
    // Wraps an opened sequencer that holds the sequence.
    static std::shared_ptr<MIDISound> create(SequencerPtr sequencer);
    // Writes the note "finalize.." and releases the sequencer.
    ~MIDISound() override;

    bool start() override;
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool isPlaying() override;
    bool finished() override;
    bool isFinished() override;
    bool prepare() override;
    bool release() override;
    bool rewind() override;
    bool setPos(int64_t position) override;
    // Ignored: MIDI sounds play once.
    bool loop(int32_t count) override;
    int32_t loops() override;
    bool setVolume(float value) override;
    // Every track of the sequence muted or not.
    bool setMute(bool flag) override;
    bool setGain(float value) override;
    bool setPan(float value) override;
    bool setBalance(float value) override;
    bool setPitch(float value) override;
    std::shared_ptr<void> getSrc() override;

    // The sequencer's meta events (mixer event thread): the end of the sequence reports STOP.
    void meta(int32_t type, const std::vector<uint8_t>& data) override;

private:
    explicit MIDISound(SequencerPtr sequencer);
    SequencerPtr sequencer() const;
    void reportStop();

    mutable std::recursive_mutex mutex_;
    SequencerPtr src_;
    int32_t loops_ = 1;
    bool reported_ = false;      // START reported and STOP not yet
    bool heldByPause_ = false;   // a pause stopped the sequencer
};

}  // namespace kq::desktop::media
