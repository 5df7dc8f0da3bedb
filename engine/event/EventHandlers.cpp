/*
 * Maps event types to handler types in one table, with a mutex held around each access.
 */
#include "engine/event/EventHandlers.h"

#include <map>
#include <mutex>

namespace kq::event {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::type_index, std::type_index> map;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

void EventHandlers::add(std::type_index eventType, std::type_index handlerType) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // operator[] would not compile here, because std::type_index has no default constructor.
    t.map.insert_or_assign(eventType, handlerType);
}

std::optional<std::type_index> EventHandlers::get(std::type_index eventType) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.map.find(eventType);
    if (it == t.map.end()) return std::nullopt;
    // Copied out before the lock is released.
    return it->second;
}

}  // namespace kq::event
