/*
 * Keeps a mouse event's point, button, click count and hit spot, and renders the event as text.
 * The point moves while the event travels, so its readers and writers share one mutex. The hit
 * spot is a square derived from the current point each time it is asked for.
 */
#include "engine/event/MouseEvent.h"

#include <utility>

namespace kq::event {

MouseEvent::MouseEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
                       int32_t x, int32_t y, int32_t clickCount, int32_t button)
    : InputEvent(std::move(source), id, when, modifiers),
      x_(x),
      y_(y),
      clickCount_(clickCount),
      button_(button) {}

MouseEvent::MouseEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers,
                       int32_t x, int32_t y, int32_t clickCount)
    : MouseEvent(std::move(source), id, when, modifiers, x, y, clickCount, NOBUTTON) {}

// A getX followed by a getY can straddle another thread's translatePoint and mix two positions;
// use getPoint when both must belong together.
int32_t MouseEvent::getX() const {
    std::lock_guard lock(mutex_);
    return x_;
}

int32_t MouseEvent::getY() const {
    std::lock_guard lock(mutex_);
    return y_;
}

kq::geom::Point MouseEvent::getPoint() const {
    std::lock_guard lock(mutex_);
    return kq::geom::Point(x_, y_);
}

void MouseEvent::setPoint(int32_t x, int32_t y) {
    std::lock_guard lock(mutex_);
    x_ = x;
    y_ = y;
}

void MouseEvent::translatePoint(int32_t dx, int32_t dy) {
    std::lock_guard lock(mutex_);
    // Wrapping, never undefined.
    x_ = static_cast<int32_t>(static_cast<uint32_t>(x_) + static_cast<uint32_t>(dx));
    y_ = static_cast<int32_t>(static_cast<uint32_t>(y_) + static_cast<uint32_t>(dy));
}

int32_t MouseEvent::getClickCount() const { return clickCount_; }

int32_t MouseEvent::getButton() const { return button_; }

void MouseEvent::setButton(int32_t button) { button_ = button; }

void MouseEvent::setSpot(int32_t radius) { spotR_ = radius; }

int32_t MouseEvent::getSpotRadius() const { return spotR_; }

const kq::geom::Rectangle& MouseEvent::getSpot() {
    std::lock_guard lock(mutex_);
    // The 64-bit arithmetic cannot overflow, and the casts keep the low 32 bits, so extreme points
    // wrap as in translatePoint. Point (10, 20) with radius 1 gives (9, 19, 2, 2).
    const auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    spot_.setBounds(wrap(int64_t{x_} - spotR_), wrap(int64_t{y_} - spotR_), wrap(2 * int64_t{spotR_}),
                    wrap(2 * int64_t{spotR_}));
    return spot_;
}

std::string MouseEvent::getMouseModifiersText(int32_t modifiers) {
    struct Bit {
        int32_t mask;
        const char* text;
    };
    static constexpr Bit bits[] = {
        {ALT_MASK, "+ALT"},         {META_MASK, "+META"},       {CTRL_MASK, "+CTRL"},
        {SHIFT_MASK, "+SHIFT"},     {ALT_GRAPH_MASK, "+ALT_GRAPH"}, {BUTTON1_MASK, "+BUTTON1"},
        {BUTTON2_MASK, "+BUTTON2"}, {BUTTON3_MASK, "+BUTTON3"},
    };
    std::string text;
    for (const auto& bit : bits) {
        // A bit shared by two masks adds both names.
        if ((modifiers & bit.mask) != 0) text += bit.text;
    }
    return text;
}

std::string MouseEvent::paramString() const {
    static constexpr const char* names[] = {
        "MOUSE_CLICKED", "MOUSE_PRESSED", "MOUSE_RELEASED", "MOUSE_MOVED",
        "MOUSE_ENTERED", "MOUSE_EXITED",  "MOUSE_DRAGGED",  "MOUSE_WHEEL",
    };
    // Names stand in id order: 506 - 500 = 6 picks MOUSE_DRAGGED. Extending the id range needs a
    // name at the matching place, or the index runs past the table.
    std::string text = id_ >= MOUSE_FIRST && id_ <= MOUSE_LAST ? names[id_ - MOUSE_FIRST] : "unknown type";
    // getPoint takes the mutex, which is not recursive, so this method must not hold it here.
    const auto point = getPoint();
    text += ",(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    text += ",button=" + std::to_string(button_);
    text += ",modifiers=" + getMouseModifiersText(modifiers_);
    text += ",extModifiers=" + getModifiersExText(modifiers_);
    text += ",clickCount=" + std::to_string(clickCount_);
    return text;
}

}  // namespace kq::event
