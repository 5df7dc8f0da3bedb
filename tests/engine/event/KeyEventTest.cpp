/*
 * Builds key events through both constructors and checks what they store, refuse and print. The
 * tests are mostly tables: a row holds the input and the expected result, and one loop runs the
 * rows and names the failing one in its message. Refusals are compared as text, with an empty
 * optional standing for an accepted event. Modifier masks are read back by joining the old-style
 * and extended getters, since neither returns the full mask by itself.
 */
#include "engine/event/KeyEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Exception.h"

namespace kq::event {
namespace {

using K = KeyEvent;

// The refusal text of the main constructor, or nothing when the event is made.
std::optional<std::string> refusal(int32_t id, int32_t code, char32_t ch, int32_t location) {
    try {
        // The event is a temporary that is dropped at once; only whether its construction throws
        // matters here.
        K(core::ObjectWeak(), id, 0, 0, code, ch, location);
        return std::nullopt;
    } catch (const core::Exception& e) {
        // The text is copied into a string because the exception is gone once the handler ends.
        return std::string(e.what());
    }
}

TEST(KeyEvent, ValidationRefusesInOrder) {
    struct Case {
        int32_t id;
        int32_t code;
        char32_t ch;
        int32_t location;
        std::optional<std::string> refused;
    };
    // A typed event needs a character, no key code and an unknown location, so even the valid
    // KEY_LOCATION_STANDARD is refused for it. Pressed and released events may lack a character
    // and may name a location, but 5 and -1 lie outside the accepted values.
    const Case cases[] = {
        {K::KEY_TYPED, K::VK_UNDEFINED, U'a', K::KEY_LOCATION_UNKNOWN, std::nullopt},
        {K::KEY_TYPED, K::VK_A, U'a', K::KEY_LOCATION_UNKNOWN, "invalid keyCode"},
        {K::KEY_TYPED, K::VK_UNDEFINED, K::CHAR_UNDEFINED, K::KEY_LOCATION_UNKNOWN, "invalid keyChar"},
        // The character is checked first, then the code, then the location.
        {K::KEY_TYPED, K::VK_A, K::CHAR_UNDEFINED, 7, "invalid keyChar"},
        {K::KEY_TYPED, K::VK_A, U'a', 7, "invalid keyCode"},
        {K::KEY_TYPED, K::VK_UNDEFINED, U'a', K::KEY_LOCATION_STANDARD, "invalid keyLocation"},
        {K::KEY_PRESSED, K::VK_A, K::CHAR_UNDEFINED, K::KEY_LOCATION_NUMPAD, std::nullopt},
        {K::KEY_PRESSED, K::VK_A, U'a', 5, "invalid keyLocation"},
        {K::KEY_RELEASED, K::VK_A, U'a', -1, "invalid keyLocation"},
        {K::KEY_RELEASED, K::VK_SHIFT, K::CHAR_UNDEFINED, K::KEY_LOCATION_LEFT, std::nullopt},
    };
    for (const auto& c : cases) {
        // Two optionals are equal when both are empty or both hold the same text, so one
        // comparison covers accepted and refused rows.
        EXPECT_EQ(refusal(c.id, c.code, c.ch, c.location), c.refused)
            << "id " << c.id << " code " << c.code << " location " << c.location;
    }
}

TEST(KeyEvent, ShortFormTakesTheCharacterFromTheCode) {
    // With no character given, the short form uses the low 16 bits of the code: 0x1F441 loses its
    // top bit and becomes 0xF441.
    K pressed(core::ObjectWeak(), K::KEY_PRESSED, 0x1F441);
    EXPECT_EQ(pressed.getKeyChar(), char32_t{0xF441});
    EXPECT_EQ(pressed.getKeyLocation(), K::KEY_LOCATION_UNKNOWN);
    EXPECT_EQ(pressed.getModifiers(), 0);
    // The short form takes no time argument, so it has to fill in a positive time itself.
    EXPECT_GT(pressed.getWhen(), 0);
    // The short form is validated too: a typed event must not carry a key code.
    EXPECT_THROW(K(core::ObjectWeak(), K::KEY_TYPED, K::VK_A), core::Exception);
}

TEST(KeyEvent, ModifiersAreCompletedBothWays) {
    struct Case {
        int32_t given;
        int32_t stored;
    };
    // When a mask has bits in only one of its two parts, the matching bits of the other part are
    // added. CTRL_MASK | ALT_MASK, for example, gains CTRL_DOWN_MASK | ALT_DOWN_MASK. A mask with
    // bits in both parts is stored unchanged, even if the two parts name different keys.
    const Case cases[] = {
        {K::SHIFT_MASK, K::SHIFT_MASK | K::SHIFT_DOWN_MASK},
        {K::CTRL_MASK | K::ALT_MASK, K::CTRL_MASK | K::ALT_MASK | K::CTRL_DOWN_MASK | K::ALT_DOWN_MASK},
        {K::META_MASK, K::META_MASK | K::META_DOWN_MASK},
        {K::ALT_GRAPH_MASK, K::ALT_GRAPH_MASK | K::ALT_GRAPH_DOWN_MASK},
        {K::BUTTON1_MASK, K::BUTTON1_MASK | K::BUTTON1_DOWN_MASK},
        {K::SHIFT_DOWN_MASK, K::SHIFT_DOWN_MASK | K::SHIFT_MASK},
        {K::ALT_GRAPH_DOWN_MASK | K::BUTTON1_DOWN_MASK,
         K::ALT_GRAPH_DOWN_MASK | K::BUTTON1_DOWN_MASK | K::ALT_GRAPH_MASK | K::BUTTON1_MASK},
        // Buttons 2 and 3 have no old-style twin of their own.
        {K::BUTTON2_DOWN_MASK, K::BUTTON2_DOWN_MASK},
        // Both parts given: left as it is.
        {K::SHIFT_MASK | K::CTRL_DOWN_MASK, K::SHIFT_MASK | K::CTRL_DOWN_MASK},
        // A high bit counts in both parts, so nothing is completed.
        {K::SHIFT_MASK | K::FIRST_HIGH_BIT, K::SHIFT_MASK | K::FIRST_HIGH_BIT},
        {0, 0},
    };
    for (const auto& c : cases) {
        // Each row goes through the constructor and then through setModifiers on a second event,
        // so both ways in must complete the mask alike.
        K made(core::ObjectWeak(), K::KEY_PRESSED, 0, c.given, K::VK_A, U'a', 0);
        EXPECT_EQ(made.getModifiers() | made.getModifiersEx(), c.stored) << "given " << c.given;
        K set(core::ObjectWeak(), K::KEY_PRESSED, K::VK_A);
        set.setModifiers(c.given);
        EXPECT_EQ(set.getModifiers() | set.getModifiersEx(), c.stored) << "set " << c.given;
    }
}

TEST(KeyEvent, KeyTexts) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // The rows sample both ends of the letter, digit, number pad and function key ranges, then
    // single names. Codes without a name fall back to lower-case hex without padding, read as an
    // unsigned 32-bit value: 7 gives 0x7 and -1 gives 0xffffffff.
    const Case cases[] = {
        {K::VK_A, "A"},
        {K::VK_Z, "Z"},
        {K::VK_0, "0"},
        {K::VK_9, "9"},
        {K::VK_NUMPAD0, "NumPad-0"},
        {K::VK_NUMPAD9, "NumPad-9"},
        {K::VK_F1, "F1"},
        {K::VK_F12, "F12"},
        {61441, "F14"},
        {K::VK_F24, "F24"},
        {K::VK_FINAL, "final"},
        {K::VK_NONCONVERT, "No Convert"},
        {K::VK_KP_LEFT, "Left"},
        {K::VK_DOWN, "Down"},
        {K::VK_SEPARATER, "NumPad ,"},
        {K::VK_DECIMAL, "NumPad ."},
        {K::VK_DEAD_ABOVEDOT, "Dead Above Dot"},
        {K::VK_DEAD_SEMIVOICED_SOUND, "Dead Semivoiced Sound"},
        {K::VK_QUOTEDBL, "Double Quote"},
        {K::VK_BRACERIGHT, "Right Brace"},
        {K::VK_FULL_WIDTH, "Full-Width"},
        {K::VK_INPUT_METHOD_ON_OFF, "Input Method On/Off"},
        {K::VK_EURO_SIGN, "Euro"},
        {K::VK_CONTEXT_MENU, "Context Menu"},
        {K::VK_ALT_GRAPH, "Alt Graph"},
        {K::VK_CUT, "Cut"},
        {7, "Unknown keyCode: 0x7"},
        {K::VK_UNDEFINED, "Unknown keyCode: 0x0"},
        {0xABC, "Unknown keyCode: 0xabc"},
        {-1, "Unknown keyCode: 0xffffffff"},
    };
    for (const auto& c : cases) EXPECT_EQ(K::getKeyText(c.code), c.text) << "code " << c.code;
}

TEST(KeyEvent, ActionKeysProduceNoCharacter) {
    const int32_t action[] = {K::VK_PAUSE, K::VK_CAPS_LOCK, K::VK_KANA_LOCK, K::VK_PAGE_DOWN, K::VK_KP_UP,
                              K::VK_F24, K::VK_PRINTSCREEN, K::VK_WINDOWS, K::VK_BEGIN, K::VK_CUT,
                              K::VK_ALPHANUMERIC, K::VK_HELP};
    // Shift, Alt Graph and Compose belong to the plain list, so isActionKey cannot be reduced to
    // asking whether a key types a character.
    const int32_t plain[] = {K::VK_A, K::VK_ENTER, K::VK_SPACE, K::VK_SHIFT, K::VK_DELETE,
                             K::VK_COMPOSE, K::VK_ALT_GRAPH, K::VK_NUMPAD5, K::VK_ESCAPE};
    for (int32_t code : action) EXPECT_TRUE(K(core::ObjectWeak(), K::KEY_PRESSED, code).isActionKey()) << code;
    for (int32_t code : plain) EXPECT_FALSE(K(core::ObjectWeak(), K::KEY_PRESSED, code).isActionKey()) << code;
}

TEST(KeyEvent, ModifierTexts) {
    EXPECT_EQ(K::getKeyModifiersText(0), "");
    EXPECT_EQ(K::getKeyModifiersText(K::SHIFT_MASK), "Shift");
    // The names come out in a fixed order that does not depend on how the mask was put together:
    // Shift is written first here but printed last.
    EXPECT_EQ(K::getKeyModifiersText(K::SHIFT_MASK | K::CTRL_MASK | K::META_MASK), "Meta+Ctrl+Shift");
    EXPECT_EQ(K::getKeyModifiersText(K::ALT_GRAPH_MASK | K::BUTTON1_MASK), "Alt Graph+Button1");
    EXPECT_EQ(K::getModifiersExText(0), "");
    // The extended form puts a plus sign before each name, the first one included, while the
    // old-style form puts it only between names.
    EXPECT_EQ(K::getModifiersExText(K::SHIFT_DOWN_MASK | K::META_DOWN_MASK), "+META_DOWN+SHIFT_DOWN");
    EXPECT_EQ(K::getModifiersExText(K::BUTTON3_DOWN_MASK | K::ALT_DOWN_MASK | K::CTRL_DOWN_MASK),
              "+CTRL_DOWN+ALT_DOWN+BUTTON3_DOWN");
}

TEST(KeyEvent, ParamString) {
    // Only SHIFT_MASK is passed in, yet the text also shows +SHIFT_DOWN, because the constructor
    // completes the mask before it is printed. The character is written as UTF-8 between quotes.
    K typed(core::ObjectWeak(), K::KEY_TYPED, 0, K::SHIFT_MASK, K::VK_UNDEFINED, U'é', 0);
    EXPECT_EQ(typed.paramString(),
              "KEY_TYPED,keyCode=0,keyText=Unknown keyCode: 0x0,keyChar='é',modifiers=Shift,"
              "extModifiers=+SHIFT_DOWN,keyLocation=KEY_LOCATION_UNKNOWN");
    // An undefined character is printed as words without quotes, and an empty mask leaves nothing
    // after its equals sign.
    K pressed(core::ObjectWeak(), K::KEY_PRESSED, 0, 0, K::VK_LEFT, K::CHAR_UNDEFINED, K::KEY_LOCATION_NUMPAD);
    EXPECT_EQ(pressed.paramString(),
              "KEY_PRESSED,keyCode=37,keyText=Left,keyChar=Undefined keyChar,modifiers=,extModifiers=,"
              "keyLocation=KEY_LOCATION_NUMPAD");
    // setID accepts an id that names no key event, and the text must cope with it. Searching
    // backwards from position 0 can match only at the start, so this is a prefix test.
    pressed.setID(9);
    EXPECT_EQ(pressed.paramString().rfind("unknown type,", 0), 0u);
}

TEST(KeyEvent, AccessorsAndProxyFlag) {
    K e(core::ObjectWeak(), K::KEY_RELEASED, 5, 0, K::VK_TAB, U'\t', K::KEY_LOCATION_STANDARD, true);
    EXPECT_TRUE(e.isProxyActive());
    EXPECT_EQ(e.getKeyCode(), K::VK_TAB);
    EXPECT_EQ(e.getKeyChar(), U'\t');
    e.setKeyCode(K::VK_ENTER);
    // The setter keeps a character above 16 bits whole, unlike the short constructor, which cuts
    // the code down to 16 bits.
    e.setKeyChar(U'😀');
    EXPECT_EQ(e.getKeyCode(), K::VK_ENTER);
    EXPECT_EQ(e.getKeyChar(), U'😀');
    // Without the last constructor argument the proxy flag is off.
    EXPECT_FALSE(K(core::ObjectWeak(), K::KEY_RELEASED, K::VK_TAB).isProxyActive());
}

}  // namespace
}  // namespace kq::event
