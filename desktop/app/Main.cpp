#include <iostream>

// Program entry. The desktop start-up (settings, services, window, frame loop) lands here
// as the desktop layer is built; until then the program only says what it is.
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::cout << "vantrel2: the desktop layer is not built yet" << std::endl;
    return 0;
}
