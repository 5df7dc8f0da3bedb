/*
 * Treats a mouse click anywhere on the picture as the wish to leave, before the base screen can
 * pass it to its elements; other events go on to XMLScreen. The action given to closeToOpener
 * clears the "map_screen_opened" statistic and saves it.
 */
#include "game/screen/FinishGame.h"

#include "engine/event/MouseEvent.h"
#include "game/screen/CloseToOpener.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

bool FinishGame::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (event && event->getID() == kq::event::MouseEvent::MOUSE_CLICKED &&
        std::dynamic_pointer_cast<kq::event::MouseEvent>(event)) {
        closeToOpener(*this, [] {
            ::game::vn::stats::StatsManager::set("stats", "map_screen_opened", 0.0f);
            ::game::vn::stats::StatsManager::save();
        });
        return true;
    }
    return XMLScreen::dispatch(event);
}

}  // namespace game::vn::screen
