/*
 * Runs the shared event queue: post() wraps event and handler into an item, and dispatch() takes
 * items off one by one and routes each to its handler or the fallback.
 */
#include "engine/event/Events.h"

#include <exception>

#include "engine/core/EventProxy.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/ivo/Interactive.h"

namespace kq::event {

Events::List& Events::getList() {
    // Made on first use, so posting from a static initialiser is safe.
    static List list;
    return list;
}

bool Events::post(const kq::core::ObjectPtr& handler, const std::shared_ptr<Event>& event) {
    return getList().add(std::make_shared<Item>(event, handler));
}

Events::ItemPtr Events::tryPop() {
    auto& list = getList();
    // One guard spans the empty test and the removal, so no other thread can take the last item in
    // between. It ends on return, before delivery starts.
    const auto guard = list.lock();
    return list.isEmpty() ? nullptr : list.remove(0);
}

bool Events::dispatch(const std::shared_ptr<kq::core::EventProxy>& fallback) {
    bool interactive = false;
    while (const ItemPtr item = tryPop()) {
        try {
            auto* proxy = dynamic_cast<kq::core::EventProxy*>(item->handler.get());
            if (proxy != nullptr && dynamic_cast<kq::ivo::Interactive*>(item->handler.get()) != nullptr) {
                // Set before the call, so a handler that throws still counts.
                interactive = true;
                proxy->dispatch(item->event);
            } else if (fallback) {
                fallback->dispatch(item->event);
            }
        } catch (const std::exception& e) {
            // Only std::exception is caught; anything else leaves the drain.
            kq::core::Log::error(item->handler, e);
        }
    }
    return interactive;
}

Events::ItemPtr Events::pop() { return getList().remove(0); }

std::shared_ptr<Event> Events::next() { return pop()->event; }

bool Events::hasItems() { return !getList().isEmpty(); }

}  // namespace kq::event
