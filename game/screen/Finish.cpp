/*
 * Shows the result of a played level, records it and leads on to the next screen. init() does the
 * recording: it reads the level number from storage, may open the next level, keeps the better
 * grade and updates the score records before drawing the joy bars. process() reads the same
 * storage again, so it sees the level that init() has just opened. From there leaveToMenu() and
 * nextLevel() choose the screen that follows.
 */
#include "game/screen/Finish.h"

#include <algorithm>
#include <cmath>

#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VObject.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/ScreenSounds.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using kq::engine::Storage;
using ::game::vn::stats::StatsManager;

namespace {

constexpr const char* FINISH_STATS = "stats";
// What a profile without the key has open: the first level, as the map counts it (a level
// started before the map was ever opened would otherwise open nothing when won).
constexpr int32_t kFirstOpened = 1;
// Level 57 won opens "58": every level.
constexpr int32_t kLastOpened = 58;

// Takes a locale key, where setText() takes the finished text. In both, a name that is missing or
// of another type is skipped.
void setTextKey(kq::screen::Screen& screen, const std::string& name, const std::string& key) {
    if (const auto s = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(screen.getByName(name))) {
        s->setName(key);
    }
}

void setText(kq::screen::Screen& screen, const std::string& name, const std::string& text) {
    if (const auto s = std::dynamic_pointer_cast<kq::vo::VOString>(screen.getByName(name))) {
        s->set(kq::vo::VOString::Text(text));
    }
}

}  // namespace

Finish::Finish(const LevelStats& levelStats, int32_t award) : levelStats(levelStats), award(award) {}

void Finish::init() {
    // 1, 2.
    load(FILE);
    // The picture is chosen by the award, so 2 asks for "award-2"; without such a picture the
    // screen goes on.
    if (const auto picture = kq::xml::VOFactory::Create("award-" + std::to_string(award), res_)) {
        add(picture);
    }
    const bool won = award > 0;
    ScreenSounds::play(this, won ? "sound.GameWon" : "sound.GameLoose");
    ScreenSounds::play(this, won ? "sound.ScoreApplause" : "sound.ScoreLoose");
    setTextKey(*this, "finish.sign", won ? "finish.completed" : "finish.failed");

    // 3 - 7. The grade and the next level.
    const int32_t n = Storage::get("play", "level", int32_t{0});
    const std::string level = std::to_string(n);
    const int32_t g = Storage::get("map", "levels.level" + level, int32_t{0}, 0, 3);
    const int32_t O = Storage::get("map", "levels.opened", kFirstOpened, kFirstOpened, kLastOpened);
    if (n >= 55) {
        setTextKey(*this, "finish.next", "finish.ok");
    }
    if (const auto ok = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("finish.ok"))) {
        if (won) {
            ok->enable();
        } else {
            ok->setVisible(false);
            // The two ways left share the row the three stood in, centred under it.
            const auto menu = getByName("finish.menu");
            const auto map = getByName("finish.map");
            if (menu && map) {
                const int32_t pitch = map->x - menu->x;
                // Worked out before anything moves. With menu at 100, map at 300, ok at 500 and
                // widths of 100, the pitch is 200 and the centre 350; menu goes to 200 and map to
                // 400, so the pair spans 200 to 500 around the same centre.
                const int32_t centre = (menu->x + ok->x + ok->getWidth()) / 2;
                menu->setX(centre - (pitch + map->getWidth()) / 2);
                map->setX(menu->x + pitch);
            }
        }
    }
    // Only a win on the newest open level opens another: level 5 with 5 open gives 6, while
    // winning level 3 again changes nothing.
    if (won && n < 55 && O == n) {
        Storage::set("map", "levels.opened", n + 1);
        StatsManager::set(FINISH_STATS, "map_levels_opened", static_cast<float>(n + 1));
    }
    // The stored grade never falls: an award of 1 after a 2 leaves the 2.
    if (award > g) {
        Storage::set("map", "levels.level" + level, award);
    }

    // 8. The figures.
    setText(*this, "clients.served", std::to_string(levelStats[0]));
    setText(*this, "clients.lost", std::to_string(levelStats[1]));
    const char* money[] = {"cash.earned", "cash.lost", "tips.earned", "tips.lost", "chain.bonus", "finish.score"};
    // Entries 2 to 7 of levelStats follow the order of the names above, so the two must be changed
    // together. The last one is the score used below.
    for (size_t i = 0; i < 6; ++i) {
        setText(*this, money[i], std::to_string(levelStats[i + 2]) + "$");
    }

    // 9. The level's records.
    const int32_t score = levelStats[7];
    const std::string key = "level" + level;
    // The last score is overwritten by each result, even a lost one; the best changes only when
    // beaten, so an equal score writes nothing.
    Storage::set("map", key + ".last", score);
    if (Storage::get("map", key + ".best", int32_t{0}, 0, INT32_MAX) < score) {
        Storage::set("map", key + ".best", score);
    }
    // The saturating sum stays at the integer limit where a plain one would overflow.
    Storage::set("map", key + ".total",
                 kq::util::Saturating::add(Storage::get("map", key + ".total", int32_t{0}, 0, INT32_MAX), score));

    // 10. The joy bars of the level.
    if (const auto joy = StatsManager::load(StatsManager::LEVEL_FILE, res_)) {
        // Starting at 0 means that five empty values leave M at 0, and the test below then gives a
        // rate of 0 instead of dividing by zero.
        float M = 0.0f;
        for (int32_t i = 1; i <= 5; ++i) {
            M = std::max(M, joy->get("joy" + std::to_string(i))->value);
        }
        for (int32_t i = 1; i <= 5; ++i) {
            // Bars are relative to the level's largest value: with a maximum of 40, a value of 10
            // gives 0.25 and 40 gives 1.
            const float rate = M > 0.0f ? joy->get("joy" + std::to_string(i))->value / M : 0.0f;
            openLine("line-" + std::to_string(i), rate);
        }
    }
    StatsManager::save();
    // Raised after the save above; the ways out lower it again before they save.
    StatsManager::set(FINISH_STATS, "finish_screen_opened", 1.0f);
}

void Finish::openLine(const std::string& name, float rate) {
    const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(getByName(name));
    if (!list) {
        return;
    }
    // Rounded up, so any positive rate shows at least one segment: 0.25 gives 1, 0.3 gives 2 and 1
    // gives 4. Segments above k are left as they are.
    const int32_t k = std::clamp(kq::util::Numbers::ceilToInt(static_cast<double>(rate) * 4.0), 0, 4);
    for (int32_t i = 1; i <= k; ++i) {
        if (const auto segment = list->getByName(std::to_string(i))) {
            segment->setVisible(true);
        }
    }
}

void Finish::leaveToMenu(bool openMap) {
    StatsManager::set(FINISH_STATS, "finish_screen_opened", 0.0f);
    StatsManager::save();
    closeAll();
    const auto menu = std::make_shared<Menu>();
    // The menu has to be in place first, since the map is opened from it.
    switchTo(menu);
    if (openMap) {
        menu->open(std::make_shared<Map>(), true, false);
    }
}

void Finish::nextLevel(int32_t m) {
    // An upgrade offer comes before the level: the Upgrade screen is handed m directly, and the
    // stored level is not changed on this path.
    if (!Upgrade::IsUpgradesApply(m) && Upgrade::isUpgradesThere()) {
        close();
        switchTo(std::make_shared<Upgrade>(Upgrade::FILE, m), true);
        return;
    }
    // Written before the next screen is made, because neither StyleSelect nor Play is given the
    // number here.
    Storage::set("play", "level", m);
    if (XMLLevelPreParse::levelHas("concert", m)) {
        close();
        switchTo(std::make_shared<StyleSelect>(), true);
        return;
    }
    closeAll();
    switchTo(std::make_shared<Play>());
}

bool Finish::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    const int32_t n = Storage::get("play", "level", int32_t{0});
    const int32_t O = Storage::get("map", "levels.opened", kFirstOpened, kFirstOpened, kLastOpened);
    switch (event->getID()) {
        case 100:
            if (ScreenSounds::hoverIfHighlighted(this, event)) return true;
            return Screen::process(event);
        case EVENT_MENU:
            ScreenSounds::click(this);
            leaveToMenu(false);
            return true;
        case EVENT_MAP:
            ScreenSounds::click(this);
            leaveToMenu(true);
            return true;
        case EVENT_OK:
            ScreenSounds::click(this);
            StatsManager::set(FINISH_STATS, "finish_screen_opened", 0.0f);
            StatsManager::save();
            // Goes straight on only from the front of the player's progress. After a first win on
            // level 5, 6 are open and 5 >= 5 leads to level 6; a replay of level 3 goes to the
            // map.
            if (n < 46 && n >= O - 1) {
                nextLevel(n + 1);
            } else {
                // Posts the map button's own event to this screen, so leaving takes the same path
                // as a click on that button.
                schedule(1, std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_MAP, -1));
            }
            return true;
        default:
            return Screen::process(event);
    }
}

}  // namespace game::vn::screen
