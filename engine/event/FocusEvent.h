#pragma once

#include <cstdint>
#include <string>

#include "engine/event/DownEvent.h"
#include "engine/event/Event.h"

namespace kq::event {

// Tells a screen or an object that it gained or lost the focus. The id is the focus type.
class FocusEvent : public Event, public DownEvent {
public:
    struct TYPE {
        static constexpr int32_t LOST = 0;
        static constexpr int32_t GET = 1;
        static constexpr int32_t CHECK = 2;
        static constexpr int32_t CHANGED = 3;
    };

    FocusEvent(kq::core::ObjectWeak source, int32_t type);
    ~FocusEvent() override = default;

    // "LOST", "GET", "CHECK", "CHANGED", or "unknown".
    std::string paramString() const override;
};

}  // namespace kq::event
