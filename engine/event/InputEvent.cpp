/*
 * Stores one modifier mask for an input event and offers two filtered views of it, plus a text
 * form of the extended bits.
 */
#include "engine/event/InputEvent.h"

#include <utility>

namespace kq::event {

InputEvent::InputEvent(kq::core::ObjectWeak source, int32_t id)
    : InputEvent(std::move(source), id, 0, 0) {}

InputEvent::InputEvent(kq::core::ObjectWeak source, int32_t id, int64_t when)
    : InputEvent(std::move(source), id, when, 0) {}

InputEvent::InputEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers)
    : Event(std::move(source), id, when), modifiers_(modifiers) {}

// Bits from 14 up pass both this filter and the next. For 16449 (16384 + 64 + 1) this answers
// 16385 and getModifiersEx() answers 16448.
int32_t InputEvent::getModifiers() const { return modifiers_ & (LEGACY_MODIFIERS | HIGH_MODIFIERS); }

int32_t InputEvent::getModifiersEx() const { return modifiers_ & ~LEGACY_MODIFIERS; }

std::string InputEvent::getModifiersExText(int32_t mask) {
    struct Bit {
        int32_t mask;
        const char* text;
    };
    // The array order fixes the text order: mask 192 gives "+CTRL_DOWN+SHIFT_DOWN", though the
    // shift bit is lower.
    static constexpr Bit bits[] = {
        {META_DOWN_MASK, "+META_DOWN"},       {CTRL_DOWN_MASK, "+CTRL_DOWN"},
        {ALT_DOWN_MASK, "+ALT_DOWN"},         {SHIFT_DOWN_MASK, "+SHIFT_DOWN"},
        {ALT_GRAPH_DOWN_MASK, "+ALT_GRAPH_DOWN"}, {BUTTON1_DOWN_MASK, "+BUTTON1_DOWN"},
        {BUTTON2_DOWN_MASK, "+BUTTON2_DOWN"}, {BUTTON3_DOWN_MASK, "+BUTTON3_DOWN"},
    };
    std::string text;
    for (const auto& bit : bits) {
        if ((mask & bit.mask) != 0) text += bit.text;
    }
    return text;
}

}  // namespace kq::event
