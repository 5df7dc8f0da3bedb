#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/event/InputEvent.h"
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"

namespace kq::event {

// A mouse event at a point in logical screen pixels. Lists translate the point into their
// children's coordinates as the event travels down. Modifiers are taken as given.
class MouseEvent : public InputEvent {
public:
    static constexpr int32_t MOUSE_FIRST = 500;
    static constexpr int32_t MOUSE_LAST = 507;
    static constexpr int32_t MOUSE_CLICKED = 500;
    static constexpr int32_t MOUSE_PRESSED = 501;
    static constexpr int32_t MOUSE_RELEASED = 502;
    static constexpr int32_t MOUSE_MOVED = 503;
    static constexpr int32_t MOUSE_ENTERED = 504;
    static constexpr int32_t MOUSE_EXITED = 505;
    static constexpr int32_t MOUSE_DRAGGED = 506;
    static constexpr int32_t MOUSE_WHEEL = 507;

    static constexpr int32_t NOBUTTON = 0;
    static constexpr int32_t BUTTON1 = 1;
    static constexpr int32_t BUTTON2 = 2;
    static constexpr int32_t BUTTON3 = 3;

    MouseEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers, int32_t x,
               int32_t y, int32_t clickCount, int32_t button);
    // button NOBUTTON.
    MouseEvent(kq::core::ObjectWeak source, int32_t id, int64_t when, int32_t modifiers, int32_t x,
               int32_t y, int32_t clickCount);
    ~MouseEvent() override = default;

    int32_t getX() const;
    int32_t getY() const;
    // A new point.
    kq::geom::Point getPoint() const;
    void setPoint(int32_t x, int32_t y);
    // Adds (dx, dy) to the point.
    void translatePoint(int32_t dx, int32_t dy);
    int32_t getClickCount() const;
    int32_t getButton() const;
    void setButton(int32_t button);

    // The radius of the hit spot, 1 at construction.
    void setSpot(int32_t radius);
    int32_t getSpotRadius() const;
    // (x - r, y - r, 2r, 2r), recomputed into the event's own rectangle on every call: the
    // same object each time, so callers copy what they keep.
    const kq::geom::Rectangle& getSpot();

    // "+ALT", "+META", "+CTRL", "+SHIFT", "+ALT_GRAPH", "+BUTTON1", "+BUTTON2", "+BUTTON3"
    // for the old-style bits set (the button bits share theirs with ALT and META).
    static std::string getMouseModifiersText(int32_t modifiers);

    std::string paramString() const override;

private:
    // Guards the point: lists translate it while other code may read it.
    mutable std::mutex mutex_;
    int32_t x_;
    int32_t y_;
    int32_t spotR_ = 1;
    kq::geom::Rectangle spot_;
    int32_t clickCount_;
    int32_t button_;
};

}  // namespace kq::event
