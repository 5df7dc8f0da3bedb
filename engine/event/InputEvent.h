#pragma once

#include <cstdint>
#include <string>

#include "engine/event/Event.h"
#include "engine/event/UpEvent.h"

namespace kq::event {

// An input event (key or mouse) with its modifier mask. Input is handed downward: from the
// top screen down the stack, and inside a screen from the highest z down.
class InputEvent : public Event, public UpEvent {
public:
    // Old-style modifier bits; the button bits share their values with ALT and META.
    static constexpr int32_t SHIFT_MASK = 1;
    static constexpr int32_t CTRL_MASK = 2;
    static constexpr int32_t META_MASK = 4;
    static constexpr int32_t ALT_MASK = 8;
    static constexpr int32_t ALT_GRAPH_MASK = 32;
    static constexpr int32_t BUTTON1_MASK = 16;
    static constexpr int32_t BUTTON2_MASK = 8;
    static constexpr int32_t BUTTON3_MASK = 4;
    // Extended modifier bits.
    static constexpr int32_t SHIFT_DOWN_MASK = 64;
    static constexpr int32_t CTRL_DOWN_MASK = 128;
    static constexpr int32_t META_DOWN_MASK = 256;
    static constexpr int32_t ALT_DOWN_MASK = 512;
    static constexpr int32_t BUTTON1_DOWN_MASK = 1024;
    static constexpr int32_t BUTTON2_DOWN_MASK = 2048;
    static constexpr int32_t BUTTON3_DOWN_MASK = 4096;
    static constexpr int32_t ALT_GRAPH_DOWN_MASK = 8192;
    // All old-style bits (0..5).
    static constexpr int32_t LEGACY_MODIFIERS = 63;
    static constexpr int32_t FIRST_HIGH_BIT = 16384;
    // All bits from 14 up.
    static constexpr int32_t HIGH_MODIFIERS = -16384;

    // The engine's own short key codes.
    static constexpr int32_t HOME = 1000;
    static constexpr int32_t END = 1001;
    static constexpr int32_t PGUP = 1002;
    static constexpr int32_t PGDN = 1003;
    static constexpr int32_t UP = 1004;
    static constexpr int32_t DOWN = 1005;
    static constexpr int32_t LEFT = 1006;
    static constexpr int32_t RIGHT = 1007;
    static constexpr int32_t F1 = 1008;
    static constexpr int32_t F2 = 1009;
    static constexpr int32_t F3 = 1010;
    static constexpr int32_t F4 = 1011;
    static constexpr int32_t F5 = 1012;
    static constexpr int32_t F6 = 1013;
    static constexpr int32_t F7 = 1014;
    static constexpr int32_t F8 = 1015;
    static constexpr int32_t F9 = 1016;
    static constexpr int32_t F10 = 1017;
    static constexpr int32_t F11 = 1018;
    static constexpr int32_t F12 = 1019;
    static constexpr int32_t PRINT_SCREEN = 1020;
    static constexpr int32_t SCROLL_LOCK = 1021;
    static constexpr int32_t CAPS_LOCK = 1022;
    static constexpr int32_t NUM_LOCK = 1023;
    static constexpr int32_t PAUSE = 1024;
    static constexpr int32_t INSERT = 1025;
    static constexpr int32_t ENTER = 10;
    static constexpr int32_t BACK_SPACE = 8;
    static constexpr int32_t TAB = 9;
    static constexpr int32_t ESCAPE = 27;
    static constexpr int32_t DELETE = 127;

    InputEvent(kq::core::ObjectWeak source, int32_t id);
    InputEvent(kq::core::ObjectWeak source, int32_t id, int64_t when);
    InputEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers);
    ~InputEvent() override = default;

    // The old-style bits and the high bits, without the extended bits 6..13.
    int32_t getModifiers() const;
    // Everything but the old-style bits.
    int32_t getModifiersEx() const;

    // "+META_DOWN", "+CTRL_DOWN", "+ALT_DOWN", "+SHIFT_DOWN", "+ALT_GRAPH_DOWN",
    // "+BUTTON1_DOWN", "+BUTTON2_DOWN", "+BUTTON3_DOWN" in this order for the bits set, the
    // leading "+" kept; "" when none is set.
    static std::string getModifiersExText(int32_t mask);

protected:
    int32_t modifiers_;
};

}  // namespace kq::event
