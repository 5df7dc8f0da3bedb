#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <memory>
#include <thread>

#include "desktop/media/AudioFormat.h"
#include "desktop/media/LineSound.h"
#include "desktop/media/SourceLine.h"
#include "desktop/media/VorbisStream.h"
#include "engine/engine/DataManager.h"

namespace kq::desktop::media {

// Ogg Vorbis music or sound, decoded while it plays on a thread of its own that streams
// through a 4096-byte buffer into a line of the chosen mixer. The thread reports START when
// decoding begins and STOP when the stream ended or the sound was stopped (then the note
// "interrupted"). A sound plays once; starting again needs a fresh stream (rewind()).
class OGGSound : public LineSound {
public:
    // Thread priority of the decoding threads, 1..10; a hint only (threads run at the
    // process's normal priority).
    static std::atomic<int32_t> PRIORITY;

    static std::shared_ptr<OGGSound> create(kq::engine::ResourcePtr resource);
    ~OGGSound() override;

    // False when already playing; otherwise a decoding thread starts.
    bool start() override;
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool isPlaying() override;
    bool finished() override;
    bool isFinished() override;
    // Opens the decoder now; false (error logged) when the stream cannot be decoded.
    bool prepare() override;
    bool release() override;
    // Stops, reopens the resource by its path and starts again when it was playing.
    bool rewind() override;
    // 0 rewinds; any other position is refused.
    bool setPos(int64_t position) override;

    // The decoding thread's work.
    virtual void run();

    // Waits until every decoding thread has ended (shutdown, after the sounds were stopped);
    // false when some still run after `timeout`.
    static bool WaitForThreads(std::chrono::milliseconds timeout);

    const AudioFormat& getFormat() const { return format_; }

private:
    struct Threads {
        std::mutex mutex;
        std::condition_variable done;
        int32_t running = 0;
    };
    static Threads& threads();

    explicit OGGSound(kq::engine::ResourcePtr resource);

    std::unique_ptr<VorbisStream> openDecoder();
    void stream(VorbisStream& decoder);
    void joinThread();

    kq::engine::ResourcePtr rs_;
    std::unique_ptr<VorbisStream> dis_;
    AudioFormat format_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> running_{false};        // a decoding thread is at work
    std::atomic<bool> stopRequested_{false};  // stop() came before the line was open
    std::thread thread_;
};

}  // namespace kq::desktop::media
