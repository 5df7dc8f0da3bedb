/*
 * Adds this game's title, sliding parts and sounds to the shell's options screen, leaving the
 * options themselves to the base class.
 */
#include "game/screen/Options.h"

#include "engine/event/KQEvent.h"
#include "engine/vo/VObject.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "game/screen/FrontEnd.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

void Options::init() {
    OptionsScreen::init();
    if (const auto title = params()->getValue("title")) {
        FrontEnd::setKey(*this, "title", *title);
    }
    // The part is moved off by `dy` and shifted back by the same amount, so it ends where the file
    // put it: the pane waits 400 px away for 160 ms, then returns within 100 ms.
    const auto slide = [this](const char* name, int32_t dy) {
        if (const auto vo = getByName(name)) {
            vo->move(vo->x, vo->y + dy, vo->z);
            animate(100, 160, Tasks{std::make_shared<kq::vo::effect::Shift>(vo, 0, -dy, 0)});
        }
    };
    slide("options.ok", 200);
    slide("options.pane", -400);
    // A switch the shell hides (full screen where the display cannot switch) takes its
    // label along, so no caption stands beside nothing.
    for (const char* name : {"fullscreen", "mouse"}) {
        if (const auto control = getByName(name)) {
            FrontEnd::setVisible(*this, std::string(name) + ".label", control->visible());
        }
    }
}

// Only the sound is added here; the event still goes on to the base class, which does the work.
bool Options::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (event->getID() == 100 && ScreenSounds::highlighted(event)) {
        ScreenSounds::hover(this);
    } else if (event->getID() == 0) {
        ScreenSounds::click(this);
    }
    return OptionsScreen::process(event);
}

}  // namespace game::vn::screen
