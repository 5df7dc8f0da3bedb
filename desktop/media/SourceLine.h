#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/media/Line.h"

namespace kq::desktop::media {

// A streaming line: a writer (a decoding thread) fills its buffer, the mixer plays from it.
// Writing never blocks: it takes what fits. When the buffer runs dry the line plays silence
// and waits for more.
class SourceLine : public Line {
public:
    static std::shared_ptr<SourceLine> create(std::weak_ptr<Mixer> mixer, AudioFormat format);

    // A buffer of half a second (at least 8192 bytes); attaches to the mixer. Fails with
    // LineUnavailableException.
    void open(const AudioFormat& format);
    void start() override;
    // Stops playing; what is buffered stays.
    void stop() override;

    // Bytes that can be written now.
    int32_t available() const;
    // Takes as many whole frames of `data` as fit; answers the bytes taken (0 when closed).
    int32_t write(const uint8_t* data, int32_t length);
    // Waits until the buffer has been played, or the line stopped or closed.
    void drain();
    int32_t getBufferSize() const;

    void mix(float* stereo, int32_t frames, float rate) override;
    std::string toString() const override;

private:
    SourceLine(std::weak_ptr<Mixer> mixer, AudioFormat format);

    std::vector<uint8_t> ring_;
    std::size_t head_ = 0;   // first byte to play
    std::size_t count_ = 0;  // bytes buffered
    double fraction_ = 0.0;
};

using SourceLinePtr = std::shared_ptr<SourceLine>;

}  // namespace kq::desktop::media
