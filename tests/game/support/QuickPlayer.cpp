/*
 * Plays a level by sending the scene the events of clicks. One look() goes over the floor once:
 * the swap, then the clients with a visible balloon, then the bills. The counters tell what was
 * sent, not what the scene made of it.
 */
#include "tests/game/support/QuickPlayer.h"

#include "engine/event/KQEvent.h"
#include "engine/ivo/VListButton.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn::test {

using kq::event::KQEvent;

void QuickPlayer::look(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud) {
    if (!scene) {
        return;
    }
    // Clients stuck at each other's services change places.
    if (hud && hud->getSwapLevel() > 0) {
        hud->dispatch(std::make_shared<KQEvent>(hud, vo::Hud::EVENT_SWAP_CLICKED));
        ++clicks["swap"];
    }
    for (const auto& c : vo::Client::GetClients()) {
        const auto& baloon = c->getBaloon();
        if (!baloon || !baloon->visible() || c->isMoving() || c->deleted()) {
            continue;
        }
        const std::string will = c->getWill();
        if (will == "pay") {
            scene->dispatch(std::make_shared<KQEvent>(c, 1));
            ++clicks["pay"];
            continue;
        }
        const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(will));
        // A client whose service is full, or who is already there, is left alone and looked at
        // again next time.
        if (!target || !target->getFreePoint() || c->getService() == target) {
            continue;
        }
        // The client's event goes first and the service's second, so the scene learns who is meant
        // before it learns where to.
        scene->dispatch(std::make_shared<KQEvent>(c, 1));
        scene->dispatch(std::make_shared<KQEvent>(target, 77));
        ++clicks[will];
        ++services;
    }
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
        // Services are passed over here even where they are buttons; of the rest, the event a
        // button carries tells whether it is a bill.
        if (!bill || std::dynamic_pointer_cast<vo::Service>(bill) || bill->deleted() || !bill->enabled() ||
            !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id == vo::Scene::EVENT_CASH_CHARGED || id == vo::Scene::EVENT_TIPS_CHARGED) {
            bill->activate();
            ++clicks[id == vo::Scene::EVENT_CASH_CHARGED ? "cash bill" : "tips bill"];
        }
    }
}

}  // namespace game::vn::test
