#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/media/ClipSamples.h"
#include "desktop/media/Line.h"

namespace kq::desktop::media {

// A line that plays a whole sound held in memory, once or looped. It sends START when it
// starts and STOP when it stops or has played out.
class Clip : public Line {
public:
    // Loop count that repeats without end.
    static constexpr int32_t LOOP_CONTINUOUSLY = -1;

    static std::shared_ptr<Clip> create(std::weak_ptr<Mixer> mixer, AudioFormat format, int32_t bufferSize);

    // Takes the sound (whole frames of `format`) and attaches to the mixer. Fails with
    // LineUnavailableException.
    void open(const AudioFormat& format, const std::vector<uint8_t>& data);
    // Plays samples decoded before (shared with other clips, never copied).
    void open(const AudioFormat& format, ClipSamplesPtr samples);
    const ClipSamplesPtr& samples() const { return samples_; }
    // Starts from the current position, with the loop count set by loop().
    void start() override;
    void stop() override;
    // Plays from the current position and then `count` more times from the start (-1:
    // without end).
    void loop(int32_t count);

    // Moves the position; the loops left are kept.
    void setFramePosition(int64_t frame);
    int64_t getFramePosition() const;
    int64_t getFrameLength() const;
    int64_t getMicrosecondLength() const;
    int64_t getMicrosecondPosition() const;
    int32_t getBufferSize() const { return bufferSize_; }

    void mix(float* stereo, int32_t frames, float rate) override;
    std::string toString() const override;

private:
    Clip(std::weak_ptr<Mixer> mixer, AudioFormat format, int32_t bufferSize);

    int32_t bufferSize_;
    ClipSamplesPtr samples_;
    int32_t channels_ = 1;
    int64_t frames_ = 0;
    double position_ = 0.0;
    int32_t loopsLeft_ = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace kq::desktop::media
