#pragma once

#include <SDL.h>

#include <cstdint>

namespace kq::desktop::app {

// The platform's keys and modifiers in the engine's terms: key codes (the VK_ values of
// kq::event::KeyEvent), key locations and modifier bits (kq::event::InputEvent).
class KeyMap {
public:
    KeyMap() = delete;
    // The key code of an SDL key; VK_UNDEFINED for keys the engine has no code for.
    static int32_t keyCode(SDL_Keycode sym);
    // KEY_LOCATION_LEFT/RIGHT for the doubled modifier keys, NUMPAD for the keypad,
    // STANDARD otherwise.
    static int32_t keyLocation(SDL_Scancode code, SDL_Keycode sym);
    // The character a key press stands for, or CHAR_UNDEFINED (typed text arrives apart).
    static char32_t keyChar(SDL_Keycode sym, uint16_t mod);
    // The old-style modifier bits (SHIFT, CTRL, META, ALT, ALT_GRAPH) of SDL key modifiers.
    static int32_t modifiers(uint16_t mod);
    // The old-style mask of a mouse button (BUTTON1 = 16, BUTTON2 = 8, BUTTON3 = 4), 0 for others.
    static int32_t buttonMask(int32_t engineButton);
    // The engine's button number (BUTTON1..3) of an SDL button; NOBUTTON for others.
    static int32_t button(uint8_t sdlButton);
};

}  // namespace kq::desktop::app
