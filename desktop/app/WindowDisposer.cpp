/*
 * Moves the held window pointer into the disposing task, whose copy keeps the window alive until
 * dispose has run, so start works once per object.
 */
#include "desktop/app/WindowDisposer.h"

#include "desktop/app/Application.h"
#include "desktop/app/EventThread.h"
#include "desktop/app/Window.h"

namespace kq::desktop::app {

WindowDisposer::WindowDisposer(Application& app, std::shared_ptr<Window> dwnd)
    : app_(app), dwnd_(std::move(dwnd)) {}

void WindowDisposer::start() {
    auto w = std::move(dwnd_);
    if (app_.platform_.events != nullptr) {
        app_.platform_.events->post([w] { w->dispose(); });
    } else {
        w->dispose();
    }
}

}  // namespace kq::desktop::app
