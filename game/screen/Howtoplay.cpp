/*
 * Turns pages by swapping an animation frame and a text object. Both arrow events and init go
 * through setIndex, which keeps the index within 0 to PAGES - 1 and leaves one text on the screen.
 */
#include "game/screen/Howtoplay.h"

#include "engine/event/KQEvent.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/effect/Fade.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/Menu.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

void Howtoplay::init() {
    MenuScreen::init();
    screens = std::dynamic_pointer_cast<kq::vo::VOAnimation>(getByName("screens"));
    buttonLeft = getByName("left_button");
    buttonRight = getByName("right_button");
    setIndex(0);
}

void Howtoplay::setIndex(int32_t i) {
    // With six pages, 6 becomes 0 and -1 becomes 5. A larger jump also lands on the first or last
    // page; it is not taken modulo PAGES.
    if (i >= PAGES) {
        i = 0;
    } else if (i < 0) {
        i = PAGES - 1;
    }
    index = i;
    if (screens) {
        screens->setFrame(i);
        animate(600, std::make_shared<kq::vo::effect::Fade>(screens, 0.0f, 1.0f));
    }
    // The old text must go before the pointer is overwritten, or it would stay on the screen under
    // the new one. A page without a text leaves the pointer null, which the next call copes with.
    if (text) {
        remove(text);
    }
    text = kq::xml::VOFactory::Create("text" + std::to_string(i), res_);
    if (text) {
        add(text);
    }
}

bool Howtoplay::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 0:
            ScreenSounds::click(this);
            close();
            Menu::backToMenu(nullptr, false);
            return true;
        case EVENT_LEFT:
            ScreenSounds::click(this);
            setIndex(index - 1);
            return true;
        case EVENT_RIGHT:
            ScreenSounds::click(this);
            setIndex(index + 1);
            return true;
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        default:
            return MenuScreen::process(event);
    }
}

}  // namespace game::vn::screen
