#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/media/AudioFormat.h"
#include "desktop/media/Clip.h"
#include "desktop/media/ClipSamples.h"
#include "desktop/media/LineSound.h"
#include "desktop/media/SampledAudio.h"

namespace kq::desktop::media {

// A short sampled sound decoded whole into memory and played from there on a clip of the
// chosen mixer. Loops are counted here: the clip is handed as many plays as are left, and
// each STOP of the clip counts them; START and STOP reach the listener from the mixer's
// event thread (a stop by the game reports at once).
class PCMSound : public LineSound, public Line::Listener {
public:
    // The sound converted to signed PCM (setStream).
    static std::shared_ptr<PCMSound> create(const SampledAudio& audio);
    // Another sound of samples decoded before (one file played many times decodes once).
    static std::shared_ptr<PCMSound> create(const AudioFormat& format, ClipSamplesPtr samples);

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

    // The clip's events (mixer event thread).
    void update(const LinePtr& line, Line::EventType type) override;

    const AudioFormat& getFormat() const { return format_; }
    // Bytes of the sound as signed PCM.
    std::size_t getDataSize() const { return dataSize_; }
    // The decoded samples every clip of this sound plays (null: a format no clip plays).
    const ClipSamplesPtr& samples() const { return samples_; }
    ClipPtr clip() const;

protected:
    PCMSound() = default;
    // Listens to the new clip instead of the old one, which is closed.
    virtual void setSrc(const ClipPtr& clip);

private:
    void setStream(const SampledAudio& audio);
    void playOn(const ClipPtr& clip, int32_t plays);

    AudioFormat format_;
    int32_t lineBufferSize_ = 1024;
    ClipSamplesPtr samples_;
    std::string unplayable_;  // why there are no samples
    std::size_t dataSize_ = 0;
    int32_t hwLoops_ = 1;
    int32_t doneLoops_ = 0;
    bool reported_ = false;  // START reported and STOP not yet
};

}  // namespace kq::desktop::media
