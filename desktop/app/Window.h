#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "desktop/app/DisplayMode.h"
#include "desktop/core/Surface.h"
#include "engine/core/Object.h"

namespace kq::core {
class Image;
}
namespace kq::event {
class MouseEvent;
}

namespace kq::desktop::app {

class Screens;
class WindowHost;

// The top-level window: it holds the drawing surface, turns SDL's window, mouse and key
// events into engine events for the screen manager, and shows the surface's picture.
//
// Input: presses, releases and drags are mapped through the surface's inverse fit into game
// points and queued at once; a release of the pressed button with no movement since the
// press is followed by a click (500). Moves are only recorded; the frame loop queues at most
// one move per frame (updateMouse), always the same event object. Typed text becomes
// KEY_TYPED events with key code 0, one per character.
//
// Threads: every SDL call (open, present, hide, minimise, icon, dispose) runs on the
// window-event thread; processEvent runs there too. updateMouse runs on the main thread
// under the screen manager's lock. A window made without open() has no platform peer (tests).
class Window : public kq::core::Object {
public:
    Window(WindowHost& host, std::shared_ptr<Screens> vscreens, std::string title);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the platform window of w by h client pixels (undecorated in full screen).
    // False (logged) when SDL cannot make it.
    bool open(int32_t w, int32_t h, bool undecorated);
    // Insets and input set-up (SDL gives client coordinates: no insets).
    virtual void init();
    // Fits the drawing surface: windowed (no mode) 1:1, in full screen to the mode's size
    // with the pixel-aspect factor of the mode against the desktop.
    virtual void setMode(const std::optional<DisplayMode>& fullscreenMode, const DisplayMode& desktopMode);
    // Queues one pointer move when the pointer moved since the last one (main thread, under
    // the screen manager's lock).
    virtual void updateMouse();
    // One platform event (window-event thread).
    virtual void processEvent(const SDL_Event& event);
    // Detaches the drawing surface and releases the platform window.
    virtual void dispose();

    // Paints the drawing surface into the window (window-event thread).
    void present();
    void hide();
    void minimize();
    void raise();
    void setIcon(const std::shared_ptr<kq::core::Image>& image);
    // Shows an empty platform pointer while a drawn cursor is shown, else the system one.
    void updatePointer();
    // Enters or leaves exclusive full screen in `mode`; false (logged) on failure.
    bool setFullScreen(const std::optional<DisplayMode>& mode);

    bool hasPeer() const { return native_ != nullptr; }
    SDL_Window* native() const { return native_; }
    uint32_t nativeId() const { return nativeId_; }
    const std::string& getTitle() const { return title_; }
    std::shared_ptr<Screens> getScreens() const { return vscreens_; }
    const std::optional<DisplayMode>& getMode() const { return mode_; }
    float getHRate() const { return hrate_; }
    int32_t getMX() const { return mx_; }
    int32_t getMY() const { return my_; }
    const std::shared_ptr<event::MouseEvent>& getMoveEvent() const { return me_; }
    bool isIconified() const { return iconified_; }

private:
    void mouseEvent(int32_t id, int64_t when, int32_t x, int32_t y, int32_t clicks,
                    int32_t button, uint32_t buttonState);
    void queueMouse(int32_t id, int64_t when, int32_t modifiers, int32_t clicks, int32_t button);
    void keyEvent(const SDL_Event& event);
    void windowEvent(const SDL_Event& event);
    void releaseNative();

    WindowHost& host_;
    std::shared_ptr<Screens> vscreens_;
    std::string title_;
    std::optional<DisplayMode> mode_;
    float hrate_ = 1.0f;
    int32_t tlX_ = 0;
    int32_t tlY_ = 0;
    int32_t mx_ = 0;
    int32_t my_ = 0;
    int32_t lastMX_ = 0;
    int32_t lastMY_ = 0;
    std::shared_ptr<event::MouseEvent> me_;
    // The button pressed last and whether the pointer moved since (for the click).
    int32_t pressedButton_ = 0;
    bool movedSincePress_ = true;
    bool iconified_ = false;

    SDL_Window* native_ = nullptr;
    uint32_t nativeId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureW_ = 0;
    int32_t textureH_ = 0;
    core::Surface frame_;
    SDL_Cursor* emptyCursor_ = nullptr;
    SDL_Cursor* sysCursor_ = nullptr;
    SDL_Surface* icon_ = nullptr;
};

}  // namespace kq::desktop::app
