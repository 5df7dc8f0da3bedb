/*
 * Renders the four fields of a display mode as one line of text.
 */
#include "desktop/app/DisplayMode.h"

namespace kq::desktop::app {

std::string DisplayMode::toString() const {
    return "w=" + std::to_string(width) + " h=" + std::to_string(height) +
           " d=" + std::to_string(bits) + " r=" + std::to_string(refresh);
}

}  // namespace kq::desktop::app
