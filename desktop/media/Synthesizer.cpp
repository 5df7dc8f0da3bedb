/*
 * Turns MIDI channel messages into sound with FluidSynth and adds the result to the mixer's
 * output. open() builds the library objects once and attaches to the chosen mixer, whose callback
 * then runs mix(): the sequencers advance by a slice, their messages come in through send(), and
 * the slice is rendered. sequencersMutex_ guards the sequencer list and mutex_ the library
 * objects; mix() takes them in that order. close() silences and detaches but keeps the library
 * objects, so a later open() need not load the font again.
 */
#include "desktop/media/Synthesizer.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>

#include "desktop/media/LineUnavailableException.h"
#include "desktop/media/Sequencer.h"
#include "engine/core/Log.h"
#include "engine/core/LogCause.h"

namespace kq::desktop::media {

namespace {

void quietFluid() {
    // FluidSynth prints to stderr by default; its warnings go to our log instead.
    static std::once_flag once;
    // The library's log functions are set for the whole process, so once is enough. A null
    // function drops the lines of that level.
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, [](int, const char* m, void*) { kq::core::Log::error("FluidSynth", m); }, nullptr);
        fluid_set_log_function(FLUID_ERR, [](int, const char* m, void*) { Synthesizer::libraryError(m ? m : ""); }, nullptr);
        fluid_set_log_function(FLUID_WARN, [](int, const char* m, void*) { Synthesizer::libraryWarning(m ? m : ""); }, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// The library's lines of one kind differ in their numbers only (a channel, a key, a voice).
std::string kindOf(std::string_view message) {
    // Each run of digits becomes one '#', so "channel 3 key 60" and "channel 12 key 7" both give
    // "channel # key #" and count as one kind.
    std::string kind;
    for (const char c : message) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit) {
            kind += c;
        } else if (kind.empty() || kind.back() != '#') {
            kind += '#';
        }
    }
    return kind;
}

// Never destroyed: the library's threads may log until the process ends. Their counts are
// written when the synthesizer closes.
kq::core::Log::Cause& libraryErrors() {
    static auto* const cause = new kq::core::Log::Cause("synthesizer errors", Synthesizer::MAX_LIBRARY_ERRORS);
    return *cause;
}

kq::core::Log::Cause& libraryWarnings() {
    static auto* const cause = new kq::core::Log::Cause("synthesizer warnings", Synthesizer::MAX_LIBRARY_ERRORS);
    return *cause;
}

}  // namespace

void Synthesizer::libraryError(std::string_view message) {
    const std::string kind = kindOf(message);
    libraryErrors().warning("FluidSynth", std::string(message) + " (further ones counted)", kind);
}

void Synthesizer::libraryWarning(std::string_view message) {
    const std::string kind = kindOf(message);
    libraryWarnings().debug("FluidSynth", message, kind);
}

void Synthesizer::reportLibraryLines() {
    libraryErrors().report();
    libraryWarnings().report();
    Sequencer::reportOverruns();
}

std::shared_ptr<Synthesizer> Synthesizer::getDefault() {
    static std::mutex m;
    static std::shared_ptr<Synthesizer> instance;
    std::lock_guard guard(m);
    // The constructor is private, so make_shared could not call it. The static pointer keeps the
    // object alive until the process's statics are destroyed.
    if (!instance) instance = std::shared_ptr<Synthesizer>(new Synthesizer());
    return instance;
}

Synthesizer::~Synthesizer() {
    // The synth goes before its settings, because it refers to them while it lives.
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void Synthesizer::open() {
    const auto mixer = Mixer::getChosen();
    if (!mixer) throw LineUnavailableException("no mixer");
    std::shared_ptr<Mixer> previous;
    bool attached = false;
    {
        std::lock_guard guard(mutex_);
        previous = mixer_.lock();
        attached = attached_;
    }
    // The mixer's lock is taken before ours (its callback mixes under it), never inside ours.
    if (attached && previous == mixer && mixer->isAttached(this)) return;
    {
        // Clearing the flag here lets the later check under the lock tell whether another thread
        // finished opening while the lock was released.
        std::lock_guard guard(mutex_);
        // Another mixer was chosen since: the synthesizer moves over to it.
        attached_ = false;
    }
    if (previous && previous != mixer) previous->detach(this);
    // The device first, outside our lock: the callback takes the mixer's lock, then ours.
    mixer->openDevice();
    const float rate = mixer->getSampleRate();
    {
        std::lock_guard guard(mutex_);
        // Another thread got here first; it also does the attaching.
        if (attached_) return;
        if (synth_ == nullptr) {
            quietFluid();
            std::string font = SOUND_FONT;
            std::error_code ec;
            // The error_code overload doesn't throw: a path that can't be examined counts as
            // absent, and the fallback is tried.
            if (!std::filesystem::exists(font, ec)) font = FALLBACK_SOUND_FONT;
            if (!std::filesystem::exists(font, ec)) throw LineUnavailableException("no General MIDI sound font");
            settings_ = new_fluid_settings();
            if (settings_ == nullptr) throw LineUnavailableException("synthesizer settings could not be made");
            fluid_settings_setnum(settings_, "synth.sample-rate", rate);
            // Samples are loaded when a program first uses them: the GM font is large.
            fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
            synth_ = new_fluid_synth(settings_);
            if (synth_ == nullptr) {
                // Nothing half made is kept, so the next open() starts again from the settings.
                delete_fluid_settings(settings_);
                settings_ = nullptr;
                throw LineUnavailableException("synthesizer could not be made");
            }
            // No preset is selected on the channels now: each gets one when it is first used.
            soundFont_ = fluid_synth_sfload(synth_, font.c_str(), 0);
            // A font that fails to load doesn't fail open(): the synthesizer attaches without it,
            // and hasSoundBank() answers false. As synth_ now exists, later calls of open() don't
            // try the font again.
            if (soundFont_ == FLUID_FAILED) {
                soundFont_ = -1;
                kq::core::Log::warning(this, "sound font " + font + " could not be loaded");
            }
        }
        mixer_ = mixer;
        attached_ = true;
    }
    // Attaching takes the mixer's lock, so it waits until mutex_ is released. shared_from_this()
    // needs the object to be owned by a shared_ptr, as getDefault() makes it.
    mixer->attach(std::static_pointer_cast<Mixer::Source>(shared_from_this()));
}

void Synthesizer::close() {
    std::shared_ptr<Mixer> mixer;
    {
        std::lock_guard guard(mutex_);
        if (!attached_) return;
        attached_ = false;
        mixer = mixer_.lock();
        if (synth_ != nullptr) {
            // Channel -1 means all channels. Sounds are cut at once, without their release phase.
            fluid_synth_all_sounds_off(synth_, -1);
            // The reset selects the default program on every channel: they are emptied again.
            fluid_synth_system_reset(synth_);
            unselectInstruments();
        }
    }
    // Detached outside mutex_ for the same lock order as in open().
    if (mixer) mixer->detach(this);
    reportLibraryLines();
}

bool Synthesizer::isOpen() const {
    std::lock_guard guard(mutex_);
    return attached_;
}

bool Synthesizer::hasSoundBank() const {
    std::lock_guard guard(mutex_);
    return soundFont_ >= 0;
}

void Synthesizer::send(uint8_t status, uint8_t data1, uint8_t data2) {
    std::lock_guard guard(mutex_);
    if (synth_ == nullptr) return;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
        case 0x90:
            // In MIDI a note-on with velocity 0 is a note-off. It is handled before the default
            // instrument is chosen, so a mere release loads no samples.
            if (data2 == 0) {
                fluid_synth_noteoff(synth_, channel, data1);
            } else {
                selectDefaultInstrument(channel);
                fluid_synth_noteon(synth_, channel, data1, data2);
            }
            break;
        case 0xA0: fluid_synth_key_pressure(synth_, channel, data1, data2); break;
        case 0xB0: fluid_synth_cc(synth_, channel, data1, data2); break;
        case 0xC0:
            // Marked whether or not the font has the program; otherwise a missing one would be
            // replaced by program 0 at the next note.
            selected_.set(static_cast<std::size_t>(channel));
            fluid_synth_program_change(synth_, channel, data1);
            break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, data1); break;
        // The bend is 14 bits, low seven first: data1 = 0 and data2 = 64 give 64 << 7 = 8192, the
        // centre.
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, (data2 << 7) | data1); break;
        default: break;
    }
}

void Synthesizer::selectDefaultInstrument(int channel) {
    const auto bit = static_cast<std::size_t>(channel);
    if (selected_.test(bit)) return;
    selected_.set(bit);
    // Program 0 of the channel's bank: the bank select it was sent, else bank 0, or the drum
    // bank on the drum channel.
    if (fluid_synth_get_channel_preset(synth_, channel) == nullptr) fluid_synth_program_change(synth_, channel, 0);
}

void Synthesizer::unselectInstruments() {
    for (int channel = 0; channel < getChannelCount(); ++channel) fluid_synth_unset_program(synth_, channel);
    // Without this the next note on a used channel would find its bit set and play with no
    // instrument.
    selected_.reset();
}

bool Synthesizer::hasInstrument(int32_t channel) const {
    std::lock_guard guard(mutex_);
    if (synth_ == nullptr || !attached_ || channel < 0 || channel >= getChannelCount()) return false;
    // Asks the library and not selected_, whose bit is also set for a program the font lacks.
    return fluid_synth_get_channel_preset(synth_, channel) != nullptr;
}

int32_t Synthesizer::getController(int32_t channel, int32_t controller) const {
    std::lock_guard guard(mutex_);
    if (synth_ == nullptr) return -1;
    int value = -1;
    if (fluid_synth_get_cc(synth_, channel, controller, &value) != FLUID_OK) return -1;
    return value;
}

void Synthesizer::post(std::function<void()> event) {
    std::shared_ptr<Mixer> mixer;
    {
        // The mixer is copied out under the lock and called after it, so the two locks are never
        // nested here. If the mixer is gone, the event is dropped.
        std::lock_guard guard(mutex_);
        mixer = mixer_.lock();
    }
    if (mixer) mixer->post(std::move(event));
}

int32_t Synthesizer::getActiveVoices() const {
    std::lock_guard guard(mutex_);
    return synth_ == nullptr ? 0 : fluid_synth_get_active_voice_count(synth_);
}

void Synthesizer::addSequencer(const std::shared_ptr<Sequencer>& sequencer) {
    std::lock_guard guard(sequencersMutex_);
    if (std::find(sequencers_.begin(), sequencers_.end(), sequencer) == sequencers_.end()) {
        sequencers_.push_back(sequencer);
    }
}

void Synthesizer::removeSequencer(const Sequencer* sequencer) {
    // Declared outside the locked block: if this is the last reference, the sequencer is destroyed
    // after the lock is released. Once this returns, mix() no longer advances it.
    std::shared_ptr<Sequencer> removed;
    {
        std::lock_guard guard(sequencersMutex_);
        const auto it = std::find_if(sequencers_.begin(), sequencers_.end(),
                                     [sequencer](const auto& s) { return s.get() == sequencer; });
        if (it == sequencers_.end()) return;
        removed = std::move(*it);
        sequencers_.erase(it);
    }
}

void Synthesizer::mix(float* stereo, int32_t frames, float rate) {
    constexpr int32_t kSlice = 64;
    float left[kSlice];
    float right[kSlice];
    std::lock_guard clock(sequencersMutex_);
    for (int32_t done = 0; done < frames;) {
        // Events are placed to the slice: 150 frames are rendered as 64, 64 and 22. A smaller
        // slice would time notes more finely at the cost of more calls.
        const int32_t n = std::min(kSlice, frames - done);
        // mutex_ must not be held here, because the sequencers call send(), which takes it.
        for (const auto& sequencer : sequencers_) sequencer->advance(*this, n, rate);
        {
            std::lock_guard guard(mutex_);
            if (synth_ == nullptr) return;
            fluid_synth_write_float(synth_, n, left, 0, 1, right, 0, 1);
        }
        for (int32_t i = 0; i < n; ++i) {
            // Added and not assigned, since other sources mix into the same buffer.
            stereo[2 * (done + i)] += left[i];
            stereo[2 * (done + i) + 1] += right[i];
        }
        done += n;
    }
}

}  // namespace kq::desktop::media
