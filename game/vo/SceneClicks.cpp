// The player's clicks on clients, services and presents, and a selected client sent to a service.

#include "game/vo/Scene.h"

#include "engine/util/Saturating.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/util/Ascii.h"
#include "engine/util/Utf16.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/SceneEvents.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

// ---- clicks ----

bool Scene::isServiceClick(const Service& s) {
    // Excluded objects don't take a selected client: a click on one keeps the selection and goes
    // on through the rest of onClick.
    return !dynamic_cast<const srv::Guard*>(&s) && !dynamic_cast<const srv::Cashdesk*>(&s) && !isRentalExit(s) &&
           !isRentalMachine(s);
}

// Tries a service click with a selected client first, then the desk, then clients and presents (id
// 1). False lets the event travel on, even after a client was sent to a service.
bool Scene::onClick(const std::shared_ptr<kq::event::KQEvent>& e) {
    const auto source = e->getSource();
    auto service = std::dynamic_pointer_cast<Service>(source);
    // Only a service's click event is a click on it: its state event (the pointer over it)
    // climbs the same way and must not send the selected client there.
    if (service && e == service->getStateEvent()) {
        service = nullptr;
    }
    auto focused = focusClient.lock();
    auto d = desk();
    if (service && focused && isServiceClick(*service)) {
        incStat("mouse_clicks");
        // The selection is dropped even if the service refuses, so the player has to pick the
        // client again.
        navigateClient(service, focused);
        focusClient.reset();
        return false;
    }
    if (service && d && d->isAvailable()) {
        // Fewer free points than total means at least one is taken: 2 free of 3 sends the cashier,
        // 3 of 3 clears the current present instead.
        if (service->getNumOfFreePoints() < service->getNumOfSrvPoints()) {
            d->sendCashierToService(service);
        } else {
            d->setCurPresent(nullptr);
        }
    } else if (service && !focused) {
        const std::string name = "sound." + service->getName() + ".click";
        // Keyed by the service's name, so services sharing a name share one sound interval.
        const int32_t key = kq::util::Utf16::hash(name);
        const int64_t now = clock();
        auto it = PlayingSound.find(key);
        // The time is stored only when the sound plays, so rapid clicks in between don't prolong
        // the silence.
        if (it == PlayingSound.end() || now - it->second > CLICK_SOUND_INTERVAL) {
            playSound(name);
            PlayingSound[key] = now;
        }
    }
    const int32_t id = e->getID();
    if (id == 1) {
        if (auto client = std::dynamic_pointer_cast<Client>(source)) {
            incStat("mouse_clicks");
            // A paying client leaves at once and never becomes the selection; an earlier selection
            // survives and gets its focus back below.
            if (kq::util::Ascii::equalsIgnoreCase(client->getWill(), "pay")) {
                if (auto h = hud()) {
                    advanceChain(*h);
                }
                client->hideBaloon();
                out(client);
                if (auto still = focusClient.lock()) {
                    still->setFocus();
                }
            } else {
                client->animateBalloon();
                focusClient = client;
            }
            playSound("sound.BalloonClick");
            if (d) {
                d->setCurPresent(nullptr);
            }
            return true;
        }
        if (auto present = std::dynamic_pointer_cast<kq::ivo::VListButton>(source);
            present && !service && d && d->isWaiting()) {
            d->setCurPresent(present);
            playSound("sound.ButtonClick");
            // Without this the next service click would send the selected client there.
            focusClient.reset();
            return true;
        }
    }
    if (id == 7001) {
        if (auto rent = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("rent"))) {
            return rent->process(e);
        }
    }
    return false;
}

void Scene::navigateClient(const ServicePtr& service, const ClientPtr& client) {
    // Read before assign, so the guard test below sees where the client came from.
    auto prev = client->getService();
    auto guard = std::dynamic_pointer_cast<srv::Guard>(getByName("guard"));
    auto h = hud();
    const std::string letter = SceneEvents::voice(*client);
    if (service->canAssign(client)) {
        if (service->getName() == client->getWill()) {
            playSound("sound." + letter + ".ok" + std::to_string(SoundI));
            // Cycles 1, 2, 3 and back: 3 % 3 + 1 = 1. The failure counter alternates 1 and 2
            // likewise.
            SoundI = SoundI % 3 + 1;
            if (h) {
                advanceChain(*h);
            }
        } else {
            playSound("sound." + letter + ".Fail" + std::to_string(SoundFailI));
            SoundFailI = SoundFailI % 2 + 1;
            if (h) {
                h->dropProgress();
            }
            // A wrong service still takes the client, at the price of the chain and some joy.
            client->incJoy(-0.2f);
            incStat("service_wrong");
        }
        auto other = removeClientFromSwaps(client);
        service->assign(client);
        // The former swap partner is checked again only once the client has been assigned.
        if (other) {
            checkClientForSwaps(other);
        }
        if (guard && prev && std::dynamic_pointer_cast<srv::Line>(prev)) {
            guard->startCheckAnimation();
        }
    } else {
        // On refusal the client keeps its service, swaps and joy; only the chain is lost.
        playSound("sound." + letter + ".No");
        if (h) {
            h->dropProgress();
        }
        incStat("service_busy");
    }
}

}  // namespace game::vn::vo
