// Pairs of clients that would gain by trading places, and their trade.

#include "game/vo/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/event/KQEvent.h"
#include "engine/util/Ascii.h"
#include "engine/vo/effect/Killer.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/Line.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::vo {

using kq::core::Log;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

// ---- swaps ----

Scene::ServicePtr Scene::checkClientEligible(const ClientPtr& client) {
    // The service returned is the one the client holds now, so a caller needs no second lookup.
    // Null means the client cannot trade: no service, already in a pair, no wish or a wish to pay,
    // or standing in the queue or at a rental's exit or machine.
    if (!client) {
        return nullptr;
    }
    auto s = client->getService();
    if (!s || checkClientInSwaps(client)) {
        return nullptr;
    }
    const std::string& will = client->getWill();
    if (will.empty() || kq::util::Ascii::equalsIgnoreCase(will, "pay")) {
        return nullptr;
    }
    if (s->getName() == "line" || std::dynamic_pointer_cast<srv::Line>(s) || isRentalExit(*s) || isRentalMachine(*s)) {
        return nullptr;
    }
    return s;
}

bool Scene::checkClientInSwaps(const ClientPtr& client) {
    return std::any_of(swaps.begin(), swaps.end(),
                       [&](const SwapPtr& s) { return s->client1 == client || s->client2 == client; });
}

void Scene::scheduleSwapsChanged() {
    // The news goes out as a scheduled event, so the caller finishes its own work on the list
    // before anyone reacts.
    schedule(1, std::make_shared<kq::event::KQEvent>(shared_from_this(), EVENT_SWAPS_CHANGED));
}

void Scene::checkClientForSwaps(const ClientPtr& a) {
    auto h = hud();
    if (h && h->isSwapHidden()) {
        return;
    }
    auto s1 = checkClientEligible(a);
    if (!s1) {
        return;
    }
    for (const auto& b : Client::GetClients()) {
        if (b == a) {
            continue;
        }
        auto s2 = checkClientEligible(b);
        if (!s2) {
            continue;
        }
        // Each must want exactly what the other has: one at "bar" wanting "dance" fits one at
        // "dance" wanting "bar". The search stops at the first match, which together with
        // checkClientInSwaps keeps a client in one pair at most.
        if (a->getWill() == s2->getName() && b->getWill() == s1->getName()) {
            swaps.push_back(std::make_shared<Swap>(a, b, s1, s2));
            scheduleSwapsChanged();
            return;
        }
    }
}

Scene::ClientPtr Scene::removeClientFromSwaps(const ClientPtr& client) {
    for (auto it = swaps.begin(); it != swaps.end(); ++it) {
        // A copy of the shared pointer, because erase drops the list's own and the pair is still
        // read afterwards to return the partner.
        const auto s = *it;
        if (s->client1 == client || s->client2 == client) {
            swaps.erase(it);
            scheduleSwapsChanged();
            return s->client1 == client ? s->client2 : s->client1;
        }
    }
    return nullptr;
}

void Scene::launchSwaps() {
    playSound("sound.SwapSound2");
    // The trades run over a copy with the list already empty, so a change made to the list during
    // a trade cannot upset this loop.
    const auto pending = swaps;
    swaps.clear();
    for (const auto& s : pending) {
        s->swap(*this);
    }
    scheduleSwapsChanged();
}

Scene::Swap::Swap(ClientPtr c1, ClientPtr c2, ServicePtr s1, ServicePtr s2)
    : client1(std::move(c1)), client2(std::move(c2)), srv1(std::move(s1)), srv2(std::move(s2)) {}

void Scene::Swap::swap(Scene& scene) {
    // Both points are emptied before either client is assigned. With two full services of one
    // place each, assign would otherwise find no free point and refuse.
    if (auto p = srv1->getPoint(client1.get())) {
        p->popClient();
    }
    if (auto p = srv2->getPoint(client2.get())) {
        p->popClient();
    }
    srv2->assign(client1);
    srv1->assign(client2);
    scene.focusClient.reset();
    for (const auto& s : {srv1, srv2}) {
        if (!s->getFreePoint()) {
            s->setAnimation("C");
        }
    }
    // The two markers cross: blue flies from the first client's place to the second's, green the
    // other way.
    const ZPoint a = client1->getAbsPos(&scene);
    const ZPoint b = client2->getAbsPos(&scene);
    scene.flyMarker("sfx_blue", "prt_blue", a, b);
    scene.flyMarker("sfx_green", "prt_green", b, a);
}

void Scene::flyMarker(const std::string& markerRef, const std::string& particlesRef, const ZPoint& from,
                      const ZPoint& to) {
    // Both objects are made before either is added, so a missing definition leaves no lone marker
    // on the floor.
    auto marker = res ? kq::xml::VOFactory::Create(markerRef, res) : nullptr;
    auto particles = res ? kq::xml::VOFactory::Create(particlesRef, res) : nullptr;
    if (!marker || !particles) {
        Log::warning("scene: no swap flight without \"" + markerRef + "\" and \"" + particlesRef + "\"");
        return;
    }
    marker->setSize(5, 5);
    marker->move(from.x, from.y, from.z + 1);
    particles->move(from.x, from.y, from.z + 1);
    VOList::add(marker);
    VOList::add(particles);
    // The second animation waits the 350 ms the first one takes, then brings the marker back in
    // 1900 ms. The killers share that second run, so marker and particles last about 2250 ms in
    // all.
    animate(350, {std::make_shared<Swap::Fly0>(marker, from, to, particles)});
    animate(1900, 350, {std::make_shared<Swap::Fly0>(marker, to, from, particles),
                        std::make_shared<kq::vo::effect::Killer>(marker),
                        std::make_shared<kq::vo::effect::Killer>(particles)});
}

Scene::Swap::Fly0::Fly0(const Target& target, const ZPoint& from, const ZPoint& to, VObjectPtr e)
    : Fly(target, from, to), emitter(std::move(e)) {}

void Scene::Swap::Fly0::animate(float rate) {
    // The marker moves first and the particles then copy its new position; the other way round
    // they would trail one step behind.
    Fly::animate(rate);
    if (src && emitter) {
        emitter->move(src->x, src->y, src->z);
    }
}

}  // namespace game::vn::vo
