#pragma once

#include <memory>
#include <mutex>

namespace kq::engine {
class ScreenManager;
}
namespace kq::event {
class KeyEvent;
}

namespace kq::desktop::app {

class Window;

// What a window asks of the program that owns it: the screen manager its input goes to, its
// lock, and the window-state handlers. All calls come from the window-event thread.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual std::shared_ptr<kq::engine::ScreenManager> getScreenManager() = 0;
    // Takes the screen manager's lock for one event's handling. The program's implementation
    // keeps serving requests for the window-event thread while it waits, so a main thread
    // that holds the lock and waits for such a request cannot deadlock with it.
    virtual std::unique_lock<std::recursive_mutex> lockScreens() = 0;
    // Whether `window` is the current window (events of any other window are dropped).
    virtual bool isCurrentWindow(const Window* window) = 0;
    virtual void onClose() = 0;
    virtual void onMinimize() = 0;
    virtual void onRestore() = 0;
    virtual void onActivate() = 0;
    virtual void onDeactivate() = 0;
    // Sees every key event first; true when the platform should not act on it.
    virtual bool processDebugKeys(const event::KeyEvent& event) = 0;

protected:
    WindowHost() = default;
};

}  // namespace kq::desktop::app
