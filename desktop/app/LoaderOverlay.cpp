/*
 * Shows the loading screen over a surface and moves its progress bar while the program loads.
 * After install, start puts the screen up at 0, setProgress moves the bar, and stop fills it,
 * waits briefly and takes it off. The screen and its lock are swapped together under mutex_, while
 * those three change the screen under its own lock.
 */
#include "desktop/app/LoaderOverlay.h"

#include <cmath>

#include "desktop/app/Clock.h"
#include "desktop/app/Screens.h"
#include "engine/engine/DataRes.h"
#include "shell/screen/Loading.h"

namespace kq::desktop::app {

// Before install, lock() answers this mutex, so callers can dereference the result without a null
// check.
LoaderOverlay::LoaderOverlay() : lock_(std::make_shared<std::recursive_mutex>()) {}

void LoaderOverlay::install(const LoadingPtr& loading) {
    if (!loading) {
        return;
    }
    loading->init(std::make_shared<kq::engine::DataRes>());
    loading->hide();
    std::lock_guard guard(mutex_);
    loading_ = loading;
    // The loading screen's own lock, kept alive with the screen.
    lock_ = std::shared_ptr<std::recursive_mutex>(loading, &loading->getLock());
}

LoaderOverlay::LoadingPtr LoaderOverlay::get() const {
    std::lock_guard guard(mutex_);
    return loading_;
}

std::shared_ptr<std::recursive_mutex> LoaderOverlay::lock() const {
    std::lock_guard guard(mutex_);
    return lock_;
}

void LoaderOverlay::setProgress(float rate, Screens* surface, Clock& clock) {
    auto ld = get();
    if (ld && ld->visible()) {
        {
            std::lock_guard guard(*lock());
            ld->setProgress(rate);
        }
        if (surface != nullptr) {
            surface->repaint();
        }
        // From 0.30 to 0.35 there is no wait; from 0.30 to 0.50 the caller sleeps 10 ms.
        if (std::fabs(rate - lastProgress_) > 0.1f) {
            clock.sleep(10);
        }
    }
    lastProgress_ = rate;
}

void LoaderOverlay::start(Screens* surface) {
    auto ld = get();
    if (!ld) {
        return;
    }
    {
        std::lock_guard guard(*lock());
        ld->setProgress(0.0f);
        ld->show();
    }
    // The bar shows 0 from here: a first report of 0 is no jump to give the painter time for.
    lastProgress_ = 0.0f;
    if (surface != nullptr) {
        surface->setVobj(ld, lock());
        surface->repaint();
    }
}

void LoaderOverlay::stop(Screens* surface, Clock& clock) {
    auto ld = get();
    if (ld) {
        {
            std::lock_guard guard(*lock());
            ld->setProgress(1.0f);
        }
        if (surface != nullptr) {
            surface->repaint();
        }
        // The screen's lock is free during this wait, so a painter can take it and draw the full
        // bar before hide().
        clock.sleep(100);
        std::lock_guard guard(*lock());
        ld->hide();
    }
    if (surface != nullptr) {
        surface->setVobj(nullptr);
        surface->repaint();
    }
    lastProgress_ = -1.0f;
}

}  // namespace kq::desktop::app
