#include <string>
#include <vector>

#include "desktop/app/Application.h"
#include "game/Install.h"
#include "tests/desktop/run/PatternScreen.h"

// The program as shipped, with the test start screen registered as well.
int main(int argc, char** argv) {
    kq::test::PatternScreen::Register();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    auto services = kq::desktop::app::Application::defaultServices();
    services.installGame = [] { game::vn::install(); };
    return kq::desktop::app::Application::main(arguments, services);
}
