#include "game/game/ClientEvent.h"

#include "engine/core/EventProxy.h"

namespace game::vn::game {

ClientEvent::ClientEvent(kq::core::ObjectWeak source, int32_t id) : GameEvent(source, id), dst_(source) {}

ClientEvent::ClientEvent(kq::core::ObjectWeak source, kq::core::ObjectWeak dst, int32_t id)
    : GameEvent(std::move(source), id), dst_(std::move(dst)) {}

bool ClientEvent::fire() {
    const kq::core::ObjectPtr dst = dst_.lock();
    return fire(dynamic_cast<kq::core::EventProxy*>(dst.get()));
}

bool ClientEvent::fire(kq::core::EventProxy* proxy) {
    if (proxy == nullptr) return false;
    // Held while it is handled: a handler may drop the last other reference to this event.
    // An event that no shared_ptr holds (made on the stack) is passed without ownership.
    std::shared_ptr<ClientEvent> self = std::static_pointer_cast<ClientEvent>(weak_from_this().lock());
    if (!self) self = std::shared_ptr<ClientEvent>(std::shared_ptr<ClientEvent>(), this);
    return proxy->dispatch(self);
}

kq::core::ObjectPtr ClientEvent::getDestination() const { return dst_.lock(); }

std::string ClientEvent::paramString() const { return "CLIENT_EVENT " + std::to_string(id_) + voString(); }

}  // namespace game::vn::game
