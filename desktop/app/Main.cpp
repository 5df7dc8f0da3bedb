#include <string>
#include <vector>

#include "desktop/app/Application.h"

// The game registers its screens and kinds at its install point, which start-up calls.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return kq::desktop::app::Application::main(arguments);
}
