#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app/DisplayMode.h"

namespace kq::desktop::app {

class Window;

// The default display device: its modes and the one window it shows in exclusive full
// screen. The desktop implementation talks to SDL on the window-event thread; tests use a
// fake. Operations that fail throw kq::core::Exception (callers log and go on).
class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;
    // A text naming the device (only logged).
    virtual std::string getIDstring() = 0;
    // Accelerated memory in bytes (only logged; 0 when unknown).
    virtual int64_t getAvailableAcceleratedMemory() = 0;
    // The mode in force on the device (the desktop mode at start).
    virtual DisplayMode getDisplayMode() = 0;
    // Every mode the device offers, in the device's own order.
    virtual std::vector<DisplayMode> getDisplayModes() = 0;
    virtual bool isFullScreenSupported() = 0;
    virtual bool isDisplayChangeSupported() = 0;
    // Makes `window` the full-screen window (null leaves full screen).
    virtual void setFullScreenWindow(Window* window) = 0;
    virtual Window* getFullScreenWindow() = 0;
    // Sets a mode; only meaningful while a window is in full screen.
    virtual void setDisplayMode(const DisplayMode& mode) = 0;

protected:
    DisplayDevice() = default;
};

}  // namespace kq::desktop::app
