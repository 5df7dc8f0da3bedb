#include <string>
#include <vector>

#include "desktop/app/Application.h"
#include "desktop/app/ScreenTypes.h"
#include "shell/screen/MenuScreen.h"

int main(int argc, char** argv) {
    // Start screens by type name. Until the club's menu exists the shell's menu screen over a
    // placeholder description stands in.
    kq::desktop::app::ScreenTypes::add("game.screen.MenuScreen", [] {
        return std::shared_ptr<kq::screen::Screen>(
            std::make_shared<game::screen::MenuScreen>("screens/start.xml"));
    });
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return kq::desktop::app::Application::main(arguments);
}
