#pragma once

#include <memory>
#include <mutex>

namespace game::screen {
class Loading;
}

namespace kq::desktop::app {

class Clock;
class Screens;

// The loading overlay: the loading screen start-up builds, its own lock, and the progress
// shown while the main thread loads. The loading screen's lock guards the screen; a small
// lock of its own guards which screen (and lock) is installed.
class LoaderOverlay {
public:
    using LoadingPtr = std::shared_ptr<game::screen::Loading>;

    LoaderOverlay();

    // Initialises `loading`, hides it and installs it with its own lock.
    void install(const LoadingPtr& loading);
    LoadingPtr get() const;
    // The loading screen's own lock (a lock of the overlay's while there is no loading screen).
    std::shared_ptr<std::recursive_mutex> lock() const;

    // Shows `rate` while the overlay is visible and repaints `surface` (may be null); a jump
    // of more than a tenth gives the painter 10 ms.
    void setProgress(float rate, Screens* surface, Clock& clock);
    // Shows the overlay at progress 0 over `surface`.
    void start(Screens* surface);
    // Shows the full bar for 100 ms, hides the overlay and takes it off `surface`.
    void stop(Screens* surface, Clock& clock);

private:
    mutable std::mutex mutex_;
    LoadingPtr loading_;
    std::shared_ptr<std::recursive_mutex> lock_;
    float lastProgress_ = -1.0f;
};

}  // namespace kq::desktop::app
