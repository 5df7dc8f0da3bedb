#pragma once

#include <memory>

namespace kq::desktop::app {

class Application;
class Window;

// Releases a closed window off the calling thread: on the window-event thread, which makes
// every SDL video call (at once when there is none, headless).
class WindowDisposer {
public:
    WindowDisposer(Application& app, std::shared_ptr<Window> dwnd);
    void start();

private:
    Application& app_;
    std::shared_ptr<Window> dwnd_;
};

}  // namespace kq::desktop::app
