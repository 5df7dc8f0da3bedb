/*
 * Runs the cash desk's cashier, who plays a charging animation at the desk or walks a present to a
 * service and back. A charge sets a flag that a scheduled event clears; an errand replaces the
 * picked present with a target service, whose clients gain joy when the cashier's first arrival
 * event comes in, and the second arrival event clears the target. The present, the target and the
 * flag together form the state that isWaiting and isAvailable read. init or the scene callback
 * makes the cashier, and the scene callback places it.
 */
#include "game/srv/Cashdesk.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataRes.h"
#include "engine/ivo/IVObject.h"
#include "engine/event/KQEvent.h"
#include "engine/screen/Screen.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VOList.h"
#include "engine/vo/effect/Fade.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/SubGrid.h"
#include "game/srv/DataNeeds.h"
#include "game/vo/Scene.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

using kq::core::Log;

// ---- Cashier ----

Cashdesk::Cashier::Cashier(std::weak_ptr<Cashdesk> desk) : cashdesk(std::move(desk)) {
    // Built like a client, but never one of the club's clients.
    vo::Client::Unlist(this);
}

void Cashdesk::Cashier::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& r) {
    try {
        vo::Client::init(a, r);
    } catch (const kq::core::Exception& e) {
        // The wish counts of the level's clients say nothing about the cashier, who never
        // wishes; everything it needs is set up before they are checked.
        Log::debug(std::string("cashier: ") + e.what());
    }
}

void Cashdesk::Cashier::moveToService() {
    // The cashier holds its desk weakly because the desk owns the cashier; two shared pointers
    // would keep each other alive.
    auto desk = cashdesk.lock();
    auto target = desk ? desk->getCurService() : nullptr;
    auto s = desk ? desk->scene() : nullptr;
    if (!target || !s) {
        return;
    }
    auto cell = std::make_shared<grid::Cell>(target->cell());
    auto arrived = std::make_shared<game::ClientEvent>(cell, desk, EVENT_CASHIER_ARRIVED1);
    arrived->setData(cell);
    move(s->getPath(this->cell(), *cell), arrived);
}

void Cashdesk::Cashier::moveToCashdesk() {
    auto desk = cashdesk.lock();
    auto s = desk ? desk->scene() : nullptr;
    if (!s) {
        return;
    }
    auto cell = std::make_shared<grid::Cell>(desk->deskCell());
    auto back = std::make_shared<game::ClientEvent>(cell, desk, EVENT_CASHIER_ARRIVED2);
    back->setData(cell);
    move(s->getPath(this->cell(), *cell), back);
}

// ---- Cashdesk ----

Cashdesk::Cashdesk() : presentPane(std::make_shared<kq::vo::VOList>()) {}

void Cashdesk::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& r) {
    vo::Service::init(a, r);
    res = r;
    // Each desk level has its cashier's pace (the step time of the cashier's walk).
    cashierStep = a.get("cashier.move.t", cashierStep);
    if (!cashier) {
        cashier = std::make_shared<Cashier>(std::static_pointer_cast<Cashdesk>(shared_from_this()));
    }
}

const std::shared_ptr<Cashdesk::Cashier>& Cashdesk::getCashier() { return cashier; }

// Falls back from a free point to point 0 and then to the desk's own cell. A desk at (4, 7) with
// its free point at (1, 0) gives (5, 7).
grid::Cell Cashdesk::deskCell() {
    auto point = getFreePoint();
    if (!point && getPoints().size() > 0) {
        point = getPoints().get(0);
    }
    grid::Cell c(cell());
    if (point) {
        c.translate(point->x, point->y);
    }
    return c;
}

void Cashdesk::playSound(const std::string& name) {
    if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& player = screen->player()) {
            player->play(name);
        }
    }
}

void Cashdesk::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& s) {
    if (!s) {
        return;
    }
    // Paying clients walk to the desk's first point.
    grid::Cell pay(cell());
    // Unlike deskCell, this takes point 0 whether or not it is free, so the pay cell does not
    // depend on who stands at the desk.
    if (getPoints().size() > 0) {
        const auto first = getPoints().get(0);
        pay.translate(first->x, first->y);
    }
    s->setCashdeskCell(pay);
    if (!cashier) {
        cashier = std::make_shared<Cashier>(std::static_pointer_cast<Cashdesk>(shared_from_this()));
    }
    const auto cashierDef = res ? res->getRefData(kq::util::Ascii::toUpper("cashier")) : nullptr;
    s->add(cashier);
    if (cashierDef) {
        // The pace is written to a copy, so the shared definition keeps its own move.t; a
        // cashierStep of 0 leaves the copy as it is.
        kq::xml::Attributes walker(*cashierDef);
        if (cashierStep > 0) walker.set("move.t", cashierStep);
        cashier->init(walker, res);
    } else {
        Log::error("cashdesk: there is no reference \"cashier\"");
    }
    cashier->setCell(deskCell());
    // The desk's level has its pane of presents; a level without one shows none.
    const std::string pane = presentPaneRef(getLevel());
    if (const auto paneDef = res ? res->getRefData(pane) : nullptr) {
        presentPane->init(*paneDef, res);
        s->add(presentPane);
    }
}

// Looked up on every call, so a machine added or removed later counts at once.
bool Cashdesk::isAutomatic() { return getByName(MACHINE_ID) != nullptr; }

std::string Cashdesk::presentPaneRef(int32_t presents) { return "present-pane-" + std::to_string(presents); }

std::string Cashdesk::machineRef(int32_t level) { return "cash-machine-up" + std::to_string(level); }

DataNeeds Cashdesk::dataNeeds(int32_t level, const kq::xml::Attributes&) const {
    DataNeeds needs;
    // The presents of the desk's level.
    if (level > 0) {
        // A desk of level 0 asks for no pane; level 2 asks for present-pane-2 and
        // cash-machine-up2.
        needs.definitions.push_back(
            DataNeeds::Need(presentPaneRef(level), "the cash desk's presents").makesObject().filled("presents"));
    }
    needs.definitions.push_back(
        DataNeeds::Need(machineRef(level), "the automatic cash desk").makesObject().withId(MACHINE_ID));
    return needs;
}

// The target is held weakly, so a service that is destroyed during the errand no longer counts,
// and the desk can be waiting before the cashier is back.
bool Cashdesk::isWaiting() { return !curPresent && !curService.lock() && !cashierChargingFlag; }

bool Cashdesk::isAvailable() { return curPresent && !curService.lock() && !cashierChargingFlag; }

std::shared_ptr<kq::vo::VObject> Cashdesk::getCurPresent() { return curPresent; }

// Stores what it is given without asking isWaiting; a caller has to test that first to keep the
// desk's states apart.
void Cashdesk::setCurPresent(const std::shared_ptr<kq::vo::VObject>& present) { curPresent = present; }

void Cashdesk::launchCashierChargingCash() {
    if (!isWaiting() || !cashier) {
        return;
    }
    cashier->setAnimation("C");
    cashierChargingFlag = true;
    // The plain KQEvent has no source; process tells it from a client event by its type and then
    // drops the flag.
    schedule(CHARGING_TIME,
             std::make_shared<kq::event::KQEvent>(kq::core::ObjectWeak(), EVENT_CASHIER_CHARGING, -1));
}

void Cashdesk::sendCashierToService(const std::shared_ptr<vo::Service>& service) {
    // The fade and the disabling need the present, so they run before the pointer is cleared.
    if (curPresent) {
        // A present is given once a night: it fades out and takes no more clicks.
        animate(1000, 0, {std::make_shared<kq::vo::effect::Fade>(curPresent, curPresent->getAlpha(), 0.0f)});
        if (const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(curPresent)) button->setEnabled(false);
    }
    curPresent = nullptr;
    // Set before the walk, because moveToService reads its destination from here.
    curService = service;
    if (cashier) {
        cashier->moveToService();
    }
    playSound("sound.CashierStart");
}

bool Cashdesk::process(const std::shared_ptr<game::ClientEvent>& e) {
    if (!e) {
        return false;
    }
    switch (e->getID()) {
        case EVENT_CASHIER_ARRIVED1: {
            bool found = false;
            // The target may be gone by now; then no one gains joy and no sound plays, but the
            // cashier still turns back.
            if (auto target = curService.lock()) {
                auto& points = target->getPoints();
                for (int32_t i = 0; i < points.size(); ++i) {
                    if (const auto client = points.get(i)->getClient()) {
                        client->animateJoyIncrement(100);
                        client->incJoy(10);
                        found = true;
                    }
                }
            }
            if (found) {
                playSound("sound.PresentSound");
            }
            if (cashier) {
                cashier->moveToCashdesk();
            }
            return true;
        }
        case EVENT_CASHIER_ARRIVED2:
            // With no present picked and no charge running, clearing the target makes the desk
            // waiting again.
            curService.reset();
            return true;
        default:
            return vo::Service::process(e);
    }
}

bool Cashdesk::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    if (e->getID() == EVENT_CASHIER_CHARGING && !std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        cashierChargingFlag = false;
        if (cashier) {
            cashier->setAnimation("W");
        }
        return true;
    }
    if (auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        return process(ce);
    }
    // Events that are neither end here unhandled and do not reach the base class.
    return false;
}

}  // namespace game::vn::srv
