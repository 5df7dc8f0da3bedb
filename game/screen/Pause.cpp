/*
 * Shows the pause dialog's title, slides its parts into place one after another and adds sounds
 * and the closing keys to the options screen.
 */
#include "game/screen/Pause.h"

#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VObject.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

using kq::event::KeyEvent;

Pause::Pause(std::string fileName) : OptionsScreen(std::move(fileName)) {}

void Pause::init() {
    OptionsScreen::init();
    if (const auto title = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(getByName("title"))) {
        if (const auto key = params()->getValue("title")) {
            title->setName(*key);
        }
    }
    // The delays stagger the arrivals: restart is in place after 250 ms, resume after 330, quit
    // and the pane after 410. Restart and quit come from opposite sides.
    slideIn("pause.restart", 600, 0);
    slideIn("pause.resume", 200, 80);
    slideIn("pause.quit", -600, 160);
    slideIn("options.pane", -400, 160);
}

void Pause::slideIn(const std::string& name, int32_t dx, int64_t delay) {
    const auto part = getByName(name);
    if (!part) {
        return;
    }
    // The shift below is the exact opposite of this offset, so the part ends at its original x.
    part->move(kq::util::Numbers::wrapAdd(part->x, dx), part->y, part->z);
    animate(250, delay, {std::make_shared<kq::vo::effect::Shift>(part, -dx, 0, 0)});
}

// A closing key stops here, while a click or hover only gets its sound and then goes on to the
// base class.
bool Pause::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED &&
        (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
        close();
        return true;
    }
    if (const auto kq = std::dynamic_pointer_cast<kq::event::KQEvent>(event)) {
        if (kq->getID() == 0) {
            ScreenSounds::click(this);
        } else if (kq->getID() == 100 && ScreenSounds::highlighted(kq)) {
            ScreenSounds::hover(this);
        }
    }
    return OptionsScreen::dispatch(event);
}

}  // namespace game::vn::screen
