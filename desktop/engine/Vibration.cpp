#include "desktop/engine/Vibration.h"

namespace kq::desktop::engine {

void Vibration::vibrate(int64_t /*milliseconds*/) {}

}  // namespace kq::desktop::engine
