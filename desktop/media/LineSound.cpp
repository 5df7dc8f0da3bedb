/*
 * Applies a sound's volume, pan, pitch and similar settings to the controls of its current line.
 * The setters for volume, mute, pan, balance and pitch first record the wanted value in syncTo_
 * and then pass it to the line's control, so a setting made without a line is kept even though the
 * call returns false. soundMutex_ guards the line pointer and the recorded values.
 */
#include "desktop/media/LineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/engine/AudioPlayer.h"

namespace kq::desktop::media {

float LineSound::GainToDB(float g) {
    // A negative or NaN factor would give a NaN level; it is silence, as 0 is.
    if (!(g > 0.0f)) return GAIN_DB_MIN;
    const float db = 20.0f * std::log10(g);
    return std::clamp(db, GAIN_DB_MIN, GAIN_DB_MAX);
}

// Returns a copy of the pointer, so the line stays alive for the caller even if setLine replaces
// it meanwhile.
LinePtr LineSound::line() const {
    std::lock_guard guard(soundMutex_);
    return src_;
}

void LineSound::setLine(LinePtr line) {
    std::lock_guard guard(soundMutex_);
    src_ = std::move(line);
}

ControlPtr LineSound::getControl(Control::Type type) const {
    const auto l = line();
    return l ? l->getControl(type) : nullptr;
}

// A control of the other kind counts as absent; otherwise a flag control would answer with its
// unused float value.
float LineSound::get(Control::Type type, float def) const {
    const auto control = getControl(type);
    return control && control->isFloat() ? control->getValue() : def;
}

bool LineSound::get(Control::Type type, bool def) const {
    const auto control = getControl(type);
    return control && !control->isFloat() ? control->getState() : def;
}

bool LineSound::set(Control::Type type, float value) {
    const auto control = getControl(type);
    if (!control || !control->isFloat()) return false;
    control->setValue(value);
    return true;
}

bool LineSound::set(Control::Type type, bool value) {
    const auto control = getControl(type);
    if (!control || control->isFloat()) return false;
    control->setState(value);
    return true;
}

bool LineSound::setVolume(float value) {
    float db;
    {
        std::lock_guard guard(soundMutex_);
        // The sound's own gain scales the requested volume before the conversion: 0.5 * 0.5 = 0.25
        // is about -12 dB.
        db = GainToDB(value * gain_);
        syncTo_.gainDb = db;
    }
    return set(Control::Type::MASTER_GAIN, db);
}

bool LineSound::setGain(float value) {
    {
        std::lock_guard guard(soundMutex_);
        gain_ = value;
    }
    // A playing sound has the volume for its tag times the overall volume applied again, now with
    // the new gain; otherwise the gain just waits for the next setVolume.
    if (isPlaying()) {
        const int32_t tag = isSound() ? TAG_SOUND : TAG_TRACK;
        setVolume(kq::engine::AudioPlayer::getVolume(tag) * kq::engine::AudioPlayer::getVolume());
    }
    return true;
}

bool LineSound::setMute(bool flag) {
    {
        std::lock_guard guard(soundMutex_);
        syncTo_.mute = flag;
    }
    return set(Control::Type::MUTE, flag);
}

bool LineSound::setPan(float value) {
    {
        std::lock_guard guard(soundMutex_);
        syncTo_.pan = value;
    }
    return set(Control::Type::PAN, value);
}

bool LineSound::setBalance(float value) {
    {
        std::lock_guard guard(soundMutex_);
        syncTo_.balance = value;
    }
    // Line::openOn makes no balance control for mono lines, so pan stands in there.
    if (getControl(Control::Type::BALANCE)) return set(Control::Type::BALANCE, value);
    return set(Control::Type::PAN, value);
}

bool LineSound::setPitch(float value) {
    float rate;
    {
        std::lock_guard guard(soundMutex_);
        syncTo_.pitch = value;
        // The line's rate is read once and kept, so pitches don't build on one another: at 44100
        // Hz, 2.0 sets 88200 and a later 1.0 sets 44100 again.
        if (srcSampleRate_ < 0.0f) srcSampleRate_ = get(Control::Type::SAMPLE_RATE, -1.0f);
        rate = srcSampleRate_;
    }
    if (rate < 0.0f) return false;
    return set(Control::Type::SAMPLE_RATE, value * rate);
}

bool LineSound::loop(int32_t count) {
    std::lock_guard guard(soundMutex_);
    loops_ = count;
    return true;
}

int32_t LineSound::loops() {
    std::lock_guard guard(soundMutex_);
    return loops_;
}

bool LineSound::rewind() {
    setPos(0);
    return true;
}

std::shared_ptr<void> LineSound::getSrc() { return line(); }

LineSound::SyncData LineSound::syncTo() const {
    std::lock_guard guard(soundMutex_);
    return syncTo_;
}

float LineSound::getGain() const {
    std::lock_guard guard(soundMutex_);
    return gain_;
}

}  // namespace kq::desktop::media
