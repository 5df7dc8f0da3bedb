#include "shell/screen/MenuScreen.h"

#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"

namespace game::screen {

using kq::event::KeyEvent;

bool MenuScreen::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED &&
        (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
        close();
        return true;
    }
    return XMLScreen::dispatch(event);
}

bool MenuScreen::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (!event) {
        return false;
    }
    switch (event->getID()) {
        case EVENT_ID_CLOSE:
            close();
            return true;
        case EVENT_ID_EXIT:
            quit();
            return true;
        default:
            return false;
    }
}

bool MenuScreen::process(const std::shared_ptr<kq::event::FocusEvent>&) { return false; }

}  // namespace game::screen
