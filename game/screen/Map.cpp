#include "game/screen/Map.h"

#include <algorithm>

#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/ScreenSounds.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using kq::engine::Storage;
using ::game::vn::stats::StatsManager;

namespace {

constexpr const char* STATS = "stats";

int32_t gradeOf(int32_t level) { return Storage::get("map", "levels.level" + std::to_string(level), int32_t{0}); }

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

Map::Map(std::string fileName) : MenuScreen(std::move(fileName)) {}

void Map::showGrade(int32_t level, int32_t grade) {
    const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("level." + std::to_string(level)));
    if (!button) {
        return;
    }
    if (const auto picture = kq::xml::VOFactory::Create(gradePicture(grade), res_)) {
        button->add(picture);
    }
}

void Map::init() {
    MenuScreen::init();
    arrow = kq::xml::VOFactory::Create("maparrow", res_);
    if (arrow) {
        add(arrow);
    }
    const int32_t L = params()->get("levels", int32_t{1});
    const int32_t B = params()->get("basiclevels", int32_t{1});
    const int32_t O = Storage::get("map", "levels.opened", int32_t{1});

    shipCondition1 = StatsManager::getValue(STATS, "clients_served") >= 900.0f;
    shipCondition2 = StatsManager::getValue(STATS, "total-score") >= 30000.0f;
    shipCondition3 = StatsManager::getValue(STATS, "gold_medals") >= 10.0f;
    const bool ship = shipCondition1 && shipCondition2 && shipCondition3;
    levelsOnMountainOpened = gradeOf(B) == 3 && ship;

    const int32_t S = std::min(O, L);
    for (int32_t i = 1; i <= S; ++i) {
        const int32_t grade = gradeOf(i);
        showGrade(i, grade);
        if (grade != 0) {
            continue;
        }
        const auto button = getByName("level." + std::to_string(i));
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
        const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("level." + std::to_string(i)));
        if (!button) {
            continue;
        }
        button->disable();
        if (const auto picture = kq::xml::VOFactory::Create("locked", res_)) {
            button->add(picture);
        }
    }
    if (ship) {
        StatsManager::inc(STATS, "bonus.ship-levels", 1.0f);
    }
    if (StatsManager::getValue(STATS, "bonus.ship-levels") > 0.0f) {
        for (int32_t i = 55; i <= 57; ++i) {
            const int32_t grade = gradeOf(i);
            showGrade(i, grade);
            shipLevelComplete = shipLevelComplete && grade == 3;
        }
    } else {
        shipLevelComplete = false;
    }
    StatsManager::set(STATS, "map_screen_opened", 1.0f);
    StatsManager::save();
}

void Map::updateStorageData(int32_t n) {
    const int32_t opened = std::max(Storage::get("map", "levels.opened", int32_t{1}), n);
    Storage::set("play", "level", n);
    // The ship levels never open further levels.
    if (n < 55) {
        Storage::set("map", "levels.opened", opened);
        StatsManager::set(STATS, "map_levels_opened", static_cast<float>(opened));
    }
}

void Map::startLevel(int32_t n) {
    ScreenSounds::click(this);
    updateStorageData(n);
    StatsManager::set(STATS, "map_screen_opened", 0.0f);
    StatsManager::save();
    closeAll();
    switchTo(std::make_shared<Play>());
}

bool Map::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    const int32_t id = event->getID();
    if (id == 0) {
        ScreenSounds::click(this);
        close();
        const auto manager = kq::engine::ScreenManager::getInstance();
        if (!(manager && manager->backTo<Menu>())) {
            StatsManager::set(STATS, "map_screen_opened", 0.0f);
            StatsManager::save();
            switchTo(std::make_shared<Menu>());
        }
        return true;
    }
    if (id == 100 || (id >= 2001 && id <= 10000)) {
        if (ScreenSounds::highlighted(event)) {
            ScreenSounds::hover(this);
        }
        return true;
    }
    if (id >= 1001 && id <= 1057) {
        startLevel(id - 1000);
        return true;
    }
    return MenuScreen::process(event);
}

}  // namespace game::vn::screen
