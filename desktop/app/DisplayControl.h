#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/app/DisplayMode.h"

namespace kq::core {
class Object;
}

namespace kq::desktop::app {

class DisplayDevice;
class Window;

// The display side of the host: the device, the desktop (window) mode found at start-up, the
// full-screen mode chosen for the game and the mode in force. Device failures are logged
// with the source "DisplayDevice" and answered with false; the window's own life stays with
// the host.
class DisplayControl {
public:
    // The source of display-device errors in the log.
    static constexpr const char* LOG_SOURCE = "DisplayDevice";

    explicit DisplayControl(std::shared_ptr<DisplayDevice> device);

    // The full-screen mode chosen from `modes` for a game of w by h on a desktop: modes of at
    // least the game's size whose aspect ratio is within 0.15 of the desktop's; among them the
    // first, replaced by a later one of no larger area, no smaller depth and no lower refresh.
    static std::optional<DisplayMode> chooseFullScreenMode(const std::vector<DisplayMode>& modes,
                                                           const DisplayMode& desktop, int32_t w,
                                                           int32_t h);

    // Reads the desktop mode and chooses the full-screen mode for a game of w by h (the
    // desktop's own with `keepResolution`); logs both as from `source`. Throws
    // kq::core::Exception when there is no device.
    void examine(int32_t w, int32_t h, bool keepResolution, const kq::core::Object* source);
    // Makes `window` the full-screen window (null: leaves full screen after the mode change)
    // and sets `mode` when it differs from the one in force.
    bool setMode(const std::optional<DisplayMode>& mode, Window* window);
    // Puts `window` into full screen in the chosen mode. On failure (no mode, a device error)
    // logs, leaves full screen again and answers false.
    bool enterFullScreen(Window& window);
    // Gives the desktop its mode back when full screen changed it, and leaves full screen.
    // Throws kq::core::Exception on a device error (the caller logs it).
    void leaveFullScreen();
    // Minimising in full screen: back to the desktop mode, out of full screen (errors logged).
    void suspend();

    bool isFullScreen(const Window* window) const;
    bool isFullScreenSupported() const;
    // A window fits on the desktop when the game is smaller in both directions.
    bool isWindowModeSupported(int32_t w, int32_t h) const { return w < wndMode_.width && h < wndMode_.height; }

    bool hasDevice() const { return device_ != nullptr; }
    const std::optional<DisplayMode>& fsMode() const { return fsMode_; }
    const DisplayMode& wndMode() const { return wndMode_; }
    // The mode the window shows in when full screen is `fullscreen`.
    const DisplayMode& modeFor(bool fullscreen) const { return fullscreen && fsMode_ ? *fsMode_ : wndMode_; }

private:
    std::shared_ptr<DisplayDevice> device_;
    DisplayMode dspMode_;
    DisplayMode wndMode_;
    std::optional<DisplayMode> fsMode_;
};

}  // namespace kq::desktop::app
