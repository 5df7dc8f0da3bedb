/*
 * Runs a collector who walks the floor and books tips one at a time. Targets wait in a queue; one
 * added while he is not collecting starts a walk, whose arrival event comes back through process
 * to onReached. That books the tip, then takes the next target or sends him home. movingToTarget
 * stays true until he turns for home, so later targets only queue up.
 */
#include "game/vo/Tipsboy.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Killer.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/Grid.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Hud.h"

namespace game::vn::vo {

using kq::core::Log;

Tipsboy::Tipsboy() {
    // Not a client of the club: he never counts for the end of the level.
    Client::Unlist(this);
}

bool Tipsboy::insideFloor(Scene& scene, const grid::Cell& cell) {
    const auto grid = scene.getGrid();
    return grid && grid->contains(kq::util::Numbers::toInt(cell.x), kq::util::Numbers::toInt(cell.y));
}

std::shared_ptr<Tipsboy> Tipsboy::spawn(const std::shared_ptr<Scene>& scene) {
    if (!scene) return nullptr;
    const auto& res = scene->getRes();
    const auto def = res ? res->getRefData("tipsboy") : nullptr;
    if (!def) {
        Log::error(scene.get(), "there is no tips boy (definition \"tipsboy\")");
        return nullptr;
    }
    const grid::Cell home(HOME_X, HOME_Y);
    if (!insideFloor(*scene, home)) {
        Log::error(scene.get(), "the tips boy's home cell (16, 5) lies outside the floor; the level has no tips boy");
        return nullptr;
    }
    auto boy = std::make_shared<Tipsboy>();
    boy->setCell(home);
    // Joins the scene before init, so a throwing init must take him out again or a half-built boy
    // would stay there.
    scene->add(boy);
    try {
        boy->init(*def, res);
    } catch (const std::exception& e) {
        Log::error(e);
        scene->remove(boy);
        return nullptr;
    }
    boy->setID("tipsboy");
    boy->setPlace(home);
    return boy;
}

std::shared_ptr<Scene> Tipsboy::ownScene() const { return std::dynamic_pointer_cast<Scene>(getParent()); }

// A target that comes while he is walking home starts a new walk at once, from the cell he is on.
void Tipsboy::addTarget(const grid::Cell& cell, const std::shared_ptr<Scene::BillPair>& obj) {
    targets.push_back(Target{cell, obj});
    if (!movingToTarget) launchCollecting();
}

void Tipsboy::moveToTarget(const Target& target) {
    movingToTarget = true;
    current = target;
    const auto sc = ownScene();
    auto path = sc ? sc->getPath(cell(), target.cell) : nullptr;
    // The event holds only a weak reference to him, so he must be owned by a shared_ptr, as spawn
    // arranges.
    auto arrival = std::make_shared<game::ClientEvent>(weak_from_this(), EVENT_REACHED_TIPS);
    move(path, arrival);
}

void Tipsboy::launchCollecting() {
    if (targets.empty()) return;
    // Copied, because pop_front destroys the queued element.
    const Target next = targets.front();
    targets.pop_front();
    moveToTarget(next);
}

void Tipsboy::moveToPlace() {
    movingToTarget = false;
    const auto sc = ownScene();
    move(sc ? sc->getPath(cell(), place) : nullptr);
}

// A refused cell leaves both the home and his position unchanged. Without a parent scene there is
// no floor to check against, and the cell is accepted.
bool Tipsboy::setPlace(const grid::Cell& c) {
    if (const auto sc = ownScene(); sc && !insideFloor(*sc, c)) {
        Log::error(this, "the tips boy's home cell lies outside the floor");
        return false;
    }
    place = c;
    setCell(c);
    return true;
}

bool Tipsboy::process(const std::shared_ptr<game::ClientEvent>& e) {
    if (!e) return false;
    if (e->getID() == EVENT_REACHED_TIPS) {
        onReached();
        return true;
    }
    // Of the ordinary client events only this one reaches the base class; the others are answered
    // with false.
    if (e->getID() == game::ClientEvent::JOY_TICK) return Client::process(e);
    return false;
}

void Tipsboy::onReached() {
    // Taken and cleared first, so a second arrival event without a new walk finds no target and
    // books nothing.
    const std::optional<Target> reached = current;
    current.reset();
    const auto sc = ownScene();
    // A pair already booked is skipped, but the queue below still moves on.
    if (reached && reached->obj && !reached->obj->booked && sc) {
        const auto& pair = reached->obj;
        // Booked once: into the score and the received tips, never as lost.
        pair->booked = true;
        const int32_t n = pair->value;
        if (const auto hud = std::dynamic_pointer_cast<Hud>(sc->getByName("hud"))) hud->incScore(n);
        sc->statsTipsReceived = kq::util::Saturating::add(sc->statsTipsReceived, n);
        srv::kit::playSound(*this, "sound.Money");
        if (pair->bill) pair->bill->deleteVO();
        if (const auto& sign = pair->sign) {
            sign->show();
            const kq::vo::ZPoint from(sign->x, sign->y, sign->z);
            // The sign ends 90 lower in y than it started: from y 300 it flies to 210 while fading
            // from 1.0 to 0.1.
            const kq::vo::ZPoint to(sign->x, sign->y - 90, sign->z);
            sc->animate(1000, {std::make_shared<kq::vo::effect::Fly>(sign, from, to),
                               std::make_shared<kq::vo::effect::Fade>(sign, 1.0f, 0.1f),
                               std::make_shared<kq::vo::effect::Killer>(sign)});
        }
    }
    if (!targets.empty()) {
        launchCollecting();
    } else {
        moveToPlace();
    }
}

}  // namespace game::vn::vo
