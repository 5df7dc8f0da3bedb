/*
 * Holds one line setting, either a ranged float or a flag, and describes it as text. The
 * constructor used fixes which kind it is, and toString picks its wording by that. Float values
 * pass through setValue, which keeps them in range.
 */
#include "desktop/media/Control.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Numbers.h"

namespace kq::desktop::media {

Control::Control(Type type, float minimum, float maximum, float precision, int32_t updatePeriod, float initial,
                 std::string units)
    : type_(type),
      float_(true),
      minimum_(minimum),
      maximum_(maximum),
      precision_(precision),
      updatePeriod_(updatePeriod),
      units_(std::move(units)) {
    // Goes through setValue so that the start value is clamped too; the range members are already
    // initialised here.
    setValue(initial);
}

Control::Control(Type type, bool initial) : type_(type), float_(false), state_(initial) {}

void Control::setValue(float value) {
    // std::clamp would let NaN through, since its comparisons with both limits are false, and
    // Line::levels would then yield NaN factors.
    if (std::isnan(value)) return;
    value_ = std::clamp(value, minimum_, maximum_);
}

std::string Control::typeName(Type type) {
    switch (type) {
        case Type::MASTER_GAIN: return "Master Gain";
        case Type::PAN: return "Pan";
        case Type::BALANCE: return "Balance";
        case Type::SAMPLE_RATE: return "Sample Rate";
        case Type::MUTE: return "Mute";
    }
    return "Control";
}

std::string Control::toString() const {
    if (!float_) return typeName(type_) + " with current value: " + (getState() ? "true" : "false");
    std::string text = typeName(type_) + " with current value: " + util::Numbers::floatToText(getValue());
    if (!units_.empty()) text += " " + units_;
    return text + " (range: " + util::Numbers::floatToText(minimum_) + " - " + util::Numbers::floatToText(maximum_) +
           ")";
}

}  // namespace kq::desktop::media
