/*
 * Maps the calls of a general sound onto a sequencer and reports START and STOP to the listener in
 * pairs. Callers and the end-of-track event can arrive on different threads, so they share two
 * flags under mutex_: one says that a STOP is still owed, the other that a pause stopped the
 * sequencer. The sequencer is started and stopped, and reports are sent, with that lock let go.
 */
#include "desktop/media/MIDISound.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "desktop/media/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::media {

// Two steps, because the listener is registered through a shared pointer to the sound, which does
// not exist until the constructor has returned.
std::shared_ptr<MIDISound> MIDISound::create(SequencerPtr sequencer) {
    auto sound = std::shared_ptr<MIDISound>(new MIDISound(std::move(sequencer)));
    if (sound->src_) sound->src_->addMetaListener(sound);
    return sound;
}

MIDISound::MIDISound(SequencerPtr sequencer) : src_(std::move(sequencer)) {}

MIDISound::~MIDISound() {
    kq::core::Log::note(this, "finalize..");
    release();
}

SequencerPtr MIDISound::sequencer() const {
    std::lock_guard guard(mutex_);
    return src_;
}

void MIDISound::reportStop() {
    {
        std::lock_guard guard(mutex_);
        // Stop() and the end-of-track event both come here; whichever clears the flag first
        // reports, the other returns, so one START never gets two STOPs.
        if (!reported_) return;
        reported_ = false;
    }
    report(kq::media::IMediaListener::STOP);
}

bool MIDISound::start() {
    const auto seq = sequencer();
    if (!seq) return false;
    seq->start();
    bool first;
    {
        std::lock_guard guard(mutex_);
        heldByPause_ = false;
        // Starting again before a STOP, for example after a pause, sends no second START.
        first = !reported_;
        reported_ = true;
    }
    if (first) report(kq::media::IMediaListener::START);
    return true;
}

bool MIDISound::stop() {
    if (const auto seq = sequencer(); seq && seq->isRunning()) seq->stop();
    {
        std::lock_guard guard(mutex_);
        heldByPause_ = false;
    }
    reportStop();
    return true;
}

bool MIDISound::pause() {
    kq::media::Sound::pause();
    const auto seq = sequencer();
    // The flag is set just for a sequencer that was running, so resume() cannot start music that
    // had not been playing.
    if (seq && seq->isRunning()) {
        seq->stop();
        std::lock_guard guard(mutex_);
        heldByPause_ = true;
    }
    return true;
}

bool MIDISound::resume() {
    kq::media::Sound::resume();
    paused_ = false;
    bool held;
    {
        std::lock_guard guard(mutex_);
        // Reading and clearing in one step makes a second resume() do nothing.
        held = std::exchange(heldByPause_, false);
    }
    if (const auto seq = sequencer(); held && seq) seq->start();
    return true;
}

bool MIDISound::isPlaying() {
    const auto seq = sequencer();
    return seq && seq->isRunning();
}

bool MIDISound::finished() { return !isPlaying(); }

bool MIDISound::isFinished() {
    const auto seq = sequencer();
    return seq && seq->getMicrosecondPosition() == seq->getMicrosecondLength();
}

bool MIDISound::prepare() {
    const auto seq = sequencer();
    return seq && seq->isOpen();
}

bool MIDISound::release() {
    SequencerPtr seq;
    {
        std::lock_guard guard(mutex_);
        if (!src_) return false;
        seq = src_;
    }
    kq::core::Log::note(this, "released");
    if (!seq->isOpen()) return false;
    seq->close();
    seq->removeMetaListener(this);
    std::lock_guard guard(mutex_);
    // The local `seq` still holds the sequencer here, so its destructor cannot run under the lock.
    src_.reset();
    return true;
}

bool MIDISound::rewind() { return setPos(0); }

bool MIDISound::setPos(int64_t) {
    if (const auto seq = sequencer()) seq->setMicrosecondPosition(0);
    return true;
}

bool MIDISound::loop(int32_t) { return true; }

int32_t MIDISound::loops() { return loops_; }

bool MIDISound::setVolume(float value) {
    // Full volume 1.0 gives 127, the highest value a MIDI data byte can hold. A factor of 1.5
    // gives about 190, which is logged and not sent, and the answer is still true.
    const int32_t level = util::Numbers::toInt(value * 127.0f);
    if (level < 0 || level > 127) {
        kq::core::Log::error(this, "invalid MIDI data: channel volume " + std::to_string(level));
        return true;
    }
    try {
        const auto synth = Synthesizer::getDefault();
        synth->open();
        for (int channel = 0; channel < 16; ++channel) {
            // 0xB0 is the control change status for the first channel; adding 0 to 15 addresses
            // each of the sixteen.
            synth->send(static_cast<uint8_t>(0xB0 + channel), 7, static_cast<uint8_t>(level));
        }
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
    }
    return true;
}

bool MIDISound::setMute(bool flag) {
    if (const auto seq = sequencer()) {
        for (int32_t track = 0; track < seq->getTrackCount(); ++track) seq->setTrackMute(track, flag);
    }
    return true;
}

bool MIDISound::setGain(float) { return false; }
bool MIDISound::setPan(float) { return false; }
bool MIDISound::setBalance(float) { return false; }
bool MIDISound::setPitch(float) { return false; }

std::shared_ptr<void> MIDISound::getSrc() { return sequencer(); }

// An event that arrives after stop() has already reported still writes the note, but reportStop()
// then sends nothing.
void MIDISound::meta(int32_t type, const std::vector<uint8_t>&) {
    if (type != Sequencer::END_OF_TRACK || !getListener()) return;
    kq::core::Log::note(this, "finished");
    reportStop();
}

}  // namespace kq::desktop::media
