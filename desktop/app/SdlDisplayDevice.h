#pragma once

#include <atomic>

#include "desktop/app/DisplayDevice.h"

namespace kq::desktop::app {

class EventThread;

// The default display device as SDL sees display 0. Every query and change runs on the
// window-event thread.
class SdlDisplayDevice : public DisplayDevice {
public:
    explicit SdlDisplayDevice(EventThread& thread);
    std::string getIDstring() override;
    int64_t getAvailableAcceleratedMemory() override { return 0; }
    DisplayMode getDisplayMode() override;
    std::vector<DisplayMode> getDisplayModes() override;
    bool isFullScreenSupported() override { return true; }
    bool isDisplayChangeSupported() override { return true; }
    void setFullScreenWindow(Window* window) override;
    Window* getFullScreenWindow() override { return fullScreen_.load(); }
    void setDisplayMode(const DisplayMode& mode) override;

private:
    EventThread& thread_;
    // Read by any thread, changed on the window-event thread.
    std::atomic<Window*> fullScreen_{nullptr};
    DisplayMode pending_;
    bool hasPending_ = false;
};

}  // namespace kq::desktop::app
