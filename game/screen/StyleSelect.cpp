/*
 * Lets the player pick a concert style and writes the choice to the statistics when play starts.
 * init loads the statistics, adds the switches the profile has earned, then activates the button
 * of the stored style. That activation is told apart from a real choice by play_snd, which process
 * checks on the style events. The current choice lives in one static value shared by all
 * instances, and event 60 copies it into the statistics before the concert opens.
 */
#include "game/screen/StyleSelect.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOList.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/ScreenSounds.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using kq::engine::Storage;
using ::game::vn::stats::StatsManager;

namespace {

// The style chosen last; the concert reads it through the level statistics too.
int32_t& chosenStyle() {
    // Lives as long as the program, so getStyle answers without a screen; it is 1 until an init or
    // a choice changes it.
    static int32_t style = 1;
    return style;
}

// The created object may be the check box itself, in which case the name is ignored, or a list
// that holds it under that name. Anything else gives null and the caller leaves the switch unset.
std::shared_ptr<kq::vo::VCheckBox> findBox(const kq::vo::VObjectPtr& holder, const std::string& name) {
    if (const auto box = std::dynamic_pointer_cast<kq::vo::VCheckBox>(holder)) {
        return box;
    }
    if (const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(holder)) {
        return std::dynamic_pointer_cast<kq::vo::VCheckBox>(list->getByName(name));
    }
    return nullptr;
}

}  // namespace

StyleSelect::StyleSelect(std::string fileName) : MenuScreen(std::move(fileName)) {}

int32_t StyleSelect::getStyle() { return chosenStyle(); }

// Creates the object defined as `ref` and ticks its box when the stored text is "true" in any
// case. The section must be the one process writes for that switch, or the tick is lost on the
// next visit.
void StyleSelect::addSwitch(const std::string& ref, const std::string& box, const std::string& section) {
    const auto vo = kq::xml::VOFactory::Create(ref, res_);
    if (!vo) {
        return;
    }
    add(vo);
    if (const auto check = findBox(vo, box)) {
        check->setValue(kq::util::Ascii::equalsIgnoreCase(Storage::get(section, "", ""), "true"));
    }
    if (const auto bg = getByName("stuff_bg")) {
        bg->setVisible(true);
    }
}

void StyleSelect::init() {
    stats = StatsManager::load(StatsManager::LEVEL_FILE, res_);
    MenuScreen::init();
    if (Upgrade::getCurrentUpgrade("cashdesk") > 2) {
        addSwitch("cashmachine-cb", "cash-machine", "cashdesk");
    }
    if (StatsManager::getValue("stats", "ship_levels_on_gold") > 2.0f || Storage::get("play", "level", int32_t{0}) == 56) {
        addSwitch("tipsboy-cb", "tips-boy", "tipsboy");
    }
    // The range test comes before the cast, which drops fractions: 2.5 gives 2, while 0.5 and 4
    // both give 1. Missing statistics count as 0 and so give 1 too.
    const float cur = stats ? stats->get("cur_style")->value : 0.0f;
    // Only the three styles exist; anything else stored falls back to the first.
    chosenStyle() = cur >= 1.0f && cur < 4.0f ? static_cast<int32_t>(cur) : 1;
    style_button.clear();
    // The position decides the style number, not the digit in the name: style 2 activates "style3"
    // and style 3 activates "style2". A button that is not found is still pushed as null, so the
    // ones after it keep their index.
    for (const char* name : {"style1", "style3", "style2"}) {
        style_button.push_back(std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName(name)));
    }
    set_style_selection(chosenStyle());
}

void StyleSelect::set_style_selection(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(style_button.size()) || !style_button[n - 1]) {
        kq::core::Log::warning(this, "no style button for style " + std::to_string(n));
        return;
    }
    // Cleared before the activation so that process can recognise the event it causes. A rejected
    // number returns earlier and leaves the flag alone, so the next real choice is still heard.
    play_snd = false;
    style_button[n - 1]->activate();
}

bool StyleSelect::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    const int32_t id = event->getID();
    switch (id) {
        case 0:
            ScreenSounds::click(this);
            close();
            Menu::backToMenu(nullptr, false);
            return true;
        case 50: {
            ScreenSounds::click(this);
            Map::backToMap(*this);
            return true;
        }
        case 60:
            ScreenSounds::click(this);
            // The choice and its use count are saved before the screens close. With style 2
            // chosen, "cur_style" becomes 2 and "style2" grows by one.
            if (stats) {
                stats->get("cur_style")->value = static_cast<float>(chosenStyle());
                const auto count = stats->get("style" + std::to_string(chosenStyle()));
                count->value = count->value + 1.0f;
                stats->save();
            }
            StatsManager::save();
            closeAll();
            switchTo(std::make_shared<Play>());
            return true;
        case 98:
        case 99: {
            const auto box = std::dynamic_pointer_cast<kq::vo::VCheckBox>(event->getSource());
            // Uses the same section and key addSwitch reads. A source that is not a check box
            // stores false.
            Storage::set(id == 98 ? "cashdesk" : "tipsboy", "", box && box->getValue());
            return true;
        }
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        case 101:
        case 102:
        case 103:
            // The swallowed event returns before the style is assigned; init has already stored it
            // by then.
            if (!play_snd) {
                // The program's own selection makes no sound.
                play_snd = true;
                return true;
            }
            // Event 102, for example, stores style 2, which is written to the statistics only on
            // event 60.
            chosenStyle() = id - 100;
            ScreenSounds::play(this, id == 101 ? "sound.styleRelax" : id == 102 ? "sound.styleRock" : "sound.styleCountry");
            return true;
        default:
            return MenuScreen::process(event);
    }
}

bool StyleSelect::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    // The back keys lead to the map whichever screen opened this one (the map, the shop hidden
    // over it, or the results of the night before), as the map button does.
    return Map::backKeyToMap(*this, event) || MenuScreen::dispatch(event);
}

}  // namespace game::vn::screen
