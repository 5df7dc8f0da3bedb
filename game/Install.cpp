#include "game/Install.h"

#include <memory>

#include "engine/screen/ScreenTypes.h"
#include "game/Elements.h"
#include "game/screen/ButtonReport.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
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

}  // namespace

void install() {
    // Element kinds come first: a start screen may be built from a description that names
    // them.
    registerElements();
    registerScreens();
}

}  // namespace game::vn
