#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "shell/screen/XMLScreen.h"

namespace kq::core {
class Animated;
}

namespace game::screen {

// The loading screen the desktop host draws as an overlay while a screen is being built: an
// XML screen whose object "progress" (a progress bar or anything animatable) shows the rate.
//
// It is never on the screen stack. The host's loader thread updates and draws it while the
// main thread builds a screen and reports progress, so the screen carries a lock of its own:
// update, drawing and setProgress each hold it, and the loader thread holds it around a whole
// update-and-redraw step (getLock()). It never touches the screen manager's lock.
class Loading : public XMLScreen {
public:
    explicit Loading(std::string fileName) : XMLScreen(std::move(fileName)) {}
    ~Loading() override = default;

    using XMLScreen::init;
    // The XML screen's init, then the object "progress" as the progress display (null when
    // the file has none; one that cannot be animated is logged and not used).
    void init() override;
    // Fills the progress display to `rate` (0..1); nothing without one.
    virtual void setProgress(float rate);

    using XMLScreen::show;
    void show(kq::core::Render& render) override;
    void update(int64_t dt) override;
    // Shown and hidden by the main thread while the loader thread asks.
    void setVisible(bool visible) override { shown_.store(visible); }
    bool visible() const override { return shown_.load(); }

    // The lock the loader thread and the window's painter hold around this screen.
    std::recursive_mutex& getLock() const { return mutex_; }
    const std::shared_ptr<kq::core::Animated>& getProgress() const { return progress; }

protected:
    std::shared_ptr<kq::core::Animated> progress;

private:
    mutable std::recursive_mutex mutex_;
    std::atomic<bool> shown_{true};
};

}  // namespace game::screen
