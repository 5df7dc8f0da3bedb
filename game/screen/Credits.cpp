/*
 * Plays the credits screen's sounds and, on event 0, closes the screen before asking for the main
 * menu; events other than 0 and 100 go to the base class.
 */
#include "game/screen/Credits.h"

#include "engine/event/KQEvent.h"
#include "game/screen/Menu.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

bool Credits::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 0:
            ScreenSounds::click(this);
            close();
            Menu::backToMenu(nullptr, false);
            return true;
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        default:
            return MenuScreen::process(event);
    }
}

}  // namespace game::vn::screen
