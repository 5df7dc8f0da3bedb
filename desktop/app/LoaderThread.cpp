#include "desktop/app/LoaderThread.h"

#include <chrono>
#include <exception>

#include "desktop/app/Application.h"
#include "desktop/app/Clock.h"
#include "desktop/app/FrameLoop.h"
#include "desktop/app/Screens.h"
#include "engine/core/Log.h"
#include "engine/engine/ScreenManager.h"
#include "shell/screen/Loading.h"

namespace kq::desktop::app {

using kq::core::Log;

LoaderThread::LoaderThread(Application& app) : app_(app) {}

LoaderThread::~LoaderThread() { stop(); }

void LoaderThread::start() {
    app_.loaderRunning_.store(true);
    thread_ = std::thread([this] { run(); });
}

void LoaderThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LoaderThread::run() {
    Log::note(&app_, "LOADER UPDATE START");
    Clock& clock = *app_.platform_.clock;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    try {
        int64_t prev = 0;
        bool ended = false;
        for (;;) {
            auto ld = app_.getLoading();
            if (!ld) {
                break;
            }
            // Start-up stores the manager after this thread starts: until then the instance
            // is the one it will store.
            manager = app_.screensStored_.load() ? app_.screens : kq::engine::ScreenManager::getInstance();
            if (!manager || manager->finished()) {
                ended = true;
                break;
            }
            int64_t d = 0;
            if (ld->visible()) {
                const int64_t t0 = clock.now();
                auto surface = app_.getScreens();
                if (!manager->paused() && surface) {
                    std::lock_guard lock(*app_.getLoadingLock());
                    ld->update(prev);
                    surface->redraw();
                }
                d = clock.now() - t0;
            }
            const FrameLoop::Sleep s = FrameLoop::sleepRule(d, Application::FRAME_TARGET_TIME.load());
            prev = s.prev;
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, std::chrono::milliseconds(s.sleep), [this] { return stop_; })) {
                app_.loaderRunning_.store(false);
                return;  // interrupted: ends at once
            }
        }
        // Only a finished program loses its window here: without a loading screen the loop
        // ends at once, and closing then could take the window the start-up just opened.
        if (ended) {
            app_.closeWindow();
        }
    } catch (const std::exception& e) {
        Log::error(&app_, e);
        // A dead loader must not leave a program without a way to end.
        if (manager) {
            manager->finish();
        }
    }
    Log::note(&app_, "LOADER UPDATE STOPPED");
    app_.loaderRunning_.store(false);
}

}  // namespace kq::desktop::app
