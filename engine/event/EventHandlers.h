#pragma once

#include <optional>
#include <typeindex>

namespace kq::event {

// A table from an event type to a handler type. Lookups are exact: base types of the event
// type are not searched.
class EventHandlers {
public:
    EventHandlers() = delete;

    // Stores, replacing an earlier entry for the same event type.
    static void add(std::type_index eventType, std::type_index handlerType);
    // The handler type stored for exactly this event type, or nothing.
    static std::optional<std::type_index> get(std::type_index eventType);
};

}  // namespace kq::event
