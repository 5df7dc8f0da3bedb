/*
 * Fills the trophy cabinet from the saved statistics and fades a trophy's description in while its
 * button is highlighted. init() loads the screen, reloads the statistics and then turns each cell
 * it finds to its cup or its percentage. After that setState() drives the cells: it calls
 * showTrophy() when highlighting begins and ends, with cardShown as the memory between calls.
 * process() handles the way back to the menu and leaves other events to the base.
 */
#include "game/screen/Awards.h"

#include <cmath>

#include "engine/event/KQEvent.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOString.h"
#include "engine/vo/effect/Fade.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/Menu.h"
#include "game/screen/ScreenSounds.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using ::game::vn::stats::StatsManager;

bool Awards::VListButton0::setState(int32_t s) {
    // The handler has already stored the new state when it calls here, so whether the card
    // is up says what the state was.
    const bool before = cardShown;
    const bool result = VListButton::setState(s);
    const int32_t highlighted = static_cast<int32_t>(kq::ivo::Stateable::State::HIGHLIGHTED);
    // Acts on the change alone: a second HIGHLIGHTED in a row finds cardShown true, so neither the
    // sound nor the fade starts again.
    if (s == highlighted && !before) {
        if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
            ScreenSounds::hover(screen.get());
        }
        showTrophy(true);
    } else if (s != highlighted && before) {
        showTrophy(false);
    }
    return result;
}

void Awards::VListButton0::showTrophy(bool show) {
    // Without a pane cardShown stays false, so nothing counts as shown.
    const auto trophy = getByName("trophy");
    if (!trophy) {
        return;
    }
    cardShown = show;
    trophy->setVisible(show);
    if (show) {
        // Transparent before the fade starts, so that the pane does not flash at full strength.
        trophy->setAlpha(0.0f);
        animate(700, std::vector<std::shared_ptr<kq::core::Animated>>{std::make_shared<kq::vo::effect::Fade>(trophy, 0.0f, 1.0f)});
    }
}

void Awards::init() {
    MenuScreen::init();
    StatsManager::reload();
    for (const int32_t id : ids) {
        // One number names all parts of a trophy: 11 gives the cell "11", the picture "cup11" and
        // the values "awd.11" and "awd.11.p".
        const std::string name = std::to_string(id);
        const auto holder = std::dynamic_pointer_cast<kq::vo::VOList>(getByName(name));
        if (!holder) {
            continue;
        }
        if (const auto cup = kq::xml::VOFactory::Create("cup" + name, res_)) {
            holder->add(cup);
        }
        const float won = StatsManager::getValue("stats", "awd." + name);
        // The cell's own parts (searching from the cell's parent up would find the first
        // cell's parts for every trophy).
        const auto child = [&holder](const char* part) { return holder->getByName(part); };
        if (won > 0.0f) {
            for (const char* part : {"default", "percent"}) {
                if (const auto vo = child(part)) vo->setVisible(false);
            }
            for (const char* part : {"cup", "trophy"}) {
                if (const auto vo = child(part)) vo->setVisible(true);
            }
        } else if (const auto percent = std::dynamic_pointer_cast<kq::vo::VOString>(child("percent"))) {
            // The fraction is cut off, not rounded: 37.9 shows "37%". NaN and infinity have no
            // integer value and show "0%".
            const float p = StatsManager::getValue("stats", "awd." + name + ".p");
            percent->set(kq::vo::VOString::Text(
                std::to_string(std::isfinite(p) ? static_cast<long long>(p) : 0LL) + "%"));
        }
    }
}

bool Awards::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (event->getID() == 0) {
        ScreenSounds::click(this);
        close();
        Menu::backToMenu(nullptr, false);
        return true;
    }
    return MenuScreen::process(event);
}

}  // namespace game::vn::screen
