#pragma once

#include <string>
#include <vector>

#include "desktop/app/DisplayDevice.h"

namespace kq::test {

// A display device for headless tests: a desktop mode, a mode list, and full screen that
// works unless `refuseFullScreen` is set. Every change is written to the journal.
class FakeDisplayDevice : public desktop::app::DisplayDevice {
public:
    using DisplayMode = desktop::app::DisplayMode;
    explicit FakeDisplayDevice(DisplayMode desktop, std::vector<DisplayMode> modes = {});

    std::string getIDstring() override { return "fake"; }
    int64_t getAvailableAcceleratedMemory() override { return 64 * 1048576; }
    DisplayMode getDisplayMode() override { return current; }
    std::vector<DisplayMode> getDisplayModes() override { return modes; }
    bool isFullScreenSupported() override { return true; }
    bool isDisplayChangeSupported() override { return true; }
    // Throws kq::core::Exception when full screen is refused.
    void setFullScreenWindow(desktop::app::Window* window) override;
    desktop::app::Window* getFullScreenWindow() override { return fullScreen; }
    void setDisplayMode(const DisplayMode& mode) override;

    DisplayMode current;
    std::vector<DisplayMode> modes;
    desktop::app::Window* fullScreen = nullptr;
    bool refuseFullScreen = false;
    std::vector<std::string> journal;
};

}  // namespace kq::test
