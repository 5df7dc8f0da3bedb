/*
 * Shows and hides the plates of café tables as guests come and go. Two points half the list apart
 * form a table, and _update_food works out the plates again after each serving start and each
 * client's release event, so no plate state is kept here.
 */
#include "game/srv/Cafe.h"

#include <string>

#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/SubGrid.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

std::string Cafe::plateId(int32_t plate) { return "food" + std::to_string(plate); }

DataNeeds Cafe::dataNeeds(int32_t, const kq::xml::Attributes& definition) const {
    DataNeeds needs;
    grid::SubGrid footprint(0, 0, definition);
    // The halving drops an odd point: five points give food1 and food2.
    for (int32_t i = 1; i <= footprint.getPoints().size() / 2; ++i) needs.parts.emplace_back(plateId(i), "a café table's plate");
    return needs;
}

void Cafe::_update_food() {
    auto& points = getPoints();
    const int32_t h = points.size() / 2;
    // With six points h is 3, so food1 belongs to the points 0 and 3 and food3 to 2 and 5.
    for (int32_t i = 0; i < h; ++i) {
        const auto plate = kit::child(*this, plateId(i + 1));
        if (!plate) continue;
        const auto a = points.get(i);
        const auto b = points.get(i + h);
        if (!a || !b) continue;
        if (a->isFree() && b->isFree()) {
            plate->hide();
            continue;
        }
        // A guest still on the way leaves the plate as it is.
        const auto eatsHere = [this](const vo::ServicePointPtr& p) {
            // A free seat passes too: both seats being free was handled above, so at least one
            // guest is eating when the plate shows.
            return p->isFree() || p->getClient()->getService().get() == this;
        };
        if (eatsHere(a) && eatsHere(b)) plate->show();
    }
}

bool Cafe::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    if (e->getID() == game::ClientEvent::RELEASE_SRV && std::dynamic_pointer_cast<vo::Client>(e->getSource())) {
        _update_food();
        return true;
    }
    if (const auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) return vo::Service::process(ce);
    return kq::ivo::VListButton::process(e);
}

void Cafe::startServing(const std::shared_ptr<vo::Client>& client) {
    vo::Service::startServing(client);
    _update_food();
}

}  // namespace game::vn::srv
