#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kq::ivo {
class VOEditBox;
}

namespace kq::core {

// The host contract: what the engine asks of the program that runs it. The desktop layer
// implements it; the one instance is held by kq::engine::Application.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application() = default;

    // Opens the host's text-entry field over the box; true when it did.
    virtual bool edit(const std::shared_ptr<ivo::VOEditBox>& box) = 0;
    // Releases memory no longer in use (called between screens).
    virtual void gc() = 0;
    // The merged setting of that name, or nothing.
    virtual std::optional<std::string> getParam(const std::string& name) = 0;
    virtual std::string getVersion() = 0;
    virtual bool isFullScreen() = 0;
    virtual bool isFullScreenSupported() = 0;
    virtual bool isSwitchScreenModeSupported() = 0;
    virtual bool isWindowModeSupported() = 0;
    // Hands an address to the system's browser.
    virtual void openURL(const std::string& url) = 0;
    // Ends the program (the screen stack finishes).
    virtual void quit() = 0;
    // Full screen or window; true when the host is then in the requested mode.
    virtual bool setFullScreen(bool fullScreen) = 0;
    // Progress 0..1 of the loading overlay.
    virtual void setLoadProgress(float rate) = 0;
    // Show and hide the loading overlay.
    virtual void startLoader() = 0;
    virtual void stopLoader() = 0;
    // Toggles between full screen and window; true when the switch was made.
    virtual bool switchFullScreenMode() = 0;

protected:
    Application() = default;
};

}  // namespace kq::core
