#include "game/screen/FinishGame.h"

#include "engine/engine/ScreenManager.h"
#include "engine/event/MouseEvent.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

bool FinishGame::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (event && event->getID() == kq::event::MouseEvent::MOUSE_CLICKED &&
        std::dynamic_pointer_cast<kq::event::MouseEvent>(event)) {
        // This closed picture stays the manager's top until the next frame: the screen to go
        // on is the one under it, which opened it.
        auto under = std::dynamic_pointer_cast<kq::screen::Screen>(getParent());
        close();
        ::game::vn::stats::StatsManager::set("stats", "map_screen_opened", 0.0f);
        ::game::vn::stats::StatsManager::save();
        if (const auto manager = kq::engine::ScreenManager::getInstance(); !under && manager) {
            under = manager->top();
        }
        if (under && under.get() != this) {
            under->resume();
        }
        return true;
    }
    return XMLScreen::dispatch(event);
}

}  // namespace game::vn::screen
