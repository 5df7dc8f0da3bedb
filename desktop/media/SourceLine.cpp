/*
 * Carries PCM bytes from a writer thread to the mixer through a ring buffer and resamples them on
 * the way out. write() appends after the buffered bytes and mix() consumes whole frames from the
 * front, so the two share head_ and count_ under stateMutex_. open() must come first, since it
 * sizes the ring. Until start() sets running_, mix() adds nothing and the written bytes wait.
 */
#include "desktop/media/SourceLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kq::desktop::media {

std::shared_ptr<SourceLine> SourceLine::create(std::weak_ptr<Mixer> mixer, AudioFormat format) {
    return std::shared_ptr<SourceLine>(new SourceLine(std::move(mixer), std::move(format)));
}

SourceLine::SourceLine(std::weak_ptr<Mixer> mixer, AudioFormat format) : Line(std::move(mixer), std::move(format)) {}

void SourceLine::open(const AudioFormat& format) {
    if (isOpen()) return;
    // The buffer is sized from the format: a format from a damaged file must not size it.
    checkFormat(format);
    const int32_t frameSize = format.channels * (format.sampleSizeInBits / 8);
    const auto halfSecond = static_cast<int64_t>(format.sampleRate / 2.0f) * frameSize;
    // For 16-bit stereo at 44100 Hz a frame is 4 bytes and half a second is 22050 * 4 = 88200
    // bytes. The floor is cut to whole frames as well: with 6-byte frames it is 8192 / 6 * 6 =
    // 8190.
    const int64_t size = std::max<int64_t>(halfSecond, 8192 / std::max(frameSize, 1) * frameSize);
    {
        std::lock_guard guard(stateMutex_);
        ring_.assign(static_cast<std::size_t>(std::max<int64_t>(size, frameSize)), 0);
        head_ = 0;
        count_ = 0;
        fraction_ = 0.0;
    }
    openOn(format);
}

void SourceLine::start() {
    {
        std::lock_guard guard(stateMutex_);
        if (!isOpen() || running_) return;
        running_ = true;
        active_ = true;
    }
    send(EventType::START);
}

void SourceLine::stop() {
    {
        std::lock_guard guard(stateMutex_);
        if (!running_) return;
        running_ = false;
        active_ = false;
    }
    send(EventType::STOP);
}

int32_t SourceLine::available() const {
    std::lock_guard guard(stateMutex_);
    return isOpen() ? static_cast<int32_t>(ring_.size() - count_) : 0;
}

int32_t SourceLine::getBufferSize() const {
    std::lock_guard guard(stateMutex_);
    return static_cast<int32_t>(ring_.size());
}

int32_t SourceLine::write(const uint8_t* data, int32_t length) {
    std::lock_guard guard(stateMutex_);
    if (!isOpen() || length <= 0 || ring_.empty()) return 0;
    const auto frameSize = static_cast<std::size_t>(std::max(format_.frameSize, 1));
    std::size_t take = std::min(static_cast<std::size_t>(length), ring_.size() - count_);
    // Only whole frames go in, or the channels would be read out of step afterwards. With 4-byte
    // frames, 10 bytes offered give 8 taken, and the caller must offer the last 2 again.
    take -= take % frameSize;
    for (std::size_t i = 0; i < take; ++i) ring_[(head_ + count_ + i) % ring_.size()] = data[i];
    count_ += take;
    return static_cast<int32_t>(take);
}

void SourceLine::drain() {
    for (;;) {
        {
            std::lock_guard guard(stateMutex_);
            // A remainder shorter than one frame can't be played, so it counts as drained. The
            // lock is dropped before each sleep, so that mix() can empty the ring.
            if (!isOpen() || !running_ || count_ < static_cast<std::size_t>(std::max(format_.frameSize, 1))) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void SourceLine::mix(float* stereo, int32_t frames, float rate) {
    float left = 0.0f;
    float right = 0.0f;
    levels(left, right);
    const double advance = step(rate);
    std::lock_guard guard(stateMutex_);
    if (!running_ || ring_.empty()) return;
    const auto frameSize = static_cast<std::size_t>(format_.frameSize);
    const int32_t bytes = format_.sampleSizeInBits / 8;
    const bool stereoSource = format_.channels > 1;
    uint8_t a[16] = {};
    uint8_t b[16] = {};
    auto copyFrame = [&](std::size_t offset, uint8_t* out) {
        const std::size_t n = std::min<std::size_t>(frameSize, 2 * static_cast<std::size_t>(bytes));
        for (std::size_t k = 0; k < n; ++k) out[k] = ring_[(head_ + offset + k) % ring_.size()];
    };
    for (int32_t i = 0; i < frames; ++i) {
        if (count_ < frameSize) break;  // ran dry: silence until the writer catches up
        copyFrame(0, a);
        if (count_ >= 2 * frameSize) {
            copyFrame(frameSize, b);
        } else {
            // The last buffered frame has no successor to blend towards, so it is held at its own
            // level.
            std::copy(a, a + 16, b);
        }
        const auto f = static_cast<float>(fraction_);
        const float la = sampleAt(a, format_);
        const float lb = sampleAt(b, format_);
        const float l = la + (lb - la) * f;
        float r = l;
        if (stereoSource) {
            const float ra = sampleAt(a + bytes, format_);
            const float rb = sampleAt(b + bytes, format_);
            r = ra + (rb - ra) * f;
        }
        stereo[2 * i] += l * left;
        stereo[2 * i + 1] += r * right;
        fraction_ += advance;
        // An advance of 0.5 plays each source frame for two output frames: fraction_ goes 0, 0.5,
        // then 1.0 wraps to 0 and head_ moves on. The count_ test keeps the unsigned count from
        // wrapping below zero.
        while (fraction_ >= 1.0 && count_ >= frameSize) {
            fraction_ -= 1.0;
            head_ = (head_ + frameSize) % ring_.size();
            count_ -= frameSize;
        }
    }
}

std::string SourceLine::toString() const { return "SourceDataLine supporting format " + format_.toString(); }

}  // namespace kq::desktop::media
