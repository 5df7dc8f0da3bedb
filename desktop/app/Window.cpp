/*
 * Shows the game's picture in a native SDL window and turns SDL events into the engine's mouse and
 * key events. processEvent hands each event to the window, mouse or key handler, and the engine
 * events go to the host's screen manager. Mouse positions are kept in window coordinates and
 * translated through the screens object when an event is posted; plain moves are only recorded
 * until updateMouse runs. present() paints into a Cairo surface, copies that to a texture, shows
 * it and then settles the pointer. open() must have succeeded before anything can be drawn.
 */
#include "desktop/app/Window.h"

#include <cstring>
#include <exception>
#include <vector>

#include "desktop/app/EditOverlay.h"
#include "desktop/app/KeyMap.h"
#include "desktop/app/Screens.h"
#include "desktop/app/WindowHost.h"
#include "desktop/core/Graphics.h"
#include "desktop/core/Image.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::app {

using event::KeyEvent;
using event::MouseEvent;
using kq::core::Log;
using util::Numbers;

namespace {

// The bits the engine keeps of a platform modifier mask: the old-style bits and the high
// bits, without the extended bits 6..13.
constexpr int32_t MODIFIER_KEEP = static_cast<int32_t>(0xffffc03fu);

// Decodes UTF-8 text into code points; a bad byte gives U+FFFD.
std::vector<char32_t> codePoints(const char* text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        char32_t c = *s;
        int extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
        } else {
            // A stray continuation byte (0x80..0xBF) or a byte from 0xF8 up cannot start a
            // character; one byte is skipped and decoding goes on with the next.
            out.push_back(0xFFFD);
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The byte that breaks a sequence is not consumed, so it is decoded again as a
            // possible start. The closing zero fails this test too, which keeps a cut-off sequence
            // from reading past the end of the text.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the
            // euro sign.
            c = (c << 6) | (*s & 0x3F);
            ++s;
        }
        out.push_back(ok ? c : 0xFFFD);
    }
    return out;
}

// SDL's mouse button events carry no modifier keys, so the state at the time of this call is used.
int32_t mouseModifiers(int32_t button) {
    return KeyMap::modifiers(static_cast<uint16_t>(SDL_GetModState())) | KeyMap::buttonMask(button);
}

// The old-style mask of the first button held in an SDL button state.
int32_t heldMask(uint32_t state) {
    int32_t m = 0;
    if (state & SDL_BUTTON_LMASK) m |= KeyMap::buttonMask(MouseEvent::BUTTON1);
    if (state & SDL_BUTTON_MMASK) m |= KeyMap::buttonMask(MouseEvent::BUTTON2);
    if (state & SDL_BUTTON_RMASK) m |= KeyMap::buttonMask(MouseEvent::BUTTON3);
    return m;
}

}  // namespace

Window::Window(WindowHost& host, std::shared_ptr<Screens> vscreens, std::string title)
    : host_(host), vscreens_(std::move(vscreens)), title_(std::move(title)) {}

Window::~Window() { releaseNative(); }

bool Window::open(int32_t w, int32_t h, bool undecorated) {
    // The window is created hidden and shown only once it has a renderer, so a failed open leaves
    // nothing on the screen.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (undecorated) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    native_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (native_ == nullptr) {
        Log::error(this, std::string("cannot create the window: ") + SDL_GetError());
        return false;
    }
    // Kept so that windowEvent can tell this window's events from those of another.
    nativeId_ = SDL_GetWindowID(native_);
    SDL_SetWindowMinimumSize(native_, w, h);
    SDL_SetWindowMaximumSize(native_, w, h);
    SDL_SetWindowResizable(native_, SDL_FALSE);
    // The first try leaves the driver to SDL. The software renderer is asked for by name only when
    // that fails.
    renderer_ = SDL_CreateRenderer(native_, -1, 0);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(native_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        Log::error(this, std::string("cannot create the window's renderer: ") + SDL_GetError());
        releaseNative();
        return false;
    }
    SDL_ShowWindow(native_);
    SDL_RaiseWindow(native_);
    return true;
}

void Window::init() {
    // SDL reports client-area coordinates: the client origin is the window's.
    tlX_ = 0;
    tlY_ = 0;
    if (native_ != nullptr) {
        SDL_SetWindowInputFocus(native_);
    }
    // Made here and not in the constructor, because weak_from_this() is empty until a shared_ptr
    // owns the window. updateMouse does nothing until this event exists.
    me_ = std::make_shared<MouseEvent>(weak_from_this(), MouseEvent::MOUSE_MOVED, 0, 0, 0, 0, 0);
}

void Window::setMode(const std::optional<DisplayMode>& fs, const DisplayMode& desktop) {
    mode_ = fs;
    // In a window the engine's own screen size is used; a full-screen mode replaces it below.
    int32_t w = kq::engine::ScreenManager::getScreenWidth();
    int32_t h = kq::engine::ScreenManager::getScreenHeight();
    if (fs) {
        w = fs->width;
        h = fs->height;
        // The shape of the desktop divided by the shape of the mode: a 1920 x 1080 desktop (1.778)
        // with an 800 x 600 mode (1.333) gives 1.333, the sideways stretch when that mode fills
        // the display.
        hrate_ = (static_cast<float>(desktop.width) / static_cast<float>(desktop.height)) /
                 (static_cast<float>(fs->width) / static_cast<float>(fs->height));
        Log::note(this, "MODE (" + std::to_string(w) + "x" + std::to_string(h) +
                            ") HRATE=" + Numbers::floatToText(hrate_));
    } else {
        hrate_ = 1.0f;
    }
    if (vscreens_) {
        vscreens_->setSize(w, h, hrate_);
    }
}

void Window::updateMouse() {
    if (!vscreens_ || !me_) {
        return;
    }
    // The cursor position is set on every call, even when the mouse has not moved; only the event
    // below depends on a change.
    const auto& p = vscreens_->setCursorPos(mx_, my_);
    if (mx_ != lastMX_ || my_ != lastMY_) {
        lastMX_ = mx_;
        lastMY_ = my_;
        // One event object is reused for all moves, so the consumed mark left by an earlier round
        // has to be cleared before it is posted again.
        me_->setConsumed(false);
        me_->setPoint(Numbers::toInt(p.x + 0.5f), Numbers::toInt(p.y + 0.5f));
        auto manager = host_.getScreenManager();
        event::Events::post(manager, me_);
    }
}

void Window::processEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            windowEvent(e);
            return;
        case SDL_MOUSEMOTION:
            // Motion with a button held is a drag. The button state is passed for motion only,
            // because a press or release names its own button.
            mouseEvent(e.motion.state != 0 ? MouseEvent::MOUSE_DRAGGED : MouseEvent::MOUSE_MOVED,
                       e.motion.timestamp, e.motion.x, e.motion.y, 0, MouseEvent::NOBUTTON,
                       e.motion.state);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::MOUSE_PRESSED
                                                     : MouseEvent::MOUSE_RELEASED,
                       e.button.timestamp, e.button.x, e.button.y, e.button.clicks,
                       KeyMap::button(e.button.button), 0);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            keyEvent(e);
            return;
        default:
            return;
    }
}

void Window::windowEvent(const SDL_Event& e) {
    // Only window events are filtered by their window; mouse and key events are taken without
    // looking at the id.
    if (e.window.windowID != nativeId_ && native_ != nullptr) {
        return;
    }
    // Handled before the test for the current window, so the cursor is shown or hidden whichever
    // window the host is using.
    if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE) {
        auto lock = host_.lockScreens();
        if (vscreens_) {
            vscreens_->setCursorVisible(e.window.event == SDL_WINDOWEVENT_ENTER);
        }
        return;
    }
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        present();
        return;
    }
    if (!host_.isCurrentWindow(this)) {
        return;
    }
    auto lock = host_.lockScreens();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: host_.onClose(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            iconified_ = true;
            host_.onMinimize();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // A restore counts only after a minimize seen here, so the host gets no onRestore
            // without an earlier onMinimize.
            if (iconified_) {
                iconified_ = false;
                host_.onRestore();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: host_.onActivate(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: host_.onDeactivate(); break;
        default: break;
    }
}

void Window::mouseEvent(int32_t id, int64_t when, int32_t x, int32_t y, int32_t clicks,
                        int32_t button, uint32_t buttonState) {
    auto lock = host_.lockScreens();
    // Stored before any early return: updateMouse and queueMouse both read the position from these
    // fields and not from an argument.
    mx_ = x - tlX_;
    my_ = y - tlY_;
    if (!vscreens_) {
        return;
    }
    switch (id) {
        case MouseEvent::MOUSE_MOVED:
            // Nothing is posted for a plain move. updateMouse posts the latest position, so many
            // motions between two of its calls become one event.
            movedSincePress_ = true;
            return;
        case MouseEvent::MOUSE_DRAGGED:
            movedSincePress_ = true;
            queueMouse(id, when,
                       KeyMap::modifiers(static_cast<uint16_t>(SDL_GetModState())) | heldMask(buttonState),
                       0, MouseEvent::NOBUTTON);
            return;
        case MouseEvent::MOUSE_PRESSED: {
            // A press elsewhere ends the typing, keeping the text; a press on the field
            // itself leaves it open, or a player who clicks into the box could never type.
            if (auto field = vscreens_->getEdit(); field && field->isActive() && !field->covers(mx_, my_)) {
                field->deactivate(true, false);
            }
            pressedButton_ = button;
            movedSincePress_ = false;
            queueMouse(id, when, mouseModifiers(button), clicks, button);
            return;
        }
        case MouseEvent::MOUSE_RELEASED: {
            queueMouse(id, when, mouseModifiers(button), clicks, button);
            // A click needs the last pressed button to be released with no motion in between; a
            // drag of one pixel already rules it out. The release is posted first, then the click.
            if (button == pressedButton_ && !movedSincePress_) {
                queueMouse(MouseEvent::MOUSE_CLICKED, when, mouseModifiers(button), clicks, button);
            }
            // Forgets the press, so a further release makes no click. With left pressed, then
            // right pressed, then left and right released, neither gives a click: left is not the
            // last pressed button, and its release clears the note of right.
            pressedButton_ = 0;
            movedSincePress_ = true;
            return;
        }
        default:
            return;
    }
}

void Window::queueMouse(int32_t id, int64_t when, int32_t modifiers, int32_t clicks, int32_t button) {
    // Callers must have set mx_ and my_ and made sure that vscreens_ is not null; neither is
    // tested here.
    const auto& p = vscreens_->btranslate(static_cast<float>(mx_), static_cast<float>(my_));
    auto me = std::make_shared<MouseEvent>(weak_from_this(), id, when, modifiers & MODIFIER_KEEP,
                                           Numbers::toInt(p.x + 0.5f), Numbers::toInt(p.y + 0.5f),
                                           clicks, button);
    me->setSpot(1);
    event::Events::post(host_.getScreenManager(), me);
}

void Window::keyEvent(const SDL_Event& e) {
    if (vscreens_) {
        // An active edit field sees the event first, before the screen lock is taken, and what it
        // handles does not reach the engine.
        if (auto field = vscreens_->getEdit(); field && field->isActive() && field->handleEvent(e)) {
            return;
        }
    }
    auto lock = host_.lockScreens();
    auto manager = host_.getScreenManager();
    // A std::exception from building or posting a key event ends here with a log line instead of
    // leaving processEvent.
    try {
        if (e.type == SDL_TEXTINPUT) {
            const int32_t mods = KeyMap::modifiers(static_cast<uint16_t>(SDL_GetModState()));
            // One SDL text event can carry several characters; each becomes a typed event of its
            // own.
            for (char32_t c : codePoints(e.text.text)) {
                auto ke = std::make_shared<KeyEvent>(weak_from_this(), KeyEvent::KEY_TYPED,
                                                     e.text.timestamp, mods & MODIFIER_KEEP,
                                                     KeyEvent::VK_UNDEFINED, c,
                                                     KeyEvent::KEY_LOCATION_UNKNOWN);
                host_.processDebugKeys(*ke);
                event::Events::post(manager, ke);
            }
            return;
        }
        const auto& k = e.key.keysym;
        // The repeat flag is not looked at, so a key held down posts KEY_PRESSED again for each
        // repeat SDL sends.
        const int32_t id = e.type == SDL_KEYDOWN ? KeyEvent::KEY_PRESSED : KeyEvent::KEY_RELEASED;
        const int32_t mods = KeyMap::modifiers(k.mod) & MODIFIER_KEEP;
        const char32_t ch = KeyMap::keyChar(k.sym, k.mod);
        auto ke = std::make_shared<KeyEvent>(weak_from_this(), id, e.key.timestamp, mods,
                                             KeyMap::keyCode(k.sym), ch,
                                             KeyMap::keyLocation(k.scancode, k.sym));
        host_.processDebugKeys(*ke);
        event::Events::post(manager, ke);
        // Control characters are typed by their keys; SDL's text input leaves them out.
        if (id == KeyEvent::KEY_PRESSED &&
            (ch == U'\n' || ch == U'\b' || ch == U'\t' || ch == 27 || ch == 127)) {
            // Such a key therefore gives two events, pressed and then typed, with the same time
            // and modifiers.
            auto typed = std::make_shared<KeyEvent>(weak_from_this(), KeyEvent::KEY_TYPED,
                                                    e.key.timestamp, mods, KeyEvent::VK_UNDEFINED,
                                                    ch, KeyEvent::KEY_LOCATION_UNKNOWN);
            event::Events::post(manager, typed);
        }
    } catch (const std::exception& ex) {
        Log::error(this, ex);
    }
}

void Window::present() {
    if (native_ == nullptr || renderer_ == nullptr || !vscreens_) {
        return;
    }
    const int32_t w = vscreens_->getWidth();
    const int32_t h = vscreens_->getHeight();
    if (w <= 0 || h <= 0) {
        return;
    }
    // The surface and the texture are kept from frame to frame and rebuilt only when the size of
    // the screens changes. Both must have that same size, because the whole surface is copied into
    // the whole texture below.
    if (!frame_ || frame_.width() != w || frame_.height() != h) {
        frame_ = core::Surface::create(w, h);
        if (!frame_) {
            return;
        }
    }
    if (texture_ == nullptr || textureW_ != w || textureH_ != h) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        // The size is noted even when the creation failed; the null texture is what makes the next
        // call try again.
        textureW_ = w;
        textureH_ = h;
        if (texture_ == nullptr) {
            Log::error(this, std::string("cannot create the window texture: ") + SDL_GetError());
            return;
        }
    }
    {
        // The graphics object is disposed before the pixels are read, so the painting of this
        // frame is finished by then.
        auto g = std::make_shared<core::Graphics>(frame_);
        vscreens_->paint(g);
        g->dispose();
    }
    // Cairo needs a flush before its pixel memory is read directly, as the lines below do.
    frame_.flush();
    const int stride = cairo_image_surface_get_stride(frame_.get());
    // The stride goes along because rows in a Cairo surface may be further apart than their pixels
    // need.
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame_.get()), stride);
    SDL_RenderClear(renderer_);
    // With no rectangles given, the whole texture is stretched over the whole render target, so
    // the frame and the window may differ in size.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    updatePointer();
}

void Window::updatePointer() {
    if (native_ == nullptr || !vscreens_) {
        return;
    }
    if (vscreens_->wantsEmptyCursor()) {
        if (emptyCursor_ == nullptr) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
            if (s != nullptr) {
                // A pixel of 0 has zero alpha, so this one-pixel cursor is set like any other but
                // shows nothing.
                SDL_FillRect(s, nullptr, 0);
                emptyCursor_ = SDL_CreateColorCursor(s, 0, 0);
                SDL_FreeSurface(s);
            }
        }
        // present() comes here after each frame it shows, so the cursor is set only when it
        // differs from the current one.
        if (emptyCursor_ != nullptr && SDL_GetCursor() != emptyCursor_) {
            SDL_SetCursor(emptyCursor_);
        }
        return;
    }
    // Built once from the image of the screens and then kept. As long as there is no usable image,
    // each call tries again and SDL's default pointer is used.
    if (sysCursor_ == nullptr) {
        if (auto image = vscreens_->getSystemCursor()) {
            core::Surface src = core::Image::SurfaceOf(*image);
            if (src && src.isArgbImage()) {
                src.flush();
                // This surface borrows the pixels of the image instead of copying them, so src has
                // to outlive it; it is freed before src goes out of scope.
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                    cairo_image_surface_get_data(src.get()), src.width(), src.height(), 32,
                    cairo_image_surface_get_stride(src.get()), SDL_PIXELFORMAT_ARGB8888);
                if (s != nullptr) {
                    sysCursor_ = SDL_CreateColorCursor(s, 0, 0);
                    SDL_FreeSurface(s);
                }
            }
        }
    }
    SDL_Cursor* want = sysCursor_ != nullptr ? sysCursor_ : SDL_GetDefaultCursor();
    if (want != nullptr && SDL_GetCursor() != want) {
        SDL_SetCursor(want);
    }
}

void Window::hide() {
    if (native_ != nullptr) {
        SDL_HideWindow(native_);
    }
}

void Window::minimize() {
    if (native_ != nullptr) {
        SDL_MinimizeWindow(native_);
    }
}

void Window::raise() {
    if (native_ != nullptr) {
        SDL_RaiseWindow(native_);
    }
}

void Window::setIcon(const std::shared_ptr<kq::core::Image>& image) {
    if (native_ == nullptr || !image) {
        return;
    }
    core::Surface src = core::Image::SurfaceOf(*image);
    if (!src || !src.isArgbImage()) {
        return;
    }
    src.flush();
    // The icon keeps its own pixels: SDL may read them later.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, src.width(), src.height(), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return;
    }
    for (int y = 0; y < src.height(); ++y) {
        // The pitch counts bytes, so the row address is worked out on a byte pointer before it is
        // treated as 32-bit pixels.
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        const uint32_t* in = src.row(y);
        for (int x = 0; x < src.width(); ++x) {
            // Cairo stores colours already multiplied by their alpha, and SDL's icon takes them
            // plain: half-transparent white is 0x80808080 in Cairo and 0x80FFFFFF here.
            out[x] = core::Surface::unpremultiply(in[x]);
        }
    }
    SDL_SetWindowIcon(native_, s);
    // The earlier icon is freed only once the new one is in place, so SDL is not left holding
    // freed pixels in between.
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
    }
    icon_ = s;
}

// Changes the native window only. The picture size and the stretch come from setMode, which has to
// be called separately.
bool Window::setFullScreen(const std::optional<DisplayMode>& mode) {
    if (native_ == nullptr) {
        return false;
    }
    if (mode) {
        SDL_DisplayMode m{};
        m.w = mode->width;
        m.h = mode->height;
        m.refresh_rate = mode->refresh;
        m.format = 0;
        // The mode is set first, because real full screen uses the mode stored for the window. The
        // second call is skipped when the first fails, so SDL_GetError() describes the call that
        // went wrong.
        if (SDL_SetWindowDisplayMode(native_, &m) != 0 ||
            SDL_SetWindowFullscreen(native_, SDL_WINDOW_FULLSCREEN) != 0) {
            Log::error(this, std::string("full screen failed: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    if (SDL_SetWindowFullscreen(native_, 0) != 0) {
        Log::error(this, std::string("leaving full screen failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Window::dispose() {
    // Without the screens, present() and updatePointer() return at once and mouse events only
    // update the stored position.
    vscreens_.reset();
    releaseNative();
}

// The texture belongs to the renderer and the renderer to the window, so they are destroyed in
// that order. Each pointer is set to null afterwards, so the destructor finds nothing left to free
// after dispose() or a failed open().
void Window::releaseNative() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (native_ != nullptr) {
        // One of this window's own cursors may be the active one, so SDL's default is put back
        // before they are freed below.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_DestroyWindow(native_);
        native_ = nullptr;
    }
    if (emptyCursor_ != nullptr) {
        SDL_FreeCursor(emptyCursor_);
        emptyCursor_ = nullptr;
    }
    if (sysCursor_ != nullptr) {
        SDL_FreeCursor(sysCursor_);
        sysCursor_ = nullptr;
    }
    if (icon_ != nullptr) {
        SDL_FreeSurface(icon_);
        icon_ = nullptr;
    }
    frame_ = core::Surface();
}

}  // namespace kq::desktop::app
