/*
 * Serves bar clients, some of whom wish a cocktail by chance when the bar has a drink machine, and
 * keeps the glasses in step with the service points. startServing decides on the wish, the click
 * on a balloon reaches the machine through process, and a release event or a serving without a
 * cocktail refreshes the glasses through _update_glasses. The machine's waiting time becomes the
 * bar's service time before the base class starts the service.
 */
#include "game/srv/Bar.h"

#include <set>
#include <string>

#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "engine/vo/VOAnimation.h"
#include "game/ClubSounds.h"
#include "game/game/ClientEvent.h"
#include "game/grid/SubGrid.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

namespace {

// Whether a record below `record` (depth first) has the id `id`.
bool barHoldsRecord(const kq::xml::Attributes& record, const std::string& id) {
    for (const auto& c : record.getChilds()) {
        if (c && (c->get("id", "") == id || barHoldsRecord(*c, id))) return true;
    }
    return false;
}

}  // namespace

std::string Bar::glassId(int32_t row) { return "glass" + std::to_string(row); }

DataNeeds Bar::dataNeeds(int32_t, const kq::xml::Attributes& definition) const {
    DataNeeds needs;
    grid::SubGrid footprint(0, 0, definition);
    // A set, since places in the same row share a glass id: points with y 0, 0 and 1 give the rows
    // 1 and 2, so glass1 and glass2 are asked for once each.
    std::set<int32_t> rows;
    for (int32_t i = 0; i < footprint.getPoints().size(); ++i) rows.insert(static_cast<int32_t>(footprint.getPoints().get(i)->y) + 1);
    for (const int32_t r : rows) needs.parts.emplace_back(glassId(r), "the glass of a bar place");
    if (barHoldsRecord(definition, "drinks")) needs.add(DrinkMachine::dataNeeds(name()));
    for (const auto sound : ClubSounds::BAR) needs.sounds.emplace_back(sound);
    return needs;
}

std::shared_ptr<DrinkMachine> Bar::drinks() {
    // A found machine is kept; while there is none, each call looks for the child again.
    if (!drinks_) drinks_ = std::dynamic_pointer_cast<DrinkMachine>(kit::child(*this, "drinks"));
    return drinks_;
}

void Bar::_update_glasses(const std::shared_ptr<vo::Client>& client) {
    // With a drink machine this method hides glasses but never shows one.
    const bool plain = drinks() == nullptr;
    auto& points = getPoints();
    for (int32_t i = 0; i < points.size(); ++i) {
        const auto p = points.get(i);
        if (!p) continue;
        const auto glass = std::dynamic_pointer_cast<kq::vo::VOAnimation>(
            kit::child(*this, glassId(static_cast<int32_t>(p->y) + 1)));
        if (!glass) continue;
        if (p->isFree()) {
            glass->hide();
        } else if (plain && client && p->getClient() == client && !glass->visible()) {
            glass->setFrame(0);
            glass->show();
        }
    }
}

bool Bar::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    const auto client = std::dynamic_pointer_cast<vo::Client>(e->getSource());
    // Handled before the client event branch, so a release ends here and is not passed to
    // Service::process.
    if (client && e->getID() == game::ClientEvent::RELEASE_SRV) {
        _update_glasses(client);
        return true;
    }
    if (const auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        return vo::Service::process(ce);
    }
    // The click on a client's cocktail balloon: an engine event, told from the client event
    // of the same id by its type.
    if (e->getID() == 2 && client) {
        if (const auto dm = drinks()) dm->assign(client);
        return true;
    }
    return kq::ivo::VListButton::process(e);
}

void Bar::startServing(const std::shared_ptr<vo::Client>& client) {
    if (!client) return;
    const auto dm = drinks();
    bool cocktail = false;
    // With a wish percent of 30, draws from 0 to 29 out of 0 to 99 make a cocktail, and draws of
    // 30 and up do not.
    if (dm && client->getPrevWill() == "bar") cocktail = dm->getWishPercent() > rnd.nextInt(100);
    if (cocktail) {
        // Kept for the bar's later clients too.
        srvTime = static_cast<float>(dm->getWaitingTime() / 1000);
    } else {
        _update_glasses(client);
    }
    vo::Service::startServing(client);
    if (cocktail) dm->startServing(std::static_pointer_cast<vo::Service>(shared_from_this()), client);
}

void Bar::stopServing(const std::shared_ptr<vo::Client>& client, bool served) {
    vo::Service::stopServing(client, served);
    if (const auto dm = drinks()) dm->release(client);
}

}  // namespace game::vn::srv
