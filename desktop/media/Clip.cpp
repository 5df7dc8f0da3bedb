/*
 * Plays decoded samples from memory by adding them, resampled and scaled, into a stereo buffer.
 * Opening stores the samples and then attaches through Line::openOn; start, stop and loop only
 * change flags and the loop count, while mix advances the position and notices the end. These
 * members are guarded by stateMutex_, and START and STOP are sent after that lock is released.
 */
#include "desktop/media/Clip.h"

#include <algorithm>
#include <cmath>

#include "desktop/media/LineUnavailableException.h"

namespace kq::desktop::media {

std::shared_ptr<Clip> Clip::create(std::weak_ptr<Mixer> mixer, AudioFormat format, int32_t bufferSize) {
    return std::shared_ptr<Clip>(new Clip(std::move(mixer), std::move(format), bufferSize));
}

Clip::Clip(std::weak_ptr<Mixer> mixer, AudioFormat format, int32_t bufferSize)
    : Line(std::move(mixer), std::move(format)), bufferSize_(bufferSize) {}

void Clip::open(const AudioFormat& format, const std::vector<uint8_t>& data) {
    if (isOpen()) return;
    if (format.sampleSizeInBits < 8 || format.sampleSizeInBits % 8 != 0 || format.channels < 1) {
        throw LineUnavailableException("clip does not support format " + format.toString());
    }
    // Before the samples are allocated.
    checkFormat(format);
    open(format, ClipSamples::fromPCM(format, data));
}

void Clip::open(const AudioFormat& format, ClipSamplesPtr samples) {
    if (isOpen()) return;
    if (!samples) throw LineUnavailableException("clip has no samples");
    if (format.sampleSizeInBits < 8 || format.sampleSizeInBits % 8 != 0 || format.channels < 1) {
        throw LineUnavailableException("clip does not support format " + format.toString());
    }
    checkFormat(format);
    {
        // Set before openOn attaches the clip, because the mixer may call mix from then on. The
        // channel count comes from the samples, not from the format, since mix uses it as the
        // stride through them.
        std::lock_guard guard(stateMutex_);
        channels_ = samples->channels();
        frames_ = samples->frames();
        samples_ = std::move(samples);
        position_ = 0.0;
        loopsLeft_ = 0;
    }
    openOn(format);
}

// After playing out, the position rests at the end, so with no loops left a plain start ends again
// in the next mix; setFramePosition(0) has to come first.
void Clip::start() {
    {
        std::lock_guard guard(stateMutex_);
        if (!isOpen() || running_) return;
        running_ = true;
        active_ = true;
    }
    send(EventType::START);
}

void Clip::stop() {
    {
        std::lock_guard guard(stateMutex_);
        if (!running_) return;
        running_ = false;
        active_ = false;
    }
    send(EventType::STOP);
}

// On a running clip start does nothing, but the new count still applies. loop(2) from frame 0
// plays the sound three times.
void Clip::loop(int32_t count) {
    {
        std::lock_guard guard(stateMutex_);
        loopsLeft_ = count;
    }
    start();
}

void Clip::setFramePosition(int64_t frame) {
    std::lock_guard guard(stateMutex_);
    position_ = static_cast<double>(std::clamp<int64_t>(frame, 0, frames_));
}

int64_t Clip::getFramePosition() const {
    std::lock_guard guard(stateMutex_);
    return std::min(static_cast<int64_t>(position_), frames_);
}

int64_t Clip::getFrameLength() const {
    std::lock_guard guard(stateMutex_);
    return frames_;
}

int64_t Clip::getMicrosecondLength() const {
    const int64_t frames = getFrameLength();
    // Uses the format's rate, not the sample rate control, so pitch changes leave the result
    // alone: 22050 frames at 44100 Hz are 500000 microseconds.
    return static_cast<int64_t>(static_cast<double>(frames) * 1.0e6 / format_.sampleRate);
}

int64_t Clip::getMicrosecondPosition() const {
    const int64_t frames = getFramePosition();
    return static_cast<int64_t>(static_cast<double>(frames) * 1.0e6 / format_.sampleRate);
}

void Clip::mix(float* stereo, int32_t frames, float rate) {
    float left = 0.0f;
    float right = 0.0f;
    levels(left, right);
    const double advance = step(rate);
    bool ended = false;
    {
        std::lock_guard guard(stateMutex_);
        if (!running_ || frames_ == 0) {
            if (running_ && frames_ == 0) ended = true;
        } else {
            for (int32_t i = 0; i < frames; ++i) {
                if (position_ >= static_cast<double>(frames_)) {
                    if (loopsLeft_ == 0) {
                        ended = true;
                        break;
                    }
                    // The overshoot is carried over to keep the loop in time: with 100 frames,
                    // position 100.5 becomes 0.5. If a step is so long that the position is still
                    // past the end, it restarts at 0. A count of -1 is never decremented, so it
                    // loops without end.
                    position_ -= static_cast<double>(frames_);
                    if (position_ >= static_cast<double>(frames_)) position_ = 0.0;
                    if (loopsLeft_ > 0) --loopsLeft_;
                }
                const auto index = static_cast<int64_t>(position_);
                const auto fraction = static_cast<float>(position_ - static_cast<double>(index));
                // The frame after the last is the first again while loops are left.
                const int64_t next = index + 1 < frames_ ? index + 1 : (loopsLeft_ != 0 ? 0 : index);
                const float* a = samples_->samples().data() + index * channels_;
                const float* b = samples_->samples().data() + next * channels_;
                // Linear interpolation: at position 10.25 the result lies a quarter of the way
                // from frame 10 to frame 11.
                const float l = a[0] + (b[0] - a[0]) * fraction;
                const float r = channels_ > 1 ? a[1] + (b[1] - a[1]) * fraction : l;
                stereo[2 * i] += l * left;
                stereo[2 * i + 1] += r * right;
                position_ += advance;
            }
            // Notices the end in this buffer when the sound ran out exactly on its last slot,
            // rather than one buffer later.
            if (!ended && loopsLeft_ == 0 && position_ >= static_cast<double>(frames_)) ended = true;
        }
        if (ended) {
            position_ = static_cast<double>(frames_);
            running_ = false;
            active_ = false;
        }
    }
    if (ended) send(EventType::STOP);
}

std::string Clip::toString() const { return "Clip supporting format " + format_.toString(); }

}  // namespace kq::desktop::media
