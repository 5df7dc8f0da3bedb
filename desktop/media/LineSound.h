#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "desktop/media/Control.h"
#include "desktop/media/Line.h"
#include "engine/media/Sound.h"

namespace kq::desktop::media {

// A sound that plays on a mixer line. It turns volume, gain, mute, pan, balance and pitch
// into the line's controls and remembers the requests (syncTo) so that a line opened later
// gets the gain and the mute.
class LineSound : public kq::media::Sound {
public:
    // The last values asked for.
    struct SyncData {
        float gainDb = 0.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        float balance = 0.0f;
        bool mute = false;
    };

    // The results of GainToDB(0) and GainToDB(1): full volume plays 5 dB below the line's own
    // level.
    static constexpr float GAIN_DB_MIN = -80.0f;
    static constexpr float GAIN_DB_MAX = -5.0f;

    // 20 x log10(g) clamped to GAIN_DB_MIN..GAIN_DB_MAX; 0, negative and NaN factors give
    // GAIN_DB_MIN.
    static float GainToDB(float g);

    // The line's control of that type, or null (no line, or the line lacks it).
    virtual ControlPtr getControl(Control::Type type) const;
    // The control's value, or `def` without such a control.
    virtual float get(Control::Type type, float def) const;
    virtual bool get(Control::Type type, bool def) const;
    // False without such a control; a float is clamped to the control's range.
    virtual bool set(Control::Type type, float value);
    virtual bool set(Control::Type type, bool value);

    bool setVolume(float value) override;
    // The new gain takes effect at once on a playing sound.
    bool setGain(float value) override;
    bool setMute(bool flag) override;
    bool setPan(float value) override;
    bool setBalance(float value) override;
    bool setPitch(float value) override;
    bool loop(int32_t count) override;
    int32_t loops() override;
    bool rewind() override;
    std::shared_ptr<void> getSrc() override;

    SyncData syncTo() const;
    float getGain() const;

protected:
    LineSound() = default;

    LinePtr line() const;
    void setLine(LinePtr line);

    // The sound's lock: start, stop and the line events hold it.
    mutable std::recursive_mutex soundMutex_;
    std::atomic<bool> stopped_{true};
    int32_t loops_ = 1;

private:
    LinePtr src_;
    float gain_ = 1.0f;
    float srcSampleRate_ = -1.0f;
    SyncData syncTo_;
};

}  // namespace kq::desktop::media
