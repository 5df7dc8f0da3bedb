#include "shell/screen/PlayScreen.h"

#include "engine/event/GameEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"

namespace game::screen {

PlayScreen::PlayScreen() = default;

void PlayScreen::init() {
    XMLScreen::init();
    if (const auto& p = player()) p->setAsyncMode(true);
}

bool PlayScreen::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (!visible() || !enabled() || closed()) return false;
    // The base offers key and mouse input to this screen's handler roles, once each, before
    // the objects; calling the handlers here as well would deliver every event twice.
    return XMLScreen::dispatch(event);
}

bool PlayScreen::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (const auto game = std::dynamic_pointer_cast<kq::event::GameEvent>(event)) {
        if (process(game)) return true;
    }
    return XMLScreen::process(event);
}

bool PlayScreen::process(const std::shared_ptr<kq::event::GameEvent>& event) {
    (void)event;
    return false;
}

bool PlayScreen::process(const std::shared_ptr<kq::event::KeyEvent>& event) {
    if (event && event->getID() == kq::event::KeyEvent::KEY_RELEASED &&
        event->getKeyCode() == kq::event::KeyEvent::VK_ESCAPE) {
        pause();
        return true;
    }
    return false;
}

bool PlayScreen::process(const std::shared_ptr<kq::event::MouseEvent>& event) {
    (void)event;
    return false;
}

}  // namespace game::screen
