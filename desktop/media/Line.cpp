/*
 * Carries what playback lines share: opening and closing against a mixer, the controls, event
 * delivery and sample arithmetic. openOn checks the format, builds the controls and attaches the
 * line, after which levels and step turn the current control values into factors for a subclass's
 * mix. listMutex_ guards the controls and listeners, stateMutex_ the playing state, and the code
 * here does not hold both at once.
 */
#include "desktop/media/Line.h"

#include <algorithm>
#include <cmath>

#include "desktop/media/LineUnavailableException.h"
#include "engine/engine/AudioPlayer.h"

namespace kq::desktop::media {

Line::Line(std::weak_ptr<Mixer> mixer, AudioFormat format) : format_(std::move(format)), mixer_(std::move(mixer)) {}

std::vector<ControlPtr> Line::getControls() const {
    std::lock_guard guard(listMutex_);
    return controls_;
}

ControlPtr Line::getControl(Control::Type type) const {
    std::lock_guard guard(listMutex_);
    for (const auto& control : controls_) {
        if (control->getType() == type) return control;
    }
    return nullptr;
}

void Line::checkFormat(const AudioFormat& format) {
    // The rate tests are negated so that NaN, for which both comparisons are false, is refused as
    // well.
    if (format.encoding != AudioFormat::Encoding::PCM_SIGNED || format.sampleSizeInBits < 8 ||
        format.sampleSizeInBits > 32 || format.sampleSizeInBits % 8 != 0 || format.channels < 1 ||
        format.channels > AudioFormat::MAX_CHANNELS || !(format.sampleRate > 0.0f) ||
        !(format.sampleRate <= AudioFormat::MAX_SAMPLE_RATE)) {
        throw LineUnavailableException("line does not support format " + format.toString());
    }
}

// A refused format or a mixer that is gone throws before anything is changed here. The line must
// be owned by a shared_ptr, since shared_from_this is used to attach and to send.
void Line::openOn(const AudioFormat& format) {
    checkFormat(format);
    const auto mixer = getMixer();
    if (!mixer) throw LineUnavailableException("the line's mixer is gone");
    {
        std::lock_guard guard(listMutex_);
        format_ = format;
        format_.frameSize = format.channels * (format.sampleSizeInBits / 8);
        // Reopening makes fresh controls at their defaults, so a control fetched earlier no longer
        // affects the line.
        controls_.clear();
        // 0 dB is the line's own level; +6 dB doubles it.
        gain_ = std::make_shared<Control>(Control::Type::MASTER_GAIN, -80.0f, 6.0206f, 0.01f, -1, 0.0f, "dB");
        mute_ = std::make_shared<Control>(Control::Type::MUTE, false);
        pan_ = std::make_shared<Control>(Control::Type::PAN, -1.0f, 1.0f, 1.0f / 64.0f, -1, 0.0f, "");
        balance_ = format.channels >= 2
                       ? std::make_shared<Control>(Control::Type::BALANCE, -1.0f, 1.0f, 1.0f / 64.0f, -1, 0.0f, "")
                       : nullptr;
        rate_ = std::make_shared<Control>(Control::Type::SAMPLE_RATE, 1000.0f, 384000.0f, 1.0f, -1,
                                          format.sampleRate, "FPS");
        controls_ = {gain_, mute_, pan_};
        if (balance_) controls_.push_back(balance_);
        controls_.push_back(rate_);
    }
    mixer->attach(std::static_pointer_cast<Mixer::Source>(shared_from_this()));
    open_ = true;
    send(EventType::OPEN);
}

void Line::close() {
    // The exchange lets only one of several concurrent callers go on to detach and send CLOSE.
    if (!open_.exchange(false)) return;
    {
        // Waits for a buffer that Clip::mix is filling under this lock. With open_ already false,
        // Clip::start cannot set the flags again afterwards.
        std::lock_guard guard(stateMutex_);
        running_ = false;
        active_ = false;
    }
    if (const auto mixer = getMixer()) mixer->detach(this);
    send(EventType::CLOSE);
}

void Line::addListener(const std::shared_ptr<Listener>& listener) {
    std::lock_guard guard(listMutex_);
    listeners_.push_back(listener);
}

void Line::removeListener(const Listener* listener) {
    std::lock_guard guard(listMutex_);
    // Expired entries are cleared out on the way. An event already posted can still reach the
    // listener, as send works on a copy of the list.
    std::erase_if(listeners_, [listener](const std::weak_ptr<Listener>& l) {
        const auto held = l.lock();
        return !held || held.get() == listener;
    });
}

void Line::send(EventType type) {
    const auto mixer = getMixer();
    if (!mixer) return;
    std::vector<std::weak_ptr<Listener>> listeners;
    {
        std::lock_guard guard(listMutex_);
        listeners = listeners_;
    }
    if (listeners.empty()) return;
    mixer->post([line = shared_from_this(), listeners = std::move(listeners), type] {
        for (const auto& weak : listeners) {
            auto listener = weak.lock();
            if (!listener) continue;
            listener->update(line, type);
            // A listener (a sound) that everyone else let go of meanwhile goes on the main
            // thread, not on this one.
            if (listener.use_count() == 1) {
                kq::engine::AudioPlayer::handToMainThread([keep = std::move(listener)] {});
            }
        }
    });
}

// Computes 10^(db/20): -20 dB gives 0.1 and 6.0206 dB about 2. At -80 dB the power would still be
// 0.0001, so silence is forced there.
float Line::toLinear(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

void Line::levels(float& left, float& right) const {
    ControlPtr gain, mute, pan, balance;
    {
        std::lock_guard guard(listMutex_);
        gain = gain_;
        mute = mute_;
        pan = pan_;
        balance = balance_;
    }
    if (!gain || (mute && mute->getState())) {
        left = right = 0.0f;
        return;
    }
    const float g = toLinear(gain->getValue());
    float p = pan ? pan->getValue() : 0.0f;
    // Pan and balance add up, and only the side turned away from is lowered: pan 0.75 with balance
    // 0.5 is held at 1, so left is silent and right keeps the full gain.
    if (balance) p = std::clamp(p + balance->getValue(), -1.0f, 1.0f);
    left = g * (p > 0.0f ? 1.0f - p : 1.0f);
    right = g * (p < 0.0f ? 1.0f + p : 1.0f);
}

double Line::step(float outputRate) const {
    ControlPtr rate;
    {
        std::lock_guard guard(listMutex_);
        rate = rate_;
    }
    const double source = rate ? rate->getValue() : format_.sampleRate;
    // A 22050 Hz source on a 44100 Hz output gives 0.5, so each source frame spans two output
    // frames.
    return outputRate > 0.0f ? source / outputRate : 1.0;
}

float Line::sampleAt(const uint8_t* data, const AudioFormat& format) {
    const int32_t bytes = format.sampleSizeInBits / 8;
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) {
        // Bytes are gathered from the most significant down, whichever order the data has.
        const uint32_t b = data[format.bigEndian ? i : bytes - 1 - i];
        value = (value << 8) | b;
    }
    // Sign-extend from the sample's width.
    const int32_t shift = 32 - bytes * 8;
    // Moves the sample's top bit to bit 31, and the signed shift back copies it down: 16-bit
    // 0x8000 becomes -32768, which divided by 32768 gives -1.
    const auto signedValue = static_cast<int32_t>(value << shift) >> shift;
    const double full = std::ldexp(1.0, bytes * 8 - 1);
    return static_cast<float>(signedValue / full);
}

}  // namespace kq::desktop::media
