/*
 * Translates SDL's key codes, modifier bits and mouse buttons into the engine's event constants.
 * The functions keep no state and work independently: for one key press, the code, location,
 * character and modifiers are each worked out from SDL's values alone. Input without a counterpart
 * gets an undefined, standard or zero result, not an error.
 */
#include "desktop/app/KeyMap.h"

#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"

namespace kq::desktop::app {

using event::InputEvent;
using event::KeyEvent;

// Runs that are consecutive on both sides are mapped by offset, the rest one by one in the switch.
// SDLK_c, for example, is two past SDLK_a and gives VK_A + 2. SDL reports letters by their
// lower-case code even with Shift down, so no upper-case range is needed.
int32_t KeyMap::keyCode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return KeyEvent::VK_A + (sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return KeyEvent::VK_0 + (sym - SDLK_0);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return KeyEvent::VK_F1 + (sym - SDLK_F1);
    }
    // SDL's codes for F13 and up do not follow F12 directly, so they need their own base.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) {
        return KeyEvent::VK_F13 + (sym - SDLK_F13);
    }
    // SDL places keypad 0 after keypad 9, not before 1. It therefore stays out of this range and
    // has its own case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return KeyEvent::VK_NUMPAD1 + (sym - SDLK_KP_1);
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyEvent::VK_ENTER;
        case SDLK_BACKSPACE: return KeyEvent::VK_BACK_SPACE;
        case SDLK_TAB: return KeyEvent::VK_TAB;
        case SDLK_ESCAPE: return KeyEvent::VK_ESCAPE;
        case SDLK_SPACE: return KeyEvent::VK_SPACE;
        case SDLK_DELETE: return KeyEvent::VK_DELETE;
        case SDLK_INSERT: return KeyEvent::VK_INSERT;
        case SDLK_HOME: return KeyEvent::VK_HOME;
        case SDLK_END: return KeyEvent::VK_END;
        case SDLK_PAGEUP: return KeyEvent::VK_PAGE_UP;
        case SDLK_PAGEDOWN: return KeyEvent::VK_PAGE_DOWN;
        case SDLK_LEFT: return KeyEvent::VK_LEFT;
        case SDLK_UP: return KeyEvent::VK_UP;
        case SDLK_RIGHT: return KeyEvent::VK_RIGHT;
        case SDLK_DOWN: return KeyEvent::VK_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyEvent::VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyEvent::VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return KeyEvent::VK_ALT;
        case SDLK_LGUI:
        case SDLK_RGUI: return KeyEvent::VK_WINDOWS;
        case SDLK_MODE: return KeyEvent::VK_MODECHANGE;
        case SDLK_APPLICATION: return KeyEvent::VK_CONTEXT_MENU;
        case SDLK_PAUSE: return KeyEvent::VK_PAUSE;
        case SDLK_CAPSLOCK: return KeyEvent::VK_CAPS_LOCK;
        case SDLK_NUMLOCKCLEAR: return KeyEvent::VK_NUM_LOCK;
        case SDLK_SCROLLLOCK: return KeyEvent::VK_SCROLL_LOCK;
        case SDLK_PRINTSCREEN: return KeyEvent::VK_PRINTSCREEN;
        case SDLK_HELP: return KeyEvent::VK_HELP;
        case SDLK_CLEAR: return KeyEvent::VK_CLEAR;
        case SDLK_COMMA: return KeyEvent::VK_COMMA;
        case SDLK_MINUS: return KeyEvent::VK_MINUS;
        case SDLK_PERIOD: return KeyEvent::VK_PERIOD;
        case SDLK_SLASH: return KeyEvent::VK_SLASH;
        case SDLK_SEMICOLON: return KeyEvent::VK_SEMICOLON;
        case SDLK_EQUALS: return KeyEvent::VK_EQUALS;
        case SDLK_LEFTBRACKET: return KeyEvent::VK_OPEN_BRACKET;
        case SDLK_BACKSLASH: return KeyEvent::VK_BACK_SLASH;
        case SDLK_RIGHTBRACKET: return KeyEvent::VK_CLOSE_BRACKET;
        case SDLK_BACKQUOTE: return KeyEvent::VK_BACK_QUOTE;
        case SDLK_QUOTE: return KeyEvent::VK_QUOTE;
        case SDLK_KP_0: return KeyEvent::VK_NUMPAD0;
        case SDLK_KP_MULTIPLY: return KeyEvent::VK_MULTIPLY;
        case SDLK_KP_PLUS: return KeyEvent::VK_ADD;
        case SDLK_KP_MINUS: return KeyEvent::VK_SUBTRACT;
        case SDLK_KP_PERIOD: return KeyEvent::VK_DECIMAL;
        case SDLK_KP_DIVIDE: return KeyEvent::VK_DIVIDE;
        case SDLK_KP_COMMA: return KeyEvent::VK_SEPARATOR;
        // These symbols arrive as key codes only on layouts where a key gives them without Shift,
        // such as the ampersand on a French keyboard. On a US layout the same character comes as
        // SDLK_7.
        case SDLK_AMPERSAND: return KeyEvent::VK_AMPERSAND;
        case SDLK_ASTERISK: return KeyEvent::VK_ASTERISK;
        case SDLK_QUOTEDBL: return KeyEvent::VK_QUOTEDBL;
        case SDLK_LESS: return KeyEvent::VK_LESS;
        case SDLK_GREATER: return KeyEvent::VK_GREATER;
        case SDLK_AT: return KeyEvent::VK_AT;
        case SDLK_COLON: return KeyEvent::VK_COLON;
        case SDLK_CARET: return KeyEvent::VK_CIRCUMFLEX;
        case SDLK_DOLLAR: return KeyEvent::VK_DOLLAR;
        case SDLK_EXCLAIM: return KeyEvent::VK_EXCLAMATION_MARK;
        case SDLK_LEFTPAREN: return KeyEvent::VK_LEFT_PARENTHESIS;
        case SDLK_RIGHTPAREN: return KeyEvent::VK_RIGHT_PARENTHESIS;
        case SDLK_HASH: return KeyEvent::VK_NUMBER_SIGN;
        case SDLK_PLUS: return KeyEvent::VK_PLUS;
        case SDLK_UNDERSCORE: return KeyEvent::VK_UNDERSCORE;
        // Keys not listed, such as accented letters on national layouts, end here.
        default: return KeyEvent::VK_UNDEFINED;
    }
}

// Left and right modifiers are told apart by key code, which follows a remapped key. The keypad is
// recognised by scancode, the physical position, so its keys count as keypad keys whatever the
// layout makes of them.
int32_t KeyMap::keyLocation(SDL_Scancode code, SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI: return KeyEvent::KEY_LOCATION_LEFT;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI: return KeyEvent::KEY_LOCATION_RIGHT;
        default: break;
    }
    // The first range runs from Num Lock through the operators, Enter and digits to the period.
    // Keypad equals and comma lie outside both ranges in SDL's numbering and are tested
    // separately.
    if ((code >= SDL_SCANCODE_NUMLOCKCLEAR && code <= SDL_SCANCODE_KP_PERIOD) ||
        (code >= SDL_SCANCODE_KP_00 && code <= SDL_SCANCODE_KP_HEXADECIMAL) ||
        code == SDL_SCANCODE_KP_EQUALS || code == SDL_SCANCODE_KP_COMMA) {
        return KeyEvent::KEY_LOCATION_NUMPAD;
    }
    return KeyEvent::KEY_LOCATION_STANDARD;
}

// Gives the character for a key press from the key code and modifiers alone. Arrows, function keys
// and keypad digits have codes above the ASCII range and so yield CHAR_UNDEFINED; keypad Enter is
// the exception, handled in the switch.
char32_t KeyMap::keyChar(SDL_Keycode sym, uint16_t mod) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return U'\n';
        case SDLK_BACKSPACE: return U'\b';
        case SDLK_TAB: return U'\t';
        // 27 and 127 are the ASCII control characters for Escape and Delete.
        case SDLK_ESCAPE: return 27;
        case SDLK_DELETE: return 127;
        default: break;
    }
    // Printable keys carry their unshifted character; only letters shift reliably without
    // the keyboard layout (the typed text event gives the real character).
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Shift and Caps Lock cancel each other: either one alone turns 'a' (97) into 'A' (65),
        // both together leave 'a'.
        const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return static_cast<char32_t>(upper ? sym - 32 : sym);
    }
    // With Shift held the result is undefined: Shift+1 is '!' on one layout and something else on
    // another.
    if (sym >= 32 && sym < 127 && (mod & KMOD_SHIFT) == 0) {
        return static_cast<char32_t>(sym);
    }
    return KeyEvent::CHAR_UNDEFINED;
}

// Shift, Ctrl and GUI count from either side of the keyboard, and several masks can be set at
// once: left Shift with right Alt gives SHIFT_MASK | ALT_GRAPH_MASK.
int32_t KeyMap::modifiers(uint16_t mod) {
    int32_t m = 0;
    if (mod & KMOD_SHIFT) m |= InputEvent::SHIFT_MASK;
    if (mod & KMOD_CTRL) m |= InputEvent::CTRL_MASK;
    if (mod & KMOD_GUI) m |= InputEvent::META_MASK;
    // Only the left key is tested. KMOD_ALT covers both sides and would make the right Alt report
    // ALT_MASK as well.
    if (mod & KMOD_LALT) m |= InputEvent::ALT_MASK;
    // The right Alt key is AltGr on the layouts that have one.
    if (mod & (KMOD_RALT | KMOD_MODE)) m |= InputEvent::ALT_GRAPH_MASK;
    return m;
}

int32_t KeyMap::buttonMask(int32_t engineButton) {
    switch (engineButton) {
        case event::MouseEvent::BUTTON1: return InputEvent::BUTTON1_MASK;
        case event::MouseEvent::BUTTON2: return InputEvent::BUTTON2_MASK;
        case event::MouseEvent::BUTTON3: return InputEvent::BUTTON3_MASK;
        // Zero adds nothing when combined with other masks, so an unknown button needs no check
        // first.
        default: return 0;
    }
}

// The middle button is BUTTON2 and the right one BUTTON3. Extra buttons, such as the side buttons
// SDL calls X1 and X2, become NOBUTTON.
int32_t KeyMap::button(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return event::MouseEvent::BUTTON1;
        case SDL_BUTTON_MIDDLE: return event::MouseEvent::BUTTON2;
        case SDL_BUTTON_RIGHT: return event::MouseEvent::BUTTON3;
        default: return event::MouseEvent::NOBUTTON;
    }
}

}  // namespace kq::desktop::app
