#pragma once

#include <functional>

namespace kq::screen {
class Screen;
}

namespace game::vn::screen {

// Closes a picture shown over the screen that opened it (a click on the end-of-game picture or
// a trophy announcement) and resumes that screen. The closed picture stays the manager's top
// until the next frame, so the screen to go on is its parent, else the manager's top when that
// is not the picture itself. `afterClose` runs between the close and that look-up.
void closeToOpener(kq::screen::Screen& picture, const std::function<void()>& afterClose = {});

}  // namespace game::vn::screen
