#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Object.h"
#include "engine/media/IMediaListener.h"
#include "engine/xml/XMLObject.h"

namespace kq::event {
class KQEvent;
}

namespace kq::media {

// One playable sound: an effect (TAG_SOUND) or a music track (TAG_TRACK). The desktop audio
// back end supplies the kinds; the engine keeps the tag, the completion event, the listener
// (the player that made the sound) and the pause flags. Sounds are held by std::shared_ptr:
// a report passes the sound itself to the listener.
//
// The back end calls report() from the sound system's threads; the flag, tag, event and
// listener accessors are safe between threads.
class Sound : public core::Object, public xml::XMLObject {
public:
    static constexpr int32_t TAG_SOUND = 1;
    static constexpr int32_t TAG_TRACK = 2;

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() override = default;

    // True when the sound is not playing any more (the back end's notion).
    virtual bool finished() = 0;
    // The engine event sent to the player's owner when the sound ends, or null.
    virtual std::shared_ptr<event::KQEvent> getEvent() const;
    // The platform object the sound plays on, or null.
    virtual std::shared_ptr<void> getSrc() = 0;
    virtual int32_t getTag() const;
    // A sound described by attributes: "event.id" gives a completion event (source: this
    // sound, that id, object id -1); then loop("loop", 1), setGain("gain", 1.0),
    // setMute("mute", false), setPan("pan", 1.0), setBalance("balance", 1.0),
    // setPitch("pitch", 1.0), in this order. A malformed number fails to the caller.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    // All bits of mask set in the tag.
    virtual bool is(int32_t mask) const;
    // True when the sound reached its end rather than being stopped.
    virtual bool isFinished() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isSound() const;
    virtual bool isTrack() const;
    // -1 plays without end; how counts above 1 are played is the back end's.
    virtual bool loop(int32_t count) = 0;
    virtual int32_t loops() = 0;
    // Sets the paused flag; answers true (the kinds extend it).
    virtual bool pause();
    virtual bool paused() const;
    virtual bool prepare() = 0;
    virtual bool release() = 0;
    // Hands (this sound, status) to the listener when one is set and alive. Any thread.
    virtual void report(int32_t status);
    // Sets the resumed flag; answers true (the kinds extend it).
    virtual bool resume();
    virtual bool resumed() const;
    virtual bool rewind() = 0;
    virtual bool setBalance(float value) = 0;
    virtual void setEvent(std::shared_ptr<event::KQEvent> event);
    virtual bool setGain(float value) = 0;
    // Held weakly: the listener (the player) holds its sounds.
    virtual void setListener(const std::shared_ptr<IMediaListener>& listener);
    virtual bool setMute(bool flag) = 0;
    virtual bool setPan(float value) = 0;
    virtual bool setPitch(float value) = 0;
    virtual bool setPos(int64_t position) = 0;
    virtual void setTag(int32_t tag);
    virtual bool setVolume(float value) = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;

    // The listener, or null when none is set or it is gone.
    std::shared_ptr<IMediaListener> getListener() const;

    // Identity, then " [", " SOUND", " TRACK", " paused", " resumed" as they hold,
    // " event:" + the event or " (no event)", " listener:" + the listener or
    // " (no listener)", "]".
    std::string toString() const override;

protected:
    Sound() = default;

    // The kinds clear and set the flags as their pause and resume go.
    std::atomic<bool> paused_{false};
    std::atomic<bool> resumed_{false};

private:
    mutable std::mutex mutex_;  // guards event_ and listener_
    std::shared_ptr<event::KQEvent> event_;
    std::weak_ptr<IMediaListener> listener_;
    std::atomic<int32_t> tag_{0};
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace kq::media
