/*
 * Runs the pucks of an air hockey table as looping path animations tied to who is playing.
 * addServiceToSceneCallback picks up the service points and has makePuck build each puck at rest;
 * startServing then sets a pair's puck sliding through startFor, and releaseServiceCallback stops
 * it once the pair's last player leaves. Without a built puck the table still serves its clients,
 * since starting and stopping both test the animation for null.
 */
#include "game/srv/AHockey.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/MovePath.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/DataNeeds.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

using kq::vo::ZPoint;

// Both paths start and end at (0, 0, 0), so a repeated slide has no jump. The offsets are relative
// until makePuck shifts them by the anchor.
AHockey::AHockey()
    : points1{ZPoint(0, 0, 0), ZPoint(-10, -40, 0), ZPoint(70, -30, 0), ZPoint(70, -50, 0), ZPoint(10, 0, 0),
              ZPoint(0, 0, 0)},
      points2{ZPoint(0, 0, 0), ZPoint(15, -50, 0), ZPoint(-65, -60, 0), ZPoint(-75, -30, 0), ZPoint(25, -40, 0),
              ZPoint(0, 0, 0)} {}

void AHockey::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    vo::Service::init(a, scope);
}

bool AHockey::running(const std::shared_ptr<kq::core::TimerAnimator>& a) {
    return a && a->started() && !a->finished();
}

bool AHockey::isSliding(int32_t k) const { return running(getPuck(k)); }

std::shared_ptr<kq::core::TimerAnimator> AHockey::makePuck(std::vector<ZPoint>& path, const std::string& anchorRef) {
    if (const auto anchor = res ? res->getRefData(anchorRef) : nullptr) {
        const int32_t dx = anchor->get("x", 0);
        const int32_t dy = anchor->get("y", 0);
        const int32_t z = anchor->get("z", 0);
        // The path is changed in place, so getPath gives the shifted points afterwards. x and y
        // are added while z is replaced: an anchor with x 100 and y 50 turns (-10, -40) into (90,
        // 10).
        for (auto& p : path) p.move(p.x + dx, p.y + dy, z);
    }
    const auto puck = res ? kq::xml::VOFactory::Create("washer", res) : nullptr;
    if (!puck) {
        kq::core::Log::warning(this, "air hockey without a \"washer\" definition");
        return nullptr;
    }
    add(puck);
    auto anim = std::make_shared<kq::core::TimerAnimator>(1000.0f);
    anim->addTask(std::make_shared<kq::vo::effect::MovePath>(puck, path));
    anim->addTask(std::make_shared<kq::vo::effect::Hider>(puck, true, false));
    anim->loop(-1);
    anim->setAutokill(false);
    addTask(anim);
    // Starting and finishing at once leaves the puck at rest, so running() is false until startFor
    // restarts it.
    anim->start();
    anim->finish();
    return anim;
}

int32_t AHockey::pucksOf(int32_t level) { return level > 2 ? 2 : 1; }

std::string AHockey::anchorRef(int32_t puck, int32_t level) {
    return std::string(puck == 1 ? "washer-anchor-r" : "washer-anchor-u") + std::to_string(level);
}

DataNeeds AHockey::dataNeeds(int32_t level, const kq::xml::Attributes&) const {
    DataNeeds needs;
    needs.definitions.push_back(DataNeeds::Need("washer", "the air hockey's puck").makesObject());
    needs.definitions.emplace_back(anchorRef(1, level), "where the first puck slides");
    if (pucksOf(level) > 1) needs.definitions.emplace_back(anchorRef(2, level), "where the second puck slides");
    return needs;
}

void AHockey::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>&) {
    // A table that already has its first puck is left alone; building again would shift the paths
    // a second time.
    if (anim1) return;
    auto& points = getPoints();
    if (points.size() < 2) {
        kq::core::Log::error(this, "air hockey needs two points, has " + std::to_string(points.size()));
        return;
    }
    sp1 = points.get(0);
    sp2 = points.get(1);
    anim1 = makePuck(points1, anchorRef(1, level));
    if (pucksOf(level) > 1) {
        if (points.size() < 4) {
            kq::core::Log::error(this, "air hockey of level " + std::to_string(level) + " needs four points, has " +
                                           std::to_string(points.size()));
            return;
        }
        sp3 = points.get(2);
        sp4 = points.get(3);
        anim2 = makePuck(points2, anchorRef(2, level));
    }
}

// False when the puck or a point is missing, when both points are free, or when the puck already
// slides, so a second player does not throw it back to the start of its path.
bool AHockey::startFor(const std::shared_ptr<kq::core::TimerAnimator>& anim, const vo::ServicePointPtr& a,
                       const vo::ServicePointPtr& b) {
    if (!anim || !a || !b) return false;
    if ((a->isFree() && b->isFree()) || running(anim)) return false;
    const auto servedHere = [this](const vo::ServicePointPtr& p) {
        return p->getClient() && p->getClient()->getService().get() == this;
    };
    if (servedHere(a) || servedHere(b)) anim->restart();
    return true;
}

void AHockey::startServing(const std::shared_ptr<vo::Client>& client) {
    vo::Service::startServing(client);
    if (!startFor(anim1, sp1, sp2) && level > 2) startFor(anim2, sp3, sp4);
}

void AHockey::releaseServiceCallback(const std::shared_ptr<vo::Client>& client) {
    if (!client) return;
    const auto p = getPoint(client.get());
    if (!p) return;
    // The leaving client's own point is not asked whether it is free; what counts is the other
    // one. If sp1's player leaves while sp2 is taken, the puck slides on.
    const auto lastOf = [&p](const vo::ServicePointPtr& a, const vo::ServicePointPtr& b) {
        return a && b && ((p == a && b->isFree()) || (p == b && a->isFree()));
    };
    if (lastOf(sp1, sp2)) {
        if (anim1) anim1->finish();
    } else if (level > 2 && lastOf(sp3, sp4)) {
        if (anim2) anim2->finish();
    }
}

}  // namespace game::vn::srv
