#include "game/Install.h"

#include <memory>

#include "engine/screen/ScreenTypes.h"
#include "game/Elements.h"
#include "game/screen/Menu.h"
#include "game/stats/StatsManager.h"

namespace game::vn {

namespace {

// Start screens by type name; the setting `screen` names the one to open. The host builds
// the start screen once storage, resources and the screen manager exist, which is when the
// club's statistics tree can be read: the club's main menu sets it up first.
void registerScreens() {
    kq::screen::ScreenTypes::add("game.vn.screen.Menu", [] {
        stats::StatsManager::Init();
        return std::shared_ptr<kq::screen::Screen>(std::make_shared<screen::Menu>());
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
