/*
 * Builds the level map from stored progress and turns its button events into level starts, hover
 * panels and navigation. init reads grades, the newest opened level and the statistics, and from
 * them decides which levels are shown, locked or disabled; the flags it sets also steer the ship
 * and mountain panels later. Mouse events pass through dispatch, which records the pointer
 * position that infoWanted and pointerOn need, while process sorts the resulting events by id
 * range. The "map_screen_opened" statistic follows the map: set when it is built or returned to,
 * cleared when it is left.
 */
#include "game/screen/Map.h"

#include <algorithm>

#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "engine/core/Animator.h"
#include "engine/core/TimerAnimator.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Shift.h"
#include "game/screen/FrontEnd.h"
#include "game/screen/Menu.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/screen/XMLLevelParser.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/screen/Play.h"
#include "game/screen/ScreenSounds.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using kq::engine::Storage;
using ::game::vn::stats::StatsManager;

namespace {

constexpr const char* MAP_STATS = "stats";
constexpr int32_t LAST_OPENED = Map::LAST_OPENED;

// Grades run from 0 to BEST_GRADE, and 0, the default, marks a level without a grade yet; init
// relies on that to place the arrow.
int32_t gradeOf(int32_t level) {
    return Storage::get("map", "levels.level" + std::to_string(level), int32_t{0}, 0, Map::BEST_GRADE);
}

const char* gradePicture(int32_t grade) {
    switch (grade) {
        case 1:
            return "goal";
        case 2:
            return "silver";
        case 3:
            return "gold";
        default:
            return "open";
    }
}

}  // namespace

Map::Map(std::string fileName) : MenuScreen(std::move(fileName)) { setReleasePressedOnReturn(true); }

void Map::showGrade(int32_t level, int32_t grade) {
    const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("level." + std::to_string(level)));
    if (!button) {
        return;
    }
    // The mountain's and the ship's buttons come locked: an opened one loses its lock, which
    // would show through the grade's see-through parts.
    if (const auto lock = button->getByName("lock")) {
        button->remove(lock);
    }
    if (const auto picture = kq::xml::VOFactory::Create(gradePicture(grade), res_)) {
        button->add(picture);
    }
}

// Only blocks the button and adds no picture, for levels whose locked look already comes from the
// map file. lockLevel does both.
void Map::disableLevel(int32_t level) {
    if (const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("level." + std::to_string(level)))) {
        button->disable();
    }
}

void Map::lockLevel(int32_t level) {
    const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("level." + std::to_string(level)));
    if (!button) {
        return;
    }
    button->disable();
    if (const auto picture = kq::xml::VOFactory::Create("locked", res_)) {
        button->add(picture);
    }
}

void Map::init() {
    MenuScreen::init();
    arrow = kq::xml::VOFactory::Create("maparrow", res_);
    if (arrow) {
        add(arrow);
    }
    // L is the number of levels on the map, B the number of basic ones before the mountain, and O
    // the newest opened level. The loops below split 1 to L by these three.
    const int32_t L = params()->get("levels", int32_t{1});
    const int32_t B = params()->get("basiclevels", int32_t{1});
    const int32_t O = Storage::get("map", "levels.opened", int32_t{1}, 1, LAST_OPENED);
    // The newest open level's score thresholds, for the record panel.
    {
        // levelHover reads these thresholds back from storage rather than from the level file. A
        // figure missing from the file is stored as 0.
        const auto atts = XMLLevelParser::load(XMLLevelPreParse::levelFile(O), res_);
        const std::string key = "level" + std::to_string(O);
        Storage::set("map", key + ".goal", atts.get("level.goal", int32_t{0}));
        Storage::set("map", key + ".expert", atts.get("level.expert", int32_t{0}));
        Storage::set("map", key + ".master", atts.get("level.master", int32_t{0}));
    }

    shipCondition1 = StatsManager::getValue(MAP_STATS, "clients_served") >= 900.0f;
    shipCondition2 = StatsManager::getValue(MAP_STATS, "total-score") >= 30000.0f;
    shipCondition3 = StatsManager::getValue(MAP_STATS, "gold_medals") >= 10.0f;
    const bool ship = shipCondition1 && shipCondition2 && shipCondition3;
    // The mountain needs the ship's three conditions and, on top of them, grade 3 in the last
    // basic level.
    levelsOnMountainOpened = gradeOf(B) == 3 && ship;

    // With L = 54, B = 40, O = 10 and the mountain closed, 1 to 10 get their grade pictures, 11 to
    // 40 are locked and 41 to 54 are only disabled. With the mountain open, 11 to 54 are locked
    // instead.
    const int32_t S = std::min(O, L);
    for (int32_t i = 1; i <= S; ++i) {
        const int32_t grade = gradeOf(i);
        showGrade(i, grade);
        if (grade != 0) {
            continue;
        }
        const auto button = getByName("level." + std::to_string(i));
        // The arrow moves to each ungraded level in turn and so ends on the highest one. The first
        // mountain level can already be opened while the mountain is closed; its button is then
        // hidden and the arrow stays away from it.
        if (levelsOnMountainOpened || i != B + 1) {
            if (arrow && button) {
                arrow->move(button->x, button->y, arrow->z);
            }
        } else if (button) {
            button->setVisible(false);
        }
    }
    const int32_t U = levelsOnMountainOpened ? L : B;
    for (int32_t i = S + 1; i <= U; ++i) {
        lockLevel(i);
    }
    // While the mountain is closed its levels keep the look the map file gives them (locked),
    // but must not be playable.
    if (!levelsOnMountainOpened) {
        // Starts after both S and B: if level B + 1 is already opened, S equals B + 1 and that
        // button, hidden above, is left out.
        for (int32_t i = std::max(S, B) + 1; i <= L; ++i) {
            disableLevel(i);
        }
    }
    if (ship) {
        // The counter grows each time the map is built with the conditions met. The test below
        // asks the counter, not the conditions, so ship levels once unlocked do not depend on the
        // current statistics.
        StatsManager::inc(MAP_STATS, "bonus.ship-levels", 1.0f);
    }
    if (StatsManager::getValue(MAP_STATS, "bonus.ship-levels") > 0.0f) {
        for (int32_t i = 55; i <= 57; ++i) {
            const int32_t grade = gradeOf(i);
            showGrade(i, grade);
            // Stays true only while each of the three ship levels has grade 3; shipInfo uses it to
            // choose the "complete" text.
            shipLevelComplete = shipLevelComplete && grade == 3;
        }
    } else {
        // The ship waits for its three conditions (the map file draws its levels locked).
        for (int32_t i = 55; i <= 57; ++i) {
            disableLevel(i);
        }
        shipLevelComplete = false;
    }
    // The gull flies from where the file puts it to the top right, just off the screen, in
    // 15 s, and starts again; the file's "gull.to.x", "gull.to.y", "gull.to.z" and "gull.time"
    // steer its flight (the map's tool keeps it clear of the pads and buttons).
    const int64_t gullTime = params()->get("gull.time", int64_t{15000});
    // A "gull.time" of zero or less leaves the bird standing where the file puts it.
    if (const auto bird = getByName("bird1"); bird && gullTime > 0) {
        const kq::vo::ZPoint from(bird->x, bird->y, bird->z);
        const kq::vo::ZPoint to(params()->get("gull.to.x", screenX(0.7f)), params()->get("gull.to.y", screenY(-0.05f)),
                                params()->get("gull.to.z", int32_t{3}));
        if (const auto flight = animate(gullTime, std::make_shared<kq::vo::effect::Fly>(bird, from, to))) {
            flight->setAutokill(false);
            flight->loop(kq::core::Animator::Repeat::CYCLE, -1);
        }
    }
    w1 = getByName("wave1");
    w2 = getByName("wave2");
    w3 = getByName("wave3");
    animate_waves();
    StatsManager::set(MAP_STATS, "map_screen_opened", 1.0f);
    StatsManager::save();
}

// Runs one wave cycle and is called again by WAVE_EVENT. If any of the three waves is missing
// nothing is started, so no event comes and the cycle never begins.
void Map::animate_waves() {
    if (!w1 || !w2 || !w3) {
        return;
    }
    // The shifts of the previous cycle have moved the waves, so each is put back at its start
    // before the next one; without this they would drift further with every cycle.
    w1->move(222, 455, w1->z);
    w2->move(212, 465, w2->z);
    w3->move(722, 455, w3->z);
    using kq::vo::effect::Fade;
    using kq::vo::effect::Shift;
    const auto wave = [this](const VObjectPtr& w, int32_t dx, int64_t delay, float from, float to,
                             const std::shared_ptr<kq::event::KQEvent>& end) {
        const Tasks tasks{std::make_shared<Shift>(w, dx, -20, 2), std::make_shared<Fade>(w, from, to)};
        if (end) {
            animate(2000, delay, end, tasks);
        } else {
            animate(2000, delay, tasks);
        }
    };
    // Each step lasts 2000 ms. Waves 1 and 3 fade in from 1000 to 3000 and out until 5000; wave 2
    // follows a second later and is gone at 6000. Only that last step carries the end event, so
    // each cycle asks for exactly one restart.
    wave(w1, 20, 1000, 0.0f, 1.0f, nullptr);
    wave(w3, -20, 1000, 0.0f, 1.0f, nullptr);
    wave(w2, 20, 2000, 0.0f, 1.0f, nullptr);
    wave(w1, 20, 3000, 1.0f, 0.0f, nullptr);
    wave(w3, -20, 3000, 1.0f, 0.0f, nullptr);
    wave(w2, 20, 4000, 1.0f, 0.0f, std::make_shared<kq::event::KQEvent>(weak_from_this(), WAVE_EVENT, -1));
}

void Map::fadeIn(const std::string& name, int64_t time) {
    if (const auto panel = getByName(name)) {
        panel->setVisible(true);
        animate(time, std::make_shared<kq::vo::effect::Fade>(panel, 0.0f, 1.0f));
    }
}

bool Map::pointerOn(const std::shared_ptr<kq::vo::VObject>& vo) const {
    const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(vo);
    // Before the first mouse event the stored coordinates mean nothing, so the answer is false
    // until then. A null object or one that is no IVObject also gives false.
    return button && pointerSeen && button->getHandler()->hitSpot(pointerX, pointerY, button.get());
}

// Decides whether an info panel should be open and updates its record. Hovering opens it; a first
// click keeps it open and marks it as clicked; a second click closes it and sets closedByClick, so
// that further highlights do not reopen it while the pointer stays. Once the pointer is off the
// button the record is cleared and hovering works afresh.
bool Map::infoWanted(const std::shared_ptr<kq::event::KQEvent>& event, InfoShown& info) const {
    // The button raises the same id for its looks and for a click; the two events are its own
    // objects. A press turns the look from highlighted to pressed, as leaving the button does
    // once it holds the focus: only where the pointer is tells the two apart, and a press
    // keeps the panel for its click to decide.
    const auto button = std::dynamic_pointer_cast<kq::ivo::VListButton>(event->getSource());
    const bool click = button && event == button->getEvent() && event != button->getStateEvent();
    if (click) {
        const bool close = info.open && info.clicked;
        info = InfoShown{!close, !close, close};
        return !close;
    }
    if (ScreenSounds::highlighted(event)) {
        info.open = info.open || !info.closedByClick;
        return info.open;
    }
    // A change of look while the pointer is still on the button keeps the record as it is; only a
    // pointer that is really elsewhere clears it.
    if (!pointerOn(button)) {
        info = InfoShown{};
    }
    return info.open;
}

bool Map::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    const auto mouse = std::dynamic_pointer_cast<kq::event::MouseEvent>(event);
    // The position is stored before the base class handles the event, so that an infoWanted call
    // made during that handling tests the current pointer and not the previous one.
    if (mouse) {
        pointerSeen = true;
        pointerX = mouse->getX();
        pointerY = mouse->getY();
    }
    const bool taken = MenuScreen::dispatch(event);
    // A pressed button takes no notice of the pointer leaving it (only a highlighted one
    // does): the panel a click keeps closes when the pointer is seen off its button.
    const struct {
        const char* button;
        const char* panel;
        InfoShown& info;
    } infos[] = {{"map.ship-info", "map.special-level-info", shipShown},
                 {"map.mountain-info", "map.mountain-level-info", mountainShown}};
    for (const auto& i : infos) {
        // closedByClick is tested as well as open: after a closing click the panel is hidden
        // already, but its record must still be cleared when the pointer leaves, or hovering could
        // not open it again.
        if (mouse && (i.info.open || i.info.closedByClick) && !pointerOn(getByName(i.button))) {
            i.info = InfoShown{};
            FrontEnd::setVisible(*this, i.panel, false);
        }
    }
    return taken;
}

void Map::shipInfo(bool show) {
    const auto panel = getByName("map.special-level-info");
    if (show && panel && panel->visible()) {
        return;  // already shown: no second fade
    }
    if (!show) {
        if (panel) {
            panel->setVisible(false);
        }
        return;
    }
    ScreenSounds::hover(this);
    const bool conditions[] = {shipCondition1, shipCondition2, shipCondition3};
    for (int32_t i = 0; i < 3; ++i) {
        // "g1" to "g3" belong to conditions still unmet and are hidden once met; the matching "cg"
        // elements below are shown for the met ones while the ship is closed.
        FrontEnd::setVisible(*this, "g" + std::to_string(i + 1), !conditions[i]);
    }
    if (shipCondition1 && shipCondition2 && shipCondition3) {
        for (const char* name : {"t1", "t2", "t3", "map.special-level"}) {
            FrontEnd::setVisible(*this, name, false);
        }
        FrontEnd::setVisible(*this, "map.special-level-opened", true);
        if (shipLevelComplete) {
            FrontEnd::setKey(*this, "map.special-level-opened", "map.special-level-complete");
        }
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            if (conditions[i]) {
                FrontEnd::setVisible(*this, "cg" + std::to_string(i + 1), true);
            }
        }
    }
    fadeIn("map.special-level-info", 700);
}

// Hover ids are 2000 plus the level. For level 7 the id is 2007; the panel is filled at once, but
// made visible with alpha 0, and event 10007 is scheduled 700 ms ahead. process fades the panel in
// only if level 7 is still the hovered one by then.
void Map::levelHover(int32_t id, bool highlighted) {
    const int32_t n = id - 2000;
    const auto stats = getByName("map.stats");
    if (highlighted) {
        if (const auto ico = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("ico"))) {
            ico->setState(gradeOf(n));
        }
        FrontEnd::setKey(*this, "map.level.name", "map.level." + std::to_string(n));
        const std::string key = "level" + std::to_string(n);
        const char* fields[][2] = {{"map-goal-v", ".goal"}, {"map-expert-v", ".expert"}, {"map-master-v", ".master"},
                                   {"map-best-v", ".best"}, {"map-last-v", ".last"},     {"map-total-v", ".total"}};
        for (const auto& f : fields) {
            FrontEnd::setText(*this, f[0], std::to_string(Storage::get("map", key + f[1], int32_t{0}, 0, INT32_MAX)) + "$");
        }
        if (stats) {
            stats->setVisible(true);
            stats->setAlpha(0.0f);
        }
        schedule(700, std::make_shared<kq::event::KQEvent>(weak_from_this(), 10000 + n, -1));
        prevLevelID = id;
        // Only the leave event of the level last highlighted hides the panel. If the next button's
        // highlight arrives before the old button's leave event, that late event has another id
        // and does not disturb the new panel.
        showInfo = true;
    } else if (id == prevLevelID) {
        if (stats) {
            stats->setVisible(false);
            stats->setAlpha(0.0f);
        }
        showInfo = false;
    }
}

void Map::updateStorageData(int32_t n) {
    // Taking the larger value keeps progress when an earlier level is replayed: with 12 opened,
    // starting 5 stores 5 as the level to play and leaves 12 opened.
    const int32_t opened = std::max(Storage::get("map", "levels.opened", int32_t{1}, 1, LAST_OPENED), n);
    Storage::set("play", "level", n);
    // The ship levels never open further levels.
    if (n < 55) {
        Storage::set("map", "levels.opened", opened);
        StatsManager::set(MAP_STATS, "map_levels_opened", static_cast<float>(opened));
    }
}

void Map::startLevel(int32_t n) {
    ScreenSounds::click(this);
    // This detour returns before updateStorageData, so neither the level to play nor the opened
    // level is stored yet; the Upgrade screen is given n instead. Ship levels, from 55 on, skip
    // it.
    if (!Upgrade::IsUpgradesApply(n) && n < 55 && Upgrade::isUpgradesThere()) {
        StatsManager::set(MAP_STATS, "map_screen_opened", 0.0f);
        StatsManager::save();
        switchTo(std::make_shared<Upgrade>(Upgrade::FILE, n), true);
        return;
    }
    updateStorageData(n);
    StatsManager::set(MAP_STATS, "map_screen_opened", 0.0f);
    StatsManager::save();
    // The level to play is already stored at this point, so neither StyleSelect nor Play is given
    // a number. StyleSelect opens without the closeAll that comes before Play.
    if (XMLLevelPreParse::levelHas("concert", n)) {
        open(std::make_shared<StyleSelect>(), true, false);
        return;
    }
    closeAll();
    switchTo(std::make_shared<Play>());
}

// Sorts events by id, and the order of the tests matters. The delayed panel events above 10000
// must be tested before the hover ids, since "id >= 2001" would otherwise swallow them. Level
// clicks are 1001 to 1057, hovers start at 2001. An id outside these ranges goes to MenuScreen.
bool Map::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    const int32_t id = event->getID();
    if (id == WAVE_EVENT) {
        animate_waves();
        return true;
    }
    if (id == 0) {
        ScreenSounds::click(this);
        close();
        // The map is gone whichever menu shows next.
        StatsManager::set(MAP_STATS, "map_screen_opened", 0.0f);
        StatsManager::save();
        const auto manager = kq::engine::ScreenManager::getInstance();
        // Returns to a Menu the manager still holds, and builds a new one only when there is no
        // manager or no such screen.
        if (!(manager && manager->backTo<Menu>())) {
            switchTo(std::make_shared<Menu>());
        }
        return true;
    }
    if (id == 89) {
        shipInfo(infoWanted(event, shipShown));
        return true;
    }
    if (id == 99) {
        if (!levelsOnMountainOpened) {
            const auto panel = getByName("map.mountain-level-info");
            const bool show = infoWanted(event, mountainShown);
            // When the panel is wanted and already visible neither branch runs, so repeated
            // highlights cause no second sound or fade.
            if (show && !(panel && panel->visible())) {
                ScreenSounds::hover(this);
                fadeIn("map.mountain-level-info", 700);
            } else if (!show) {
                FrontEnd::setVisible(*this, "map.mountain-level-info", false);
            }
        }
        return true;
    }
    if (id == 100) {
        ScreenSounds::hoverIfHighlighted(this, event);
        return true;
    }
    if (id > 10000) {
        // The record panel appears only when the pointer stayed on the same level.
        if (id - 10000 == prevLevelID - 2000 && showInfo) {
            fadeIn("map.stats", 300);
        }
        return true;
    }
    if (id >= 2001) {
        const bool highlighted = ScreenSounds::highlighted(event);
        if (highlighted) {
            ScreenSounds::hover(this);
        }
        // The ship levels' hovers, 2055 to 2057, give the sound but no record panel.
        if (id <= 2054) {
            levelHover(id, highlighted);
        }
        return true;
    }
    if (id >= 1001 && id <= 1057) {
        startLevel(id - 1000);
        return true;
    }
    return MenuScreen::process(event);
}

// Prefers a map the manager can still return to, and closes only the calling screen then.
// Otherwise all screens are closed and the menu is set up first, with a new map opened on top, so
// that leaving this map finds a menu to go back to.
void Map::backToMap(kq::screen::Screen& from) {
    const auto manager = kq::engine::ScreenManager::getInstance();
    if (manager && manager->backTo<Map>()) {
        from.close();
        // The map left for the screen now closing; it is shown again.
        StatsManager::set(MAP_STATS, "map_screen_opened", 1.0f);
        StatsManager::save();
        return;
    }
    from.closeAll();
    const auto menu = std::make_shared<Menu>();
    from.switchTo(menu);
    menu->open(std::make_shared<Map>(), true, false);
}

bool Map::backKeyToMap(kq::screen::Screen& from, const std::shared_ptr<kq::event::Event>& event) {
    using kq::event::KeyEvent;
    const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
    // Other keys, and any key while the screen is hidden, disabled or closed, are reported as not
    // taken, so the caller can handle them further.
    if (!key || (key->getKeyCode() != KeyEvent::VK_ESCAPE && key->getKeyCode() != KeyEvent::VK_BACK_SPACE) ||
        !from.visible() || !from.enabled() || from.closed()) {
        return false;
    }
    // Only the release leaves: a press that left at once would hand its release to the screen
    // come on top, and the map (a menu) would close on it.
    if (key->getID() == KeyEvent::KEY_RELEASED) {
        ScreenSounds::click(&from);
        backToMap(from);
    }
    // The press is reported as taken too, although nothing happens until the release, so that the
    // caller does not act on it.
    return true;
}

}  // namespace game::vn::screen
