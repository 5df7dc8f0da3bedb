#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::desktop::media {

// One setting of a playback line: a float within a range (gain in dB, pan, balance, sample
// rate) or a flag (mute). Written by the game's threads, read by the audio callback, so the
// value is atomic.
class Control {
public:
    enum class Type { MASTER_GAIN, PAN, BALANCE, SAMPLE_RATE, MUTE };

    // A float control; the value starts at `initial`, clamped to the range.
    Control(Type type, float minimum, float maximum, float precision, int32_t updatePeriod, float initial,
            std::string units);
    // A flag control.
    Control(Type type, bool initial);

    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Type getType() const { return type_; }
    bool isFloat() const { return float_; }

    float getValue() const { return value_.load(); }
    // Clamped to the range; NaN is ignored.
    void setValue(float value);
    float getMinimum() const { return minimum_; }
    float getMaximum() const { return maximum_; }
    float getPrecision() const { return precision_; }
    // Microseconds between value changes the line can resolve; -1 when unknown.
    int32_t getUpdatePeriod() const { return updatePeriod_; }

    bool getState() const { return state_.load(); }
    void setState(bool state) { state_ = state; }

    // Members of a compound control (none for the line controls made here).
    const std::vector<std::shared_ptr<Control>>& getMembers() const { return members_; }

    // "Master Gain with current value: -5.0 dB (range: -80.0 - 6.0206)", "Mute with current
    // value: false".
    std::string toString() const;
    static std::string typeName(Type type);

private:
    Type type_;
    bool float_;
    float minimum_ = 0.0f;
    float maximum_ = 0.0f;
    float precision_ = 0.0f;
    int32_t updatePeriod_ = -1;
    std::string units_;
    std::atomic<float> value_{0.0f};
    std::atomic<bool> state_{false};
    std::vector<std::shared_ptr<Control>> members_;
};

using ControlPtr = std::shared_ptr<Control>;

}  // namespace kq::desktop::media
