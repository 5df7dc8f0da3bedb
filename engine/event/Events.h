#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/util/Vector.h"

namespace kq::core {
class EventProxy;
}

namespace kq::event {

class Event;

// The process-wide event queue, first in, first out. The window thread appends input while
// the main thread drains, so the list is synchronised. An item holds its event and its
// handler until the drain has delivered it.
class Events {
public:
    // One queued delivery.
    class Item : public kq::core::Object {
    public:
        Item(std::shared_ptr<Event> event, kq::core::ObjectPtr handler)
            : event(std::move(event)), handler(std::move(handler)) {}

        std::shared_ptr<Event> event;
        // Who gets it: an interactive object gets it itself, anything else (null included)
        // goes to the drain's fallback, the screen manager.
        kq::core::ObjectPtr handler;
    };
    using ItemPtr = std::shared_ptr<Item>;
    using List = kq::util::Vector<Item>;

    Events() = delete;

    // Appends (event, handler); never delivers at once, never fails, never drops.
    static bool post(const kq::core::ObjectPtr& handler, const std::shared_ptr<Event>& event);

    // Drains the queue in arrival order, items posted meanwhile included: an item whose
    // handler is interactive (kq::ivo::Interactive) and an event proxy goes to the handler's
    // dispatch, any other item to fallback's dispatch (nowhere when fallback is null). A
    // handler that throws is logged; the drain goes on. Answers whether at least one item
    // went to an interactive handler.
    static bool dispatch(const std::shared_ptr<kq::core::EventProxy>& fallback);

    // Removes and answers the first item; fails with kq::core::IndexOutOfBoundsException
    // when the queue is empty.
    static ItemPtr pop();
    // Removes the first item and answers its event; fails as pop() does.
    static std::shared_ptr<Event> next();
    static bool hasItems();
    static List& getList();

private:
    // Removes the first item under the list's lock, or answers null when there is none.
    static ItemPtr tryPop();
};

}  // namespace kq::event
