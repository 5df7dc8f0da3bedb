/*
 * Builds key events, checks their arguments and describes them as text. Construction passes
 * through the seven-argument constructor, which rejects inconsistent values and then fills in the
 * missing style of modifier bits. The text functions depend on that step, because one reads the
 * old-style bits and the other the extended ones. Key names come from arithmetic on ranges of
 * codes first, then from a table, and finally from a hexadecimal fallback.
 */
#include "engine/event/KeyEvent.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/util/Utf16.h"

namespace kq::event {

namespace {

// Wall-clock time since the system clock's epoch, so it can jump when the clock is adjusted.
int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Old-style bit and its extended twin, as key events complete them.
struct ModifierPair {
    int32_t old;
    int32_t ex;
};
// BUTTON2_MASK and BUTTON3_MASK have no rows, since their values 8 and 4 equal ALT_MASK and
// META_MASK. An old-style 8 is therefore completed as ALT, to 520 (8 + 512).
constexpr ModifierPair kModifierPairs[] = {
    {InputEvent::SHIFT_MASK, InputEvent::SHIFT_DOWN_MASK},
    {InputEvent::ALT_MASK, InputEvent::ALT_DOWN_MASK},
    {InputEvent::CTRL_MASK, InputEvent::CTRL_DOWN_MASK},
    {InputEvent::META_MASK, InputEvent::META_DOWN_MASK},
    {InputEvent::ALT_GRAPH_MASK, InputEvent::ALT_GRAPH_DOWN_MASK},
    {InputEvent::BUTTON1_MASK, InputEvent::BUTTON1_DOWN_MASK},
};

// Answers a string literal, which the caller need not free, or null for a code without a name
// here. Letters, digits, numpad digits and function keys are absent because getKeyText() handles
// them before it asks.
const char* namedKeyText(int32_t code) {
    using K = KeyEvent;
    switch (code) {
        case K::VK_CANCEL: return "Cancel";
        case K::VK_BACK_SPACE: return "Backspace";
        case K::VK_TAB: return "Tab";
        case K::VK_ENTER: return "Enter";
        case K::VK_CLEAR: return "Clear";
        case K::VK_SHIFT: return "Shift";
        case K::VK_CONTROL: return "Control";
        case K::VK_ALT: return "Alt";
        case K::VK_PAUSE: return "Pause";
        case K::VK_CAPS_LOCK: return "Caps Lock";
        case K::VK_KANA: return "Kana";
        case K::VK_FINAL: return "final";
        case K::VK_KANJI: return "Kanji";
        case K::VK_ESCAPE: return "Escape";
        case K::VK_CONVERT: return "Convert";
        case K::VK_NONCONVERT: return "No Convert";
        case K::VK_ACCEPT: return "Accept";
        case K::VK_MODECHANGE: return "Mode Change";
        case K::VK_SPACE: return "Space";
        case K::VK_PAGE_UP: return "Page Up";
        case K::VK_PAGE_DOWN: return "Page Down";
        case K::VK_END: return "End";
        case K::VK_HOME: return "Home";
        // Keypad arrows share the text of the plain arrows, so a name cannot be turned back into a
        // unique code.
        case K::VK_LEFT:
        case K::VK_KP_LEFT: return "Left";
        case K::VK_UP:
        case K::VK_KP_UP: return "Up";
        case K::VK_RIGHT:
        case K::VK_KP_RIGHT: return "Right";
        case K::VK_DOWN:
        case K::VK_KP_DOWN: return "Down";
        case K::VK_COMMA: return "Comma";
        case K::VK_MINUS: return "Minus";
        case K::VK_PERIOD: return "Period";
        case K::VK_SLASH: return "Slash";
        case K::VK_SEMICOLON: return "Semicolon";
        case K::VK_EQUALS: return "Equals";
        case K::VK_OPEN_BRACKET: return "Open Bracket";
        case K::VK_BACK_SLASH: return "Back Slash";
        case K::VK_CLOSE_BRACKET: return "Close Bracket";
        case K::VK_MULTIPLY: return "NumPad *";
        case K::VK_ADD: return "NumPad +";
        case K::VK_SEPARATOR: return "NumPad ,";
        case K::VK_SUBTRACT: return "NumPad -";
        case K::VK_DECIMAL: return "NumPad .";
        case K::VK_DIVIDE: return "NumPad /";
        case K::VK_DELETE: return "Delete";
        case K::VK_DEAD_GRAVE: return "Dead Grave";
        case K::VK_DEAD_ACUTE: return "Dead Acute";
        case K::VK_DEAD_CIRCUMFLEX: return "Dead Circumflex";
        case K::VK_DEAD_TILDE: return "Dead Tilde";
        case K::VK_DEAD_MACRON: return "Dead Macron";
        case K::VK_DEAD_BREVE: return "Dead Breve";
        case K::VK_DEAD_ABOVEDOT: return "Dead Above Dot";
        case K::VK_DEAD_DIAERESIS: return "Dead Diaeresis";
        case K::VK_DEAD_ABOVERING: return "Dead Above Ring";
        case K::VK_DEAD_DOUBLEACUTE: return "Dead Double Acute";
        case K::VK_DEAD_CARON: return "Dead Caron";
        case K::VK_DEAD_CEDILLA: return "Dead Cedilla";
        case K::VK_DEAD_OGONEK: return "Dead Ogonek";
        case K::VK_DEAD_IOTA: return "Dead Iota";
        case K::VK_DEAD_VOICED_SOUND: return "Dead Voiced Sound";
        case K::VK_DEAD_SEMIVOICED_SOUND: return "Dead Semivoiced Sound";
        case K::VK_NUM_LOCK: return "Num Lock";
        case K::VK_SCROLL_LOCK: return "Scroll Lock";
        case K::VK_AMPERSAND: return "Ampersand";
        case K::VK_ASTERISK: return "Asterisk";
        case K::VK_QUOTEDBL: return "Double Quote";
        case K::VK_LESS: return "Less";
        case K::VK_PRINTSCREEN: return "Print Screen";
        case K::VK_INSERT: return "Insert";
        case K::VK_HELP: return "Help";
        case K::VK_META: return "Meta";
        case K::VK_GREATER: return "Greater";
        case K::VK_BRACELEFT: return "Left Brace";
        case K::VK_BRACERIGHT: return "Right Brace";
        case K::VK_BACK_QUOTE: return "Back Quote";
        case K::VK_QUOTE: return "Quote";
        case K::VK_ALPHANUMERIC: return "Alphanumeric";
        case K::VK_KATAKANA: return "Katakana";
        case K::VK_HIRAGANA: return "Hiragana";
        case K::VK_FULL_WIDTH: return "Full-Width";
        case K::VK_HALF_WIDTH: return "Half-Width";
        case K::VK_ROMAN_CHARACTERS: return "Roman Characters";
        case K::VK_ALL_CANDIDATES: return "All Candidates";
        case K::VK_PREVIOUS_CANDIDATE: return "Previous Candidate";
        case K::VK_CODE_INPUT: return "Code Input";
        case K::VK_JAPANESE_KATAKANA: return "Japanese Katakana";
        case K::VK_JAPANESE_HIRAGANA: return "Japanese Hiragana";
        case K::VK_JAPANESE_ROMAN: return "Japanese Roman";
        case K::VK_KANA_LOCK: return "Kana Lock";
        case K::VK_INPUT_METHOD_ON_OFF: return "Input Method On/Off";
        case K::VK_AT: return "At";
        case K::VK_COLON: return "Colon";
        case K::VK_CIRCUMFLEX: return "Circumflex";
        case K::VK_DOLLAR: return "Dollar";
        case K::VK_EURO_SIGN: return "Euro";
        case K::VK_EXCLAMATION_MARK: return "Exclamation Mark";
        case K::VK_INVERTED_EXCLAMATION_MARK: return "Inverted Exclamation Mark";
        case K::VK_LEFT_PARENTHESIS: return "Left Parenthesis";
        case K::VK_NUMBER_SIGN: return "Number Sign";
        case K::VK_PLUS: return "Plus";
        case K::VK_RIGHT_PARENTHESIS: return "Right Parenthesis";
        case K::VK_UNDERSCORE: return "Underscore";
        case K::VK_WINDOWS: return "Windows";
        case K::VK_CONTEXT_MENU: return "Context Menu";
        case K::VK_COMPOSE: return "Compose";
        case K::VK_BEGIN: return "Begin";
        case K::VK_ALT_GRAPH: return "Alt Graph";
        case K::VK_STOP: return "Stop";
        case K::VK_AGAIN: return "Again";
        case K::VK_PROPS: return "Props";
        case K::VK_UNDO: return "Undo";
        case K::VK_COPY: return "Copy";
        case K::VK_PASTE: return "Paste";
        case K::VK_FIND: return "Find";
        case K::VK_CUT: return "Cut";
        default: return nullptr;
    }
}

}  // namespace

KeyEvent::KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
                   int32_t keyCode, char32_t keyChar, int32_t keyLocation)
    : InputEvent(std::move(source), id, when, modifiers),
      keyCode_(keyCode),
      keyLocation_(keyLocation),
      keyChar_(keyChar) {
    // A typed event carries a character and no key, so it must have a defined character, no key
    // code and an unknown location. The throw leaves the constructor, so no half-valid event comes
    // into being.
    if (id == KEY_TYPED) {
        if (keyChar == CHAR_UNDEFINED) throw kq::core::Exception("invalid keyChar");
        if (keyCode != VK_UNDEFINED) throw kq::core::Exception("invalid keyCode");
        if (keyLocation != KEY_LOCATION_UNKNOWN) throw kq::core::Exception("invalid keyLocation");
    }
    // Applies to every id. The test treats the locations as one unbroken range from UNKNOWN to
    // NUMPAD, so a new location must lie inside it or move a bound.
    if (keyLocation < KEY_LOCATION_UNKNOWN || keyLocation > KEY_LOCATION_NUMPAD) {
        throw kq::core::Exception("invalid keyLocation");
    }
    completeModifiers();
}

KeyEvent::KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
                   int32_t keyCode, char32_t keyChar, int32_t keyLocation, bool isProxyActive)
    : KeyEvent(std::move(source), id, when, modifiers, keyCode, keyChar, keyLocation) {
    // Assigned in the body because a delegating constructor cannot also initialise members in its
    // list.
    isProxyActive_ = isProxyActive;
}

KeyEvent::KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
                   int32_t keyCode, char32_t keyChar)
    : KeyEvent(std::move(source), id, when, modifiers, keyCode, keyChar, KEY_LOCATION_UNKNOWN) {}

// Stamps the event with the current time, sets no modifiers and leaves the location unknown. The
// character is the low 16 bits of the code, so 65 gives 'A' and 0x10041 gives 'A' as well. With
// KEY_TYPED, the checks of the main constructor still demand VK_UNDEFINED as the code.
KeyEvent::KeyEvent(kq::core::ObjectWeak source, int32_t id, int32_t keyCode)
    : KeyEvent(std::move(source), id, nowMillis(), 0, keyCode,
               static_cast<char32_t>(static_cast<uint32_t>(keyCode) & 0xFFFFu)) {}

int32_t KeyEvent::getKeyCode() const { return keyCode_; }

void KeyEvent::setKeyCode(int32_t keyCode) { keyCode_ = keyCode; }

char32_t KeyEvent::getKeyChar() const { return keyChar_; }

void KeyEvent::setKeyChar(char32_t keyChar) { keyChar_ = keyChar; }

int32_t KeyEvent::getKeyLocation() const { return keyLocation_; }

void KeyEvent::setModifiers(int32_t modifiers) {
    // Replaces the whole mask, so bits completed earlier do not linger; the new mask is then
    // completed afresh.
    modifiers_ = modifiers;
    completeModifiers();
}

// Adds the missing style of modifier bits when only one style is present. Old-style 1 (shift)
// becomes 65, and extended 64 becomes 65 too. A mask with both styles is left alone: 129 (shift
// old-style, ctrl extended) stays 129. Calling it again changes nothing.
void KeyEvent::completeModifiers() {
    // Bits from 14 up count in both getters, so a mask holding one of them enters neither branch
    // and stays as given.
    if (getModifiers() != 0 && getModifiersEx() == 0) {
        for (const auto& pair : kModifierPairs) {
            // The added bits lie at 64 and above, outside the old-style bits, so they cannot
            // affect the test for a later pair.
            if ((modifiers_ & pair.old) != 0) modifiers_ |= pair.ex;
        }
    } else if (getModifiers() == 0 && getModifiersEx() != 0) {
        for (const auto& pair : kModifierPairs) {
            // BUTTON2_DOWN_MASK and BUTTON3_DOWN_MASK match no pair, so a mask of 2048 alone stays
            // 2048 and getModifiers() remains 0.
            if ((modifiers_ & pair.ex) != 0) modifiers_ |= pair.old;
        }
    }
}

// Decides by key code alone, ignoring the event id and the character. Enter, Tab, Backspace,
// Escape and Delete are not in the list and answer false, as do the Shift, Control, Alt and Meta
// keys. A new code answers false until it is added here.
bool KeyEvent::isActionKey() const {
    switch (keyCode_) {
        case VK_HOME: case VK_END: case VK_PAGE_UP: case VK_PAGE_DOWN:
        case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
        case VK_KP_UP: case VK_KP_DOWN: case VK_KP_LEFT: case VK_KP_RIGHT:
        case VK_F1: case VK_F2: case VK_F3: case VK_F4: case VK_F5: case VK_F6:
        case VK_F7: case VK_F8: case VK_F9: case VK_F10: case VK_F11: case VK_F12:
        case VK_F13: case VK_F14: case VK_F15: case VK_F16: case VK_F17: case VK_F18:
        case VK_F19: case VK_F20: case VK_F21: case VK_F22: case VK_F23: case VK_F24:
        case VK_PRINTSCREEN: case VK_SCROLL_LOCK: case VK_CAPS_LOCK: case VK_NUM_LOCK:
        case VK_PAUSE: case VK_INSERT:
        case VK_FINAL: case VK_CONVERT: case VK_NONCONVERT: case VK_ACCEPT:
        case VK_MODECHANGE: case VK_KANA: case VK_KANJI:
        case VK_ALPHANUMERIC: case VK_KATAKANA: case VK_HIRAGANA: case VK_FULL_WIDTH:
        case VK_HALF_WIDTH: case VK_ROMAN_CHARACTERS:
        case VK_ALL_CANDIDATES: case VK_PREVIOUS_CANDIDATE: case VK_CODE_INPUT:
        case VK_JAPANESE_KATAKANA: case VK_JAPANESE_HIRAGANA: case VK_JAPANESE_ROMAN:
        case VK_KANA_LOCK: case VK_INPUT_METHOD_ON_OFF:
        case VK_AGAIN: case VK_UNDO: case VK_COPY: case VK_PASTE: case VK_CUT:
        case VK_FIND: case VK_PROPS: case VK_STOP:
        case VK_HELP: case VK_WINDOWS: case VK_CONTEXT_MENU: case VK_BEGIN:
            return true;
        default:
            return false;
    }
}

// Tries the ranges first, then the name table, then the hexadecimal form, so every code yields
// some text.
std::string KeyEvent::getKeyText(int32_t keyCode) {
    if ((keyCode >= VK_0 && keyCode <= VK_9) || (keyCode >= VK_A && keyCode <= VK_Z)) {
        // The code itself serves as the character, which relies on the digit and letter codes
        // matching their character values.
        return std::string(1, static_cast<char>(keyCode));
    }
    if (keyCode >= VK_NUMPAD0 && keyCode <= VK_NUMPAD9) {
        // The distance from VK_NUMPAD0 picks the digit: VK_NUMPAD0 + 7 gives "NumPad-7".
        return "NumPad-" + std::string(1, static_cast<char>('0' + (keyCode - VK_NUMPAD0)));
    }
    // Function keys form two separate runs of codes, each counted from its own start: VK_F1 + 4
    // gives "F5", and VK_F13 + 2 gives "F15".
    if (keyCode >= VK_F1 && keyCode <= VK_F12) return "F" + std::to_string(keyCode - VK_F1 + 1);
    if (keyCode >= VK_F13 && keyCode <= VK_F24) return "F" + std::to_string(keyCode - VK_F13 + 13);
    if (const char* named = namedKeyText(keyCode)) return named;
    // Enough for the 8 hex digits of a 32-bit code and the terminator; a negative code prints as
    // its unsigned value, so -1 ends in "0xffffffff".
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(keyCode));
    return std::string("Unknown keyCode: 0x") + hex;
}

// Reads old-style bits only, so a mask of just 64 gives an empty string unless it was completed
// first. The array order decides the output: 3 (shift + ctrl) gives "Ctrl+Shift". A set bit 8
// reads "Alt" even if it was meant as BUTTON2_MASK.
std::string KeyEvent::getKeyModifiersText(int32_t modifiers) {
    struct Bit {
        int32_t mask;
        const char* text;
    };
    static constexpr Bit bits[] = {
        {META_MASK, "Meta"}, {CTRL_MASK, "Ctrl"},           {ALT_MASK, "Alt"},
        {SHIFT_MASK, "Shift"}, {ALT_GRAPH_MASK, "Alt Graph"}, {BUTTON1_MASK, "Button1"},
    };
    std::string text;
    for (const auto& bit : bits) {
        if ((modifiers & bit.mask) != 0) {
            text += bit.text;
            text += '+';
        }
    }
    // Drops the '+' after the last name; the test matters because pop_back() on an empty string is
    // undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

// Builds a single comma-separated line, which toString() places between its brackets.
std::string KeyEvent::paramString() const {
    std::string text;
    switch (id_) {
        case KEY_TYPED: text = "KEY_TYPED"; break;
        case KEY_PRESSED: text = "KEY_PRESSED"; break;
        case KEY_RELEASED: text = "KEY_RELEASED"; break;
        default: text = "unknown type"; break;
    }
    text += ",keyCode=" + std::to_string(keyCode_);
    text += ",keyText=" + getKeyText(keyCode_);
    text += ",keyChar=";
    // The undefined marker is spelled out in words rather than encoded as a character.
    if (keyChar_ == CHAR_UNDEFINED) {
        text += "Undefined keyChar";
    } else {
        text += '\'';
        // The character is a code point while the text is a byte string, so it may add more than
        // one byte.
        kq::util::Utf16::appendUtf8(text, keyChar_);
        text += '\'';
    }
    text += ",modifiers=" + getKeyModifiersText(modifiers_);
    // Both styles show the same keys after completion: a mask given as 1 reads
    // "modifiers=Shift,extModifiers=+SHIFT_DOWN", the second part keeping its leading '+'.
    text += ",extModifiers=" + getModifiersExText(modifiers_);
    text += ",keyLocation=";
    switch (keyLocation_) {
        case KEY_LOCATION_STANDARD: text += "KEY_LOCATION_STANDARD"; break;
        case KEY_LOCATION_LEFT: text += "KEY_LOCATION_LEFT"; break;
        case KEY_LOCATION_RIGHT: text += "KEY_LOCATION_RIGHT"; break;
        case KEY_LOCATION_NUMPAD: text += "KEY_LOCATION_NUMPAD"; break;
        default: text += "KEY_LOCATION_UNKNOWN"; break;
    }
    return text;
}

}  // namespace kq::event
