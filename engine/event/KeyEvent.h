/*
 * Carries one keyboard event from the desktop layer to the code that handles keys, adding a key
 * code, a character and a key location to what InputEvent holds. The code tells which key moved
 * and the character tells what text it made, so shortcuts belong to the code and text entry to the
 * character. Both can be replaced after construction, while the location and the proxy flag have
 * no setter here. Modifiers exist in an old-style and an extended form side by side, and the
 * static text helpers turn codes and modifier bits into words.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/event/InputEvent.h"

namespace kq::event {

// A key typed, pressed or released. The desktop layer fills the key code with the VK_ values
// below. The character is a Unicode code point (the desktop layer decodes what the platform
// types), or CHAR_UNDEFINED for keys that produce none.
class KeyEvent : public InputEvent {
public:
    // The three ids are consecutive, so KEY_FIRST and KEY_LAST bound an inclusive range test: 401
    // is a key event, 403 is not. MouseEvent ids run from 500 to 507, so an id alone tells the two
    // kinds apart.
    static constexpr int32_t KEY_FIRST = 400;
    static constexpr int32_t KEY_LAST = 402;
    // A typed event is about the character and has no key code, so a handler that looks for a key
    // such as VK_ESCAPE has to watch KEY_PRESSED or KEY_RELEASED instead.
    static constexpr int32_t KEY_TYPED = 400;
    static constexpr int32_t KEY_PRESSED = 401;
    static constexpr int32_t KEY_RELEASED = 402;

    // The values run from 0 to 4 without a gap because the constructor accepts a location by
    // range; a new location has to extend that check too. They tell apart keys that share one
    // code, such as the left and right VK_SHIFT.
    static constexpr int32_t KEY_LOCATION_UNKNOWN = 0;
    static constexpr int32_t KEY_LOCATION_STANDARD = 1;
    static constexpr int32_t KEY_LOCATION_LEFT = 2;
    static constexpr int32_t KEY_LOCATION_RIGHT = 3;
    static constexpr int32_t KEY_LOCATION_NUMPAD = 4;

    // This is U+FFFF, which Unicode sets aside as a noncharacter, so it does not collide with real
    // text. Zero would be a poor marker, since U+0000 is a code point of its own.
    static constexpr char32_t CHAR_UNDEFINED = 65535;

    // No key below uses zero, so it can mean that there is no key code.
    static constexpr int32_t VK_UNDEFINED = 0;
    static constexpr int32_t VK_CANCEL = 3;
    static constexpr int32_t VK_BACK_SPACE = 8;
    static constexpr int32_t VK_TAB = 9;
    // Enter is 10, the line feed, and not the carriage return 13, so a raw 13 does not match it.
    static constexpr int32_t VK_ENTER = 10;
    static constexpr int32_t VK_CLEAR = 12;
    // Shift, control and alt appear here as keys that go down and up themselves. Their numbers are
    // not modifier masks: test a held modifier through the event's modifiers, not by masking with
    // these.
    static constexpr int32_t VK_SHIFT = 16;
    static constexpr int32_t VK_CONTROL = 17;
    static constexpr int32_t VK_ALT = 18;
    static constexpr int32_t VK_PAUSE = 19;
    static constexpr int32_t VK_CAPS_LOCK = 20;
    static constexpr int32_t VK_KANA = 21;
    static constexpr int32_t VK_FINAL = 24;
    static constexpr int32_t VK_KANJI = 25;
    static constexpr int32_t VK_ESCAPE = 27;
    static constexpr int32_t VK_CONVERT = 28;
    static constexpr int32_t VK_NONCONVERT = 29;
    static constexpr int32_t VK_ACCEPT = 30;
    static constexpr int32_t VK_MODECHANGE = 31;
    static constexpr int32_t VK_SPACE = 32;
    static constexpr int32_t VK_PAGE_UP = 33;
    static constexpr int32_t VK_PAGE_DOWN = 34;
    static constexpr int32_t VK_END = 35;
    static constexpr int32_t VK_HOME = 36;
    static constexpr int32_t VK_LEFT = 37;
    static constexpr int32_t VK_UP = 38;
    static constexpr int32_t VK_RIGHT = 39;
    static constexpr int32_t VK_DOWN = 40;
    static constexpr int32_t VK_COMMA = 44;
    static constexpr int32_t VK_MINUS = 45;
    static constexpr int32_t VK_PERIOD = 46;
    static constexpr int32_t VK_SLASH = 47;
    // Digit codes equal their ASCII characters, so VK_0 + n is the code of digit n: 48 + 7 is 55,
    // VK_7.
    static constexpr int32_t VK_0 = 48;
    static constexpr int32_t VK_1 = 49;
    static constexpr int32_t VK_2 = 50;
    static constexpr int32_t VK_3 = 51;
    static constexpr int32_t VK_4 = 52;
    static constexpr int32_t VK_5 = 53;
    static constexpr int32_t VK_6 = 54;
    static constexpr int32_t VK_7 = 55;
    static constexpr int32_t VK_8 = 56;
    static constexpr int32_t VK_9 = 57;
    static constexpr int32_t VK_SEMICOLON = 59;
    static constexpr int32_t VK_EQUALS = 61;
    // Letter codes equal the uppercase ASCII letters. A lowercase letter must be converted before
    // it is compared: 'c' is 99, which is VK_NUMPAD3, while 'C' is 67, VK_C.
    static constexpr int32_t VK_A = 65;
    static constexpr int32_t VK_B = 66;
    static constexpr int32_t VK_C = 67;
    static constexpr int32_t VK_D = 68;
    static constexpr int32_t VK_E = 69;
    static constexpr int32_t VK_F = 70;
    static constexpr int32_t VK_G = 71;
    static constexpr int32_t VK_H = 72;
    static constexpr int32_t VK_I = 73;
    static constexpr int32_t VK_J = 74;
    static constexpr int32_t VK_K = 75;
    static constexpr int32_t VK_L = 76;
    static constexpr int32_t VK_M = 77;
    static constexpr int32_t VK_N = 78;
    static constexpr int32_t VK_O = 79;
    static constexpr int32_t VK_P = 80;
    static constexpr int32_t VK_Q = 81;
    static constexpr int32_t VK_R = 82;
    static constexpr int32_t VK_S = 83;
    static constexpr int32_t VK_T = 84;
    static constexpr int32_t VK_U = 85;
    static constexpr int32_t VK_V = 86;
    static constexpr int32_t VK_W = 87;
    static constexpr int32_t VK_X = 88;
    static constexpr int32_t VK_Y = 89;
    static constexpr int32_t VK_Z = 90;
    static constexpr int32_t VK_OPEN_BRACKET = 91;
    static constexpr int32_t VK_BACK_SLASH = 92;
    static constexpr int32_t VK_CLOSE_BRACKET = 93;
    // Keypad digits count up from 96, apart from the digit row at 48 to 57, so code that accepts a
    // digit key has to test both ranges. The digit is the code less VK_NUMPAD0: 101 gives 5.
    static constexpr int32_t VK_NUMPAD0 = 96;
    static constexpr int32_t VK_NUMPAD1 = 97;
    static constexpr int32_t VK_NUMPAD2 = 98;
    static constexpr int32_t VK_NUMPAD3 = 99;
    static constexpr int32_t VK_NUMPAD4 = 100;
    static constexpr int32_t VK_NUMPAD5 = 101;
    static constexpr int32_t VK_NUMPAD6 = 102;
    static constexpr int32_t VK_NUMPAD7 = 103;
    static constexpr int32_t VK_NUMPAD8 = 104;
    static constexpr int32_t VK_NUMPAD9 = 105;
    static constexpr int32_t VK_MULTIPLY = 106;
    static constexpr int32_t VK_ADD = 107;
    // Both spellings have the value 108 and compare equal, but one switch cannot list both, since
    // duplicate case labels do not compile.
    static constexpr int32_t VK_SEPARATER = 108;
    static constexpr int32_t VK_SEPARATOR = 108;
    static constexpr int32_t VK_SUBTRACT = 109;
    static constexpr int32_t VK_DECIMAL = 110;
    static constexpr int32_t VK_DIVIDE = 111;
    // F1 to F12 are consecutive, so the code of Fn is VK_F1 + n - 1: F5 is 116. The run stops at
    // 123; VK_F13 starts another.
    static constexpr int32_t VK_F1 = 112;
    static constexpr int32_t VK_F2 = 113;
    static constexpr int32_t VK_F3 = 114;
    static constexpr int32_t VK_F4 = 115;
    static constexpr int32_t VK_F5 = 116;
    static constexpr int32_t VK_F6 = 117;
    static constexpr int32_t VK_F7 = 118;
    static constexpr int32_t VK_F8 = 119;
    static constexpr int32_t VK_F9 = 120;
    static constexpr int32_t VK_F10 = 121;
    static constexpr int32_t VK_F11 = 122;
    static constexpr int32_t VK_F12 = 123;
    static constexpr int32_t VK_DELETE = 127;
    // Dead keys add an accent to the character typed next, so take text from typed events and do
    // not piece it together from these codes.
    static constexpr int32_t VK_DEAD_GRAVE = 128;
    static constexpr int32_t VK_DEAD_ACUTE = 129;
    static constexpr int32_t VK_DEAD_CIRCUMFLEX = 130;
    static constexpr int32_t VK_DEAD_TILDE = 131;
    static constexpr int32_t VK_DEAD_MACRON = 132;
    static constexpr int32_t VK_DEAD_BREVE = 133;
    static constexpr int32_t VK_DEAD_ABOVEDOT = 134;
    static constexpr int32_t VK_DEAD_DIAERESIS = 135;
    static constexpr int32_t VK_DEAD_ABOVERING = 136;
    static constexpr int32_t VK_DEAD_DOUBLEACUTE = 137;
    static constexpr int32_t VK_DEAD_CARON = 138;
    static constexpr int32_t VK_DEAD_CEDILLA = 139;
    static constexpr int32_t VK_DEAD_OGONEK = 140;
    static constexpr int32_t VK_DEAD_IOTA = 141;
    static constexpr int32_t VK_DEAD_VOICED_SOUND = 142;
    static constexpr int32_t VK_DEAD_SEMIVOICED_SOUND = 143;
    static constexpr int32_t VK_NUM_LOCK = 144;
    static constexpr int32_t VK_SCROLL_LOCK = 145;
    static constexpr int32_t VK_AMPERSAND = 150;
    static constexpr int32_t VK_ASTERISK = 151;
    static constexpr int32_t VK_QUOTEDBL = 152;
    static constexpr int32_t VK_LESS = 153;
    static constexpr int32_t VK_PRINTSCREEN = 154;
    static constexpr int32_t VK_INSERT = 155;
    static constexpr int32_t VK_HELP = 156;
    static constexpr int32_t VK_META = 157;
    static constexpr int32_t VK_GREATER = 160;
    static constexpr int32_t VK_BRACELEFT = 161;
    static constexpr int32_t VK_BRACERIGHT = 162;
    // ASCII 96 is VK_NUMPAD0 and ASCII 39 is VK_RIGHT, so a backquote or apostrophe character
    // cannot be compared directly with its key code.
    static constexpr int32_t VK_BACK_QUOTE = 192;
    static constexpr int32_t VK_QUOTE = 222;
    // Keypad arrows are separate from VK_LEFT to VK_DOWN, so navigation that should work from both
    // places must test both groups. The order differs, so no fixed offset maps one to the other:
    // VK_UP 38 pairs with 224, but VK_DOWN 40 with 225.
    static constexpr int32_t VK_KP_UP = 224;
    static constexpr int32_t VK_KP_DOWN = 225;
    static constexpr int32_t VK_KP_LEFT = 226;
    static constexpr int32_t VK_KP_RIGHT = 227;
    static constexpr int32_t VK_ALPHANUMERIC = 240;
    static constexpr int32_t VK_KATAKANA = 241;
    static constexpr int32_t VK_HIRAGANA = 242;
    static constexpr int32_t VK_FULL_WIDTH = 243;
    static constexpr int32_t VK_HALF_WIDTH = 244;
    static constexpr int32_t VK_ROMAN_CHARACTERS = 245;
    // Codes from here on exceed 255, so a key code does not fit in a byte or index a 256-entry
    // table.
    static constexpr int32_t VK_ALL_CANDIDATES = 256;
    static constexpr int32_t VK_PREVIOUS_CANDIDATE = 257;
    static constexpr int32_t VK_CODE_INPUT = 258;
    static constexpr int32_t VK_JAPANESE_KATAKANA = 259;
    static constexpr int32_t VK_JAPANESE_HIRAGANA = 260;
    static constexpr int32_t VK_JAPANESE_ROMAN = 261;
    static constexpr int32_t VK_KANA_LOCK = 262;
    static constexpr int32_t VK_INPUT_METHOD_ON_OFF = 263;
    static constexpr int32_t VK_AT = 512;
    static constexpr int32_t VK_COLON = 513;
    static constexpr int32_t VK_CIRCUMFLEX = 514;
    static constexpr int32_t VK_DOLLAR = 515;
    static constexpr int32_t VK_EURO_SIGN = 516;
    static constexpr int32_t VK_EXCLAMATION_MARK = 517;
    static constexpr int32_t VK_INVERTED_EXCLAMATION_MARK = 518;
    static constexpr int32_t VK_LEFT_PARENTHESIS = 519;
    static constexpr int32_t VK_NUMBER_SIGN = 520;
    static constexpr int32_t VK_PLUS = 521;
    static constexpr int32_t VK_RIGHT_PARENTHESIS = 522;
    static constexpr int32_t VK_UNDERSCORE = 523;
    static constexpr int32_t VK_WINDOWS = 524;
    static constexpr int32_t VK_CONTEXT_MENU = 525;
    // F13 does not follow F12. In this run the code of Fn is VK_F13 + n - 13, which gives 61447
    // for F20. A single range test from VK_F1 to VK_F24 would also accept VK_DELETE and many other
    // keys.
    static constexpr int32_t VK_F13 = 61440;
    static constexpr int32_t VK_F14 = 61441;
    static constexpr int32_t VK_F15 = 61442;
    static constexpr int32_t VK_F16 = 61443;
    static constexpr int32_t VK_F17 = 61444;
    static constexpr int32_t VK_F18 = 61445;
    static constexpr int32_t VK_F19 = 61446;
    static constexpr int32_t VK_F20 = 61447;
    static constexpr int32_t VK_F21 = 61448;
    static constexpr int32_t VK_F22 = 61449;
    static constexpr int32_t VK_F23 = 61450;
    static constexpr int32_t VK_F24 = 61451;
    static constexpr int32_t VK_COMPOSE = 65312;
    static constexpr int32_t VK_BEGIN = 65368;
    static constexpr int32_t VK_ALT_GRAPH = 65406;
    static constexpr int32_t VK_STOP = 65480;
    static constexpr int32_t VK_AGAIN = 65481;
    static constexpr int32_t VK_PROPS = 65482;
    static constexpr int32_t VK_UNDO = 65483;
    static constexpr int32_t VK_COPY = 65485;
    static constexpr int32_t VK_PASTE = 65487;
    static constexpr int32_t VK_FIND = 65488;
    // The highest code still fits in 16 bits, so taking a character from the low 16 bits of a code
    // in this table drops nothing. Such a character need not be what the key types: VK_F1 is 112,
    // the letter 'p'.
    static constexpr int32_t VK_CUT = 65489;

    // The main form. Refuses, by throwing kq::core::Exception, in this order: for KEY_TYPED a
    // keyChar of CHAR_UNDEFINED ("invalid keyChar"), a keyCode other than VK_UNDEFINED
    // ("invalid keyCode") and a keyLocation other than KEY_LOCATION_UNKNOWN ("invalid
    // keyLocation"); for every id a keyLocation outside 0..4 ("invalid keyLocation").
    // Completes the modifiers (see setModifiers).
    KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
             int32_t keyCode, char32_t keyChar, int32_t keyLocation);
    // Also takes the flag that isProxyActive() reports, which cannot be changed later through this
    // class.
    KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
             int32_t keyCode, char32_t keyChar, int32_t keyLocation, bool isProxyActive);
    // keyLocation KEY_LOCATION_UNKNOWN.
    KeyEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
             int32_t keyCode, char32_t keyChar);
    // When = now, modifiers 0, keyChar = the code's low 16 bits, location unknown.
    KeyEvent(kq::core::ObjectWeak source, int32_t id, int32_t keyCode);
    ~KeyEvent() override = default;

    int32_t getKeyCode() const;
    void setKeyCode(int32_t keyCode);
    char32_t getKeyChar() const;
    void setKeyChar(char32_t keyChar);
    int32_t getKeyLocation() const;
    bool isProxyActive() const { return isProxyActive_; }

    // Stores m; when only the old-style bits are set, the matching extended bits are added,
    // when only extended bits are set, the matching old-style bits.
    void setModifiers(int32_t modifiers);

    // Whether the key produces no character (locks, navigation, function keys, ...).
    bool isActionKey() const;

    // A text naming the key, for log lines; "Unknown keyCode: 0x" + hex for unnamed codes.
    static std::string getKeyText(int32_t keyCode);
    // "Meta", "Ctrl", "Alt", "Shift", "Alt Graph", "Button1" for the old-style bits set,
    // joined by "+".
    static std::string getKeyModifiersText(int32_t modifiers);

    std::string paramString() const override;

private:
    // Takes no argument, so it works on the modifiers the event already holds: they must be stored
    // before the call.
    void completeModifiers();

    // The code, location and character have no default here, so a constructor must set all three
    // or delegate to one that does.
    int32_t keyCode_;
    int32_t keyLocation_;
    // Holds a whole code point, so a character beyond U+FFFF needs one event and no surrogate
    // pair.
    char32_t keyChar_;
    bool isProxyActive_ = false;
};

}  // namespace kq::event
