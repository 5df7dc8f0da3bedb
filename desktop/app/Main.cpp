#include <string>
#include <vector>

#include "desktop/app/Application.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return kq::desktop::app::Application::main(arguments);
}
