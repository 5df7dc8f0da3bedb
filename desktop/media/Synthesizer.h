#pragma once

#include <fluidsynth.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/media/Mixer.h"

namespace kq::desktop::media {

class Sequencer;

// The General MIDI synthesizer: FluidSynth with the system's GM sound font, rendered inside
// our mixer like any line (no audio driver of its own). It is also the clock of the
// sequencers that play on it: before each slice of samples it lets them send what is due.
//
// A channel holds no instrument (and none of the font's samples are loaded for it) until it is
// used: a program change selects one, and the first note on a channel that had none selects
// program 0 of the channel's bank (the standard drum kit on the drum channel, 9 counted from 0),
// as a General MIDI device starts. The GM font's samples are large; the packaged music uses a few channels only.
class Synthesizer : public Mixer::Source, public std::enable_shared_from_this<Synthesizer> {
public:
    static constexpr const char* SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    static constexpr const char* FALLBACK_SOUND_FONT = "/usr/share/sounds/sf2/default-GM.sf2";

    ~Synthesizer() override;
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // The process's one synthesizer (made, not opened, on the first call).
    static std::shared_ptr<Synthesizer> getDefault();
    // The library's error lines (warnings of ours) and warning lines (debug lines): it repeats
    // some for every event of a flood (a full event queue, one line per note of a file of 65,535
    // tracks), so each kind of text (the same but for its numbers) is logged once and then
    // counted, for at most MAX_LIBRARY_ERRORS kinds of each; the counts are written when the
    // synthesizer closes, or by reportLibraryLines (which writes the sequencers' held-back
    // lines too).
    static constexpr std::size_t MAX_LIBRARY_ERRORS = 64;
    static void libraryError(std::string_view message);
    static void libraryWarning(std::string_view message);
    static void reportLibraryLines();

    // Loads the sound font at the chosen mixer's rate (the first time) and attaches to that
    // mixer. Fails with LineUnavailableException.
    void open();
    void close();
    bool isOpen() const;
    bool hasSoundBank() const;
    int32_t getChannelCount() const { return 16; }

    // A channel message (note on/off, controller, program, pitch bend, pressure); other
    // statuses are ignored. Nothing before open().
    void send(uint8_t status, uint8_t data1, uint8_t data2);
    // The controller's current value on the channel, or -1 when not open.
    int32_t getController(int32_t channel, int32_t controller) const;
    // Hands an event to the mixer's event thread.
    void post(std::function<void()> event);
    // The number of voices sounding.
    int32_t getActiveVoices() const;
    // Whether an instrument is selected on the channel (false when not open).
    bool hasInstrument(int32_t channel) const;

    void addSequencer(const std::shared_ptr<Sequencer>& sequencer);
    void removeSequencer(const Sequencer* sequencer);

    void mix(float* stereo, int32_t frames, float rate) override;

private:
    Synthesizer() = default;
    // Under mutex_: before a note on a channel without an instrument, the default one.
    void selectDefaultInstrument(int channel);
    // Under mutex_: every channel back to no instrument (its samples are released).
    void unselectInstruments();

    mutable std::mutex mutex_;  // the FluidSynth objects and the mixer
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFont_ = -1;
    // The channels on which an instrument was asked for (by a program change or a first note)
    // since the last reset: a channel whose program is missing from the font is not asked again
    // at every note.
    std::bitset<16> selected_;
    std::weak_ptr<Mixer> mixer_;
    bool attached_ = false;

    std::mutex sequencersMutex_;  // taken by mix() while it clocks them
    std::vector<std::shared_ptr<Sequencer>> sequencers_;
};

using SynthesizerPtr = std::shared_ptr<Synthesizer>;

}  // namespace kq::desktop::media
