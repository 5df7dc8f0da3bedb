#include "game/Install.h"

#include <memory>

#include "engine/screen/ScreenTypes.h"
#include "shell/screen/MenuScreen.h"

namespace game::vn {

namespace {

// Start screens by type name; the setting `screen` names the one to open. Until the club's
// menu exists the shell's menu screen over a placeholder description stands in.
void registerScreens() {
    kq::screen::ScreenTypes::add("game.screen.MenuScreen", [] {
        return std::shared_ptr<kq::screen::Screen>(
            std::make_shared<game::screen::MenuScreen>("screens/start.xml"));
    });
}

}  // namespace

void install() {
    // Element and task kinds come first: a start screen may be built from a description
    // that names them. The club's element and task kinds are registered here, by
    // registerElements() (game/Elements.h), before the screens.
    registerScreens();
}

}  // namespace game::vn
