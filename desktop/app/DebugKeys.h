#pragma once

#include <atomic>
#include <memory>

namespace kq::event {
class KeyEvent;
}
namespace kq::engine {
class ScreenManager;
}

namespace kq::desktop::app {

class Screens;

// The host's debug keys (debug mode, key presses only): 0 turns the statistics line on and
// off, Q adds a long frame to the surface's average, T skips to the next track of the top
// screen, F5 rebuilds the top screen. F10 is never left to the platform (its menu key).
class DebugKeys {
public:
    DebugKeys() = delete;
    // Answers whether the key is consumed (F10 only, in any mode).
    static bool process(const event::KeyEvent& e, bool debug, std::atomic<bool>& statistics,
                        Screens* surface, const std::shared_ptr<kq::engine::ScreenManager>& screens);
};

}  // namespace kq::desktop::app
