#include "game/Install.h"

#include <memory>

#include <cstdint>
#include <limits>

#include "engine/engine/ProfileRules.h"
#include "engine/screen/ScreenTypes.h"
#include "shell/stats/Stats.h"
#include "game/Elements.h"
#include "game/screen/ButtonReport.h"
#include "game/screen/Menu.h"
#include "game/screen/Map.h"
#include "game/screen/Play.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"

namespace game::vn {

namespace {

// What every start screen needs first: the club's statistics tree, and in debug mode the
// report of the buttons a player would click.
void prepareStart() {
    stats::StatsManager::Init();
    screen::ButtonReport::install();
}

// Start screens by type name; the setting `screen` names the one to open. The host builds
// the start screen once storage, resources and the screen manager exist, which is when the
// club's statistics tree can be read: the club's main menu sets it up first.
void registerScreens() {
    kq::screen::ScreenTypes::add("game.vn.screen.Menu", [] {
        prepareStart();
        return std::shared_ptr<kq::screen::Screen>(std::make_shared<screen::Menu>());
    });
    // The level stored in the profile (level 1 in a new one), straight away: a run of the
    // real program that plays one level starts here.
    kq::screen::ScreenTypes::add("game.vn.screen.Play", [] {
        prepareStart();
        return std::shared_ptr<kq::screen::Screen>(std::make_shared<screen::Play>());
    });
}

// The profile values the club reads as numbers in a range, checked when a profile opens (the
// readers keep their own checks for values written later).
void registerProfileRules() {
    using kq::engine::ProfileRules;
    using Kind = ProfileRules::Kind;
    constexpr double MOST = std::numeric_limits<int32_t>::max();
    constexpr double LEAST = std::numeric_limits<int32_t>::min();
    ProfileRules::add("map.levels.opened", Kind::Integer, 1, screen::Map::LAST_OPENED);
    ProfileRules::add("map.levels.level*", Kind::Integer, 0, screen::Map::BEST_GRADE);
    // A level's goals and scores ("map.level5.best"): whole numbers its readers range.
    ProfileRules::add("map.level*", Kind::Integer, LEAST, MOST);
    ProfileRules::add("play.level", Kind::Integer, LEAST, MOST);
    ProfileRules::add("upgradesapply.level", Kind::Integer, 1, screen::Upgrade::LAST_UPGRADE_LEVEL);
    ProfileRules::add("upgrades.*", Kind::Integer, 0, screen::Upgrade::MOST_UPGRADE_STEPS);
    // The statistics sets of the club's tree.
    constexpr double LIMIT = kq::game::stats::Stats::STORED_LIMIT;
    for (const char* section : {"stats.*", "stats_upgrade.*", "client.*", "level.*", "profile.*"}) {
        ProfileRules::add(section, Kind::Number, -LIMIT, LIMIT);
    }
}

}  // namespace

void install() {
    // Element kinds come first: a start screen may be built from a description that names
    // them.
    registerElements();
    registerScreens();
    registerProfileRules();
}

}  // namespace game::vn
