/*
 * Runs one host frame, measures it and answers how long to sleep. Updating and redrawing happen in
 * one hold of the screen manager's lock, while the time totals gather across frames until the
 * statistics line is logged and they restart from zero.
 */
#include "desktop/app/FrameLoop.h"

#include <memory>
#include <mutex>

#include "desktop/app/Clock.h"
#include "desktop/app/Screens.h"
#include "desktop/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Updatable.h"
#include "engine/engine/ScreenManager.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::desktop::app {

using kq::core::Log;
using util::Numbers;

FrameLoop::Sleep FrameLoop::sleepRule(int64_t dt, int64_t frameTime) {
    // With a period of 40, a 12 ms frame gives {28, 40}, and a 50 ms frame gives {3, 53}.
    if (dt < frameTime) {
        return {frameTime - dt, frameTime};
    }
    return {3, dt + 3};
}

// 16.789 becomes 1678.9, is cut to 1678 and comes back as 16.78.
float FrameLoop::cut(float v) { return static_cast<float>(Numbers::toInt(v * 100.0f)) / 100.0f; }

FrameLoop::FrameLoop(Clock& clock, const kq::core::Object* source) : clock_(clock), source_(source) {}

FrameLoop::Sleep FrameLoop::frame(int64_t prev, kq::engine::ScreenManager& screens, Window* window,
                                  Screens* surface, bool statistics, int64_t frameTime) {
    int64_t dt = 0;
    if (window != nullptr && surface != nullptr) {
        // Taken before the lock, so waiting for it counts as frame time; t1 is taken after it, so
        // the update time leaves the wait out.
        const int64_t t0 = clock_.now();
        if (!screens.paused()) {
            std::lock_guard lock(screens.lock());
            const int64_t t1 = clock_.now();
            window->updateMouse();
            screens.updateTo(clock_.now());
            {
                // The cursor lock is taken inside the screen lock and released before redraw().
                // Code needing both must keep this order to avoid a deadlock.
                std::lock_guard cursor(surface->cursorLock());
                if (auto u = std::dynamic_pointer_cast<kq::core::Updatable>(surface->getCursor())) {
                    u->update(prev);
                }
            }
            if (statistics) {
                updT_ += clock_.now() - t1;
            }
            surface->redraw();
        }
        dt = clock_.now() - t0;
    }
    if (surface != nullptr) {
        surface->addFDT(dt);
    }
    if (statistics) {
        fpsT_ += dt;
        fpsCnt_ += 1;
        if (fpsCnt_ > 100) {
            // Must come before the reset, as the averages divide by fpsCnt_.
            logStatistics(surface);
            fpsT_ = updT_ = 0;
            fpsCnt_ = 0;
        }
    }
    return sleepRule(dt, frameTime);
}

void FrameLoop::logStatistics(Screens* surface) {
    const float d = surface != nullptr ? surface->dbgGetAVGDrawT(true) : 0.0f;
    const float f = static_cast<float>(fpsT_) / static_cast<float>(fpsCnt_);
    const float u = static_cast<float>(updT_) / static_cast<float>(fpsCnt_);
    const float avg = surface != nullptr ? surface->getAvgFDT() : 0.0f;
    const float total = d + f + u;
    // A total of 0 ms is logged as 0 fps instead of dividing by zero.
    Log::note(source_, "SAVG fdt:" + Numbers::floatToText(cut(avg)) + "ms AVG frame:" +
                           Numbers::floatToText(cut(d + f)) + "ms update:" + Numbers::floatToText(cut(u)) +
                           "ms fps:" + Numbers::floatToText(cut(total > 0.0f ? 1000.0f / total : 0.0f)));
}

}  // namespace kq::desktop::app
