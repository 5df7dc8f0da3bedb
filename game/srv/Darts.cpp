#include "game/srv/Darts.h"

#include <string>

#include "engine/event/KQEvent.h"
#include "game/game/ClientEvent.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

void Darts::_update_dart() {
    auto& points = getPoints();
    const int32_t n = points.size();
    int32_t k = 1;
    for (int32_t i = 0; i < n; ++k) {
        const auto p = points.get(i);
        const auto q = i + 1 < n ? points.get(i + 1) : nullptr;
        // Two places with one letter stand at one board.
        const bool pair = p && q && p->getState() == q->getState();
        const bool free = (!p || p->isFree()) && (!pair || q->isFree());
        if (const auto board = kit::child(*this, "dart" + std::to_string(k))) board->setVisible(!free);
        i += pair ? 2 : 1;
    }
}

bool Darts::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    if (e->getID() == game::ClientEvent::RELEASE_SRV && std::dynamic_pointer_cast<vo::Client>(e->getSource())) {
        _update_dart();
        return true;
    }
    if (const auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) return vo::Service::process(ce);
    return kq::ivo::VListButton::process(e);
}

void Darts::startServing(const std::shared_ptr<vo::Client>& client) {
    vo::Service::startServing(client);
    _update_dart();
}

}  // namespace game::vn::srv
