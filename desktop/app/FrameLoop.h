#pragma once

#include <cstdint>

namespace kq::core {
class Object;
}
namespace kq::engine {
class ScreenManager;
}

namespace kq::desktop::app {

class Clock;
class Screens;
class Window;

// One frame of the host's loop and the statistics line it keeps: the frame updates the screens
// and the drawn cursor and redraws the back buffer under the screen manager's lock; with
// statistics on, every 101st frame logs the average frame, draw and update times.
class FrameLoop {
public:
    // The sleep after a frame: `sleep` ms now, `prev` the step the next frame's cursor gets.
    struct Sleep {
        int64_t sleep;
        int64_t prev;
    };
    // The rest of the frame period after a frame that took dt ms, or 3 ms when it ran long.
    static Sleep sleepRule(int64_t dt, int64_t frameTime);
    // Cuts a value to two decimals for the statistics line (toward zero).
    static float cut(float v);

    // `source` names the statistics line in the log.
    FrameLoop(Clock& clock, const kq::core::Object* source);

    // One frame. `window` is the window to draw for, null when nothing is drawn (no window,
    // no surface, or a window without its platform peer); `surface` the drawing surface,
    // null before the first window. Answers the sleep for a period of `frameTime` ms.
    Sleep frame(int64_t prev, kq::engine::ScreenManager& screens, Window* window, Screens* surface,
                bool statistics, int64_t frameTime);

private:
    void logStatistics(Screens* surface);

    Clock& clock_;
    const kq::core::Object* source_;
    int64_t fpsT_ = 0;
    int64_t updT_ = 0;
    int32_t fpsCnt_ = 0;
};

}  // namespace kq::desktop::app
