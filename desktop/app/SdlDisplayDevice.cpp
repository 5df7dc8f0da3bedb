/*
 * Answers queries about display 0 and moves a window into and out of full screen. Each method here
 * passes its work to thread_.call as a lambda that captures by reference, so it relies on call()
 * returning only after the lambda has run. A mode given to setDisplayMode is remembered and used
 * by a later setFullScreenWindow.
 */
#include "desktop/app/SdlDisplayDevice.h"

#include <SDL.h>

#include "desktop/app/EventThread.h"
#include "desktop/app/Window.h"
#include "engine/core/Exception.h"

namespace kq::desktop::app {

namespace {

DisplayMode fromSdl(const SDL_DisplayMode& m) {
    DisplayMode d;
    d.width = m.w;
    d.height = m.h;
    d.bits = static_cast<int32_t>(SDL_BITSPERPIXEL(m.format));
    // SDL leaves unused bits out of the depth, so a format such as RGB888 reports 24 bits in 4
    // bytes and is given as 32 here. Packed 3-byte formats stay 24.
    if (d.bits == 24 && SDL_BYTESPERPIXEL(m.format) == 4) {
        d.bits = 32;
    }
    d.refresh = m.refresh_rate;
    return d;
}

}  // namespace

SdlDisplayDevice::SdlDisplayDevice(EventThread& thread) : thread_(thread) {}

std::string SdlDisplayDevice::getIDstring() {
    std::string out;
    thread_.call([&] {
        const char* video = SDL_GetCurrentVideoDriver();
        const char* name = SDL_GetDisplayName(0);
        out = std::string(video ? video : "?") + ":" + (name ? name : "display 0");
    });
    return out;
}

DisplayMode SdlDisplayDevice::getDisplayMode() {
    DisplayMode out;
    thread_.call([&] {
        SDL_DisplayMode m{};
        if (SDL_GetDesktopDisplayMode(0, &m) != 0) {
            throw kq::core::Exception(std::string("no desktop mode: ") + SDL_GetError());
        }
        out = fromSdl(m);
    });
    return out;
}

std::vector<DisplayMode> SdlDisplayDevice::getDisplayModes() {
    std::vector<DisplayMode> out;
    thread_.call([&] {
        const int n = SDL_GetNumDisplayModes(0);
        // SDL answers a negative count on failure; the loop then does not run and the list stays
        // empty.
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) == 0) {
                out.push_back(fromSdl(m));
            }
        }
    });
    return out;
}

void SdlDisplayDevice::setFullScreenWindow(Window* window) {
    thread_.call([&] {
        if (window == nullptr) {
            // Null means leave full screen; with no window recorded it does nothing.
            if (Window* w = fullScreen_.exchange(nullptr)) {
                w->setFullScreen(std::nullopt);
            }
            return;
        }
        // A mode requested earlier wins over the desktop's own.
        DisplayMode mode = hasPending_ ? pending_ : DisplayMode{};
        if (!hasPending_) {
            SDL_DisplayMode m{};
            SDL_GetDesktopDisplayMode(0, &m);
            mode = fromSdl(m);
        }
        if (!window->setFullScreen(mode)) {
            throw kq::core::Exception(std::string("full screen refused: ") + SDL_GetError());
        }
        // Recorded only once the window has accepted, so a refusal leaves the former value.
        fullScreen_ = window;
    });
}

void SdlDisplayDevice::setDisplayMode(const DisplayMode& mode) {
    thread_.call([&] {
        pending_ = mode;
        hasPending_ = true;
        // Without a full-screen window the mode just waits in pending_.
        Window* w = fullScreen_.load();
        if (w != nullptr && !w->setFullScreen(mode)) {
            throw kq::core::Exception(std::string("display mode refused: ") + SDL_GetError());
        }
    });
}

}  // namespace kq::desktop::app
