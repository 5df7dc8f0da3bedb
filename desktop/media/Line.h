#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/media/AudioFormat.h"
#include "desktop/media/Control.h"
#include "desktop/media/Mixer.h"

namespace kq::desktop::media {

// A playback line of a mixer: signed PCM of one format, with the controls gain (dB), mute,
// pan, balance (stereo lines) and sample rate, which the mixer applies while it renders.
// Lines are made unopened by their mixer and attach to it when opened.
//
// Events (OPEN, CLOSE, START, STOP) reach the listeners on the mixer's event thread; each
// event keeps the line and the listeners registered at the time it happened.
class Line : public Mixer::Source, public std::enable_shared_from_this<Line> {
public:
    enum class EventType { OPEN, CLOSE, START, STOP };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void update(const std::shared_ptr<Line>& line, EventType type) = 0;
    };

    ~Line() override = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    const AudioFormat& getFormat() const { return format_; }
    // The controls of an open line (none before it is opened).
    std::vector<ControlPtr> getControls() const;
    // The control of that type, or null.
    ControlPtr getControl(Control::Type type) const;

    bool isOpen() const { return open_.load(); }
    bool isRunning() const { return running_.load(); }
    // Running and producing sound.
    bool isActive() const { return active_.load(); }

    virtual void start() = 0;
    virtual void stop() = 0;
    // Stops and detaches from the mixer; CLOSE is sent. Nothing when not open.
    void close();

    // Held weakly.
    void addListener(const std::shared_ptr<Listener>& listener);
    void removeListener(const Listener* listener);

    std::shared_ptr<Mixer> getMixer() const { return mixer_.lock(); }
    // "Clip supporting format ..." / "SourceDataLine supporting format ...".
    virtual std::string toString() const = 0;

    // The line's own lock: a writer holds it across one buffer.
    std::mutex& lock() const { return stateMutex_; }

    // The linear factor of a gain in dB; -80 dB and below is silence.
    static float toLinear(float db);
    // One sample of signed PCM (8 to 32 bits, either byte order) as -1..1.
    static float sampleAt(const uint8_t* data, const AudioFormat& format);

protected:
    Line(std::weak_ptr<Mixer> mixer, AudioFormat format);

    // Makes the controls for `format`, attaches to the mixer and sends OPEN. Fails with
    // LineUnavailableException.
    void openOn(const AudioFormat& format);
    // Fails with LineUnavailableException for a format no line plays (see openOn); called
    // before a buffer is sized from the format.
    static void checkFormat(const AudioFormat& format);
    // Posts an event to the mixer's event thread.
    void send(EventType type);
    // Left and right factors from gain, mute, pan and balance.
    void levels(float& left, float& right) const;
    // Source frames per output frame.
    double step(float outputRate) const;

    mutable std::mutex stateMutex_;  // the subclass's position and data; taken by mix()
    std::atomic<bool> open_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> active_{false};
    AudioFormat format_;

private:
    std::weak_ptr<Mixer> mixer_;
    mutable std::mutex listMutex_;  // controls and listeners
    std::vector<ControlPtr> controls_;
    ControlPtr gain_, mute_, pan_, balance_, rate_;
    std::vector<std::weak_ptr<Listener>> listeners_;
};

using LinePtr = std::shared_ptr<Line>;

}  // namespace kq::desktop::media
