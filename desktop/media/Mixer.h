#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/media/AudioFormat.h"

namespace kq::desktop::media {

class Clip;
class SourceLine;

// One output: an SDL playback device and our own mixing of everything that plays on it (clips,
// streaming lines, the synthesizer). The device is opened when the first source attaches and
// renders 32-bit float stereo in SDL's audio callback.
//
// Threads: the callback only reads the source list (under the mixer's lock) and mixes; it
// never lets go of a source, so no destructor runs there. Line events (a clip started or
// ended, a sequence reached its end) go to the mixer's event thread, which delivers them to
// the listeners; that thread is the sound system's "line-event thread". An offline mixer has
// no device and no thread: whoever owns it pulls samples with render() and delivers the
// events with pumpEvents().
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    // Something the mixer renders into its output: adds `frames` stereo frames (interleaved
    // left, right) at `rate` Hz to `stereo`. Called on the audio callback's thread.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void mix(float* stereo, int32_t frames, float rate) = 0;
    };

    enum class Output {
        DEVICE_RATE,  // renders at the device's own rate
        FIXED_RATE,   // renders at 44100 Hz; SDL converts to the device
        OFFLINE,      // no device: render() is called by hand
    };

    // The name prefix of the mixer that renders at a fixed rate and leaves conversion to SDL.
    static constexpr const char* SOFTWARE_NAME = "Software Mixer";
    static constexpr const char* DEFAULT_NAME = "Default Audio Device";

    Mixer(std::string name, std::string device, Output output, float rate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Every output: the default device, the software mixer over the default device, then one
    // per playback device SDL lists. Made on the first call.
    static std::vector<std::shared_ptr<Mixer>> installed();
    // The first installed mixer.
    static std::shared_ptr<Mixer> getDefault();
    // The mixer every line is taken from (the default until one is chosen).
    static std::shared_ptr<Mixer> getChosen();
    static void setChosen(std::shared_ptr<Mixer> mixer);
    // A new mixer without device, rendering at `rate`.
    static std::shared_ptr<Mixer> offline(float rate = 44100.0f);
    // Brings up SDL's audio; when no real driver starts, SDL's dummy driver (logged). False
    // when not even that works.
    static bool ensureAudio();
    // Closes every installed mixer's device (shutdown).
    static void closeAll();

    const std::string& getName() const { return name_; }
    // The name, the device and the driver, for the log.
    std::string getDescription() const;
    bool isOffline() const { return output_ == Output::OFFLINE; }

    // A line request: an unopened line of that format from this mixer.
    std::shared_ptr<Clip> getClip(const AudioFormat& format, int32_t bufferSize);
    std::shared_ptr<SourceLine> getSourceLine(const AudioFormat& format);

    // Opens the device when needed; fails with LineUnavailableException.
    void openDevice();
    // Adds a source to the output (opening the device first); fails as openDevice does.
    void attach(const std::shared_ptr<Source>& source);
    // Removes a source; the mixer's reference is let go on the caller's thread.
    void detach(const Source* source);
    bool isAttached(const Source* source) const;
    // The rate sources are rendered at (the device's once it is open).
    float getSampleRate() const;

    // Mixes every source into `frames` stereo frames, clipped to -1..1.
    void render(float* stereo, int32_t frames);

    // Queues a line event for the event thread (offline: for pumpEvents).
    void post(std::function<void()> event);
    // Delivers the queued events on the caller's thread, those queued meanwhile included;
    // answers how many ran.
    int32_t pumpEvents();
    // Closes the device; queued events are still delivered by the event thread.
    void close();

private:
    static void callback(void* self, Uint8* stream, int len);
    void eventLoop();

    const std::string name_;
    const std::string device_;
    const Output output_;
    float rate_;

    mutable std::mutex sourcesMutex_;  // taken by the callback while it mixes
    std::vector<std::shared_ptr<Source>> sources_;

    std::mutex deviceMutex_;
    SDL_AudioDeviceID id_ = 0;

    std::mutex eventsMutex_;
    std::condition_variable eventsReady_;
    std::deque<std::function<void()>> events_;
    std::thread eventThread_;
    bool stopEvents_ = false;
};

using MixerPtr = std::shared_ptr<Mixer>;

}  // namespace kq::desktop::media
