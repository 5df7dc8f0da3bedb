#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kq::desktop::app {

class Application;

// The loader thread: keeps the loading overlay animated while the main thread builds. It runs
// from start-up until the screen manager has finished; while the overlay is shown it updates
// the loading screen and redraws, holding the loading screen's own lock (never the screen
// manager's). An error here finishes the screen manager, so the program cannot run on
// invisibly.
class LoaderThread {
public:
    explicit LoaderThread(Application& app);
    ~LoaderThread();
    LoaderThread(const LoaderThread&) = delete;
    LoaderThread& operator=(const LoaderThread&) = delete;

    void start();
    // Ends the loop (its sleep is cut short) and joins.
    void stop();

private:
    void run();

    Application& app_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace kq::desktop::app
