/*
 * Writes display changes to a journal and keeps the resulting state, so tests can check both
 * outcome and order.
 */
#include "tests/support/FakeDisplayDevice.h"

#include "engine/core/Exception.h"

namespace kq::test {

FakeDisplayDevice::FakeDisplayDevice(DisplayMode desktop, std::vector<DisplayMode> list)
    : current(desktop), modes(std::move(list)) {}

void FakeDisplayDevice::setFullScreenWindow(desktop::app::Window* window) {
    // Null, which leaves full screen, is accepted even while refusing. A refusal throws before
    // `fullScreen` changes.
    if (window != nullptr && refuseFullScreen) {
        journal.push_back("refused full screen");
        throw core::Exception("full screen refused");
    }
    journal.push_back(window != nullptr ? "full screen" : "no full screen");
    fullScreen = window;
}

void FakeDisplayDevice::setDisplayMode(const DisplayMode& mode) {
    journal.push_back("mode " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
    current = mode;
}

}  // namespace kq::test
