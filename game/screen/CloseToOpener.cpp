/*
 * Closes a picture and resumes the screen it leaves uncovered.
 */
#include "game/screen/CloseToOpener.h"

#include <memory>

#include "engine/engine/ScreenManager.h"
#include "engine/screen/Screen.h"

namespace game::vn::screen {

void closeToOpener(kq::screen::Screen& picture, const std::function<void()>& afterClose) {
    // Taken before the close and held strongly, so the opener outlives both the close and whatever
    // afterClose does.
    auto under = std::dynamic_pointer_cast<kq::screen::Screen>(picture.getParent());
    picture.close();
    if (afterClose) {
        afterClose();
    }
    if (const auto manager = kq::engine::ScreenManager::getInstance(); !under && manager) {
        under = manager->top();
    }
    if (under && under.get() != &picture) {
        under->resume();
    }
}

}  // namespace game::vn::screen
