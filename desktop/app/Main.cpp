#include <string>
#include <vector>

#include "desktop/app/Application.h"
#include "game/Install.h"

// The program: the desktop host with the club game installed at its install step.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    auto services = kq::desktop::app::Application::defaultServices();
    services.installGame = [] { game::vn::install(); };
    return kq::desktop::app::Application::main(arguments, services);
}
