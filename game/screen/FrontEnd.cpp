/*
 * Looks elements up by name on a given screen and changes them only after a cast to the kind each
 * call needs. A missing name gives a null pointer, the cast of null is null again, and the call
 * ends without touching anything. The class keeps no state, so the calls may come in any order.
 */
#include "game/screen/FrontEnd.h"

#include "engine/event/KQEvent.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VObject.h"

namespace game::vn::screen {

void FrontEnd::setKey(kq::screen::Screen& screen, const std::string& name, const std::string& key) {
    const auto vo = screen.getByName(name);
    // Two classes take a locale key, so the second cast is tried only when the first one fails.
    if (const auto s = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(vo)) {
        s->setName(key);
    } else if (const auto t = std::dynamic_pointer_cast<kq::vo::VOLocaleText>(vo)) {
        t->setName(key);
    }
}

void FrontEnd::setText(kq::screen::Screen& screen, const std::string& name, const std::string& text) {
    if (const auto s = std::dynamic_pointer_cast<kq::vo::VOString>(screen.getByName(name))) {
        s->set(kq::vo::VOString::Text(text));
    }
}

void FrontEnd::setParams(kq::screen::Screen& screen, const std::string& name, const std::vector<std::string>& params) {
    if (const auto s = std::dynamic_pointer_cast<kq::vo::VOString>(screen.getByName(name))) {
        s->setParams(params);
    }
}

void FrontEnd::setVisible(kq::screen::Screen& screen, const std::string& name, bool visible) {
    if (const auto vo = screen.getByName(name)) {
        vo->setVisible(visible);
    }
}

std::shared_ptr<kq::screen::Screen> FrontEnd::sourceScreen(const std::shared_ptr<kq::event::KQEvent>& event) {
    // A null event becomes a null source, which fails both casts below and ends in the null
    // result. A visual object leads to its screen through getScreen(), whose result is cast as
    // well, so a holder that is no Screen also gives null.
    const auto source = event ? event->getSource() : nullptr;
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(source)) {
        return screen;
    }
    if (const auto vo = std::dynamic_pointer_cast<kq::vo::VObject>(source)) {
        return std::dynamic_pointer_cast<kq::screen::Screen>(vo->getScreen());
    }
    return nullptr;
}

}  // namespace game::vn::screen
