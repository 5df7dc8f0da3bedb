#include <string>
#include <vector>

#include "desktop/app/Application.h"
#include "tests/desktop/run/PatternScreen.h"

// The program as shipped, with the test start screen registered as well.
int main(int argc, char** argv) {
    kq::test::PatternScreen::Register();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return kq::desktop::app::Application::main(arguments);
}
