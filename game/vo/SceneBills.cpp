// The scene's own events: a bill clicked, booked or expired, a client sent out, the level's end.

#include "game/vo/Scene.h"

#include "engine/util/Saturating.h"
#include "engine/event/KQEvent.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Shift.h"
#include "game/game/ClientEvent.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/SceneEvents.h"

namespace game::vn::vo {

using kq::vo::ZPoint;

// ---- engine events ----

bool Scene::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    if (auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        return process(ce);
    }
    const int32_t id = e->getID();
    const auto source = e->getSource();
    if (id == EVENT_END_LEVEL && source.get() == this) {
        levelEndScheduled = false;
        // Dropped when a client came in since it was scheduled, or the level already ended;
        // otherwise it goes on to the play screen.
        if (levelEnded || spawns != spawnsAtEndCheck || clientCount > 0 || costCount > 0 || tipsCount > 0) {
            return true;
        }
        // A chain completed since the end was scheduled: the night waits for its tips.
        if (const auto h = hud(); h && h->getChainsInFlight() > 0) {
            checkLevelFinished();
            return true;
        }
        levelEnded = true;
        return false;
    }
    switch (id) {
        case EVENT_CASH_CHARGED:
        case EVENT_TIPS_CHARGED:
            if (auto pair = SceneEvents::pairOf(e)) {
                onBillClicked(pair, id == EVENT_CASH_CHARGED);
                return true;
            }
            break;
        case EVENT_CASH_NOT_CHARGED:
        case EVENT_TIPS_NOT_CHARGED:
            if (auto pair = SceneEvents::pairOf(e)) {
                onBillExpired(pair, id == EVENT_CASH_NOT_CHARGED);
                return true;
            }
            break;
        case EVENT_CASH_RECEIVED:
        case EVENT_TIPS_RECEIVED:
            if (auto pair = SceneEvents::pairOf(e)) {
                onBillReceived(pair, id == EVENT_CASH_RECEIVED);
                return true;
            }
            break;
        case EVENT_CLIENT_OUT:
            if (auto client = SceneEvents::clientOf(e)) {
                if (!client->deleted()) {
                    walkTo(client, kill, game::ClientEvent::KILL);
                }
                return true;
            }
            break;
        case EVENT_CHECK_FINISHED:
            if (source.get() == this) {
                checkLevelFinished();
                return true;
            }
            break;
        case EVENT_SWAPS_CHANGED:
            if (source.get() == this) {
                if (auto h = hud()) {
                    h->setSwapLevel(static_cast<int32_t>(swaps.size()));
                }
                return true;
            }
            break;
        default:
            break;
    }
    return onClick(e);
}

void Scene::onBillClicked(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    if (pair->clicked) {
        return;
    }
    pair->clicked = true;
    incStat("mouse_clicks");
    SceneEvents::disable(pair->bill);
    playSound(cash ? "sound.Payment" : "sound.Money");
    ZPoint delta(0, 0, 100);
    if (auto score = child("score")) {
        const ZPoint target = score->getAbsCenter();
        const ZPoint from = pair->bill->getAbsCenter();
        delta.move(target.x - from.x, target.y - from.y, 100);
    }
    animate(1000, SceneEvents::pairEvent(pair, cash ? EVENT_CASH_RECEIVED : EVENT_TIPS_RECEIVED),
            {std::make_shared<kq::vo::effect::Shift>(pair->bill, delta),
             std::make_shared<kq::vo::effect::Fade>(pair->bill, 1.0f, 0.1f)});
    animate(1000, {std::make_shared<kq::vo::effect::Shift>(pair->sign, 0, -90, 0),
                   std::make_shared<kq::vo::effect::Fade>(pair->sign, 0.0f),
                   std::make_shared<kq::vo::effect::Killer>(pair->sign)});
    if (auto h = hud()) {
        advanceChain(*h);
    }
}

void Scene::advanceChain(Hud& h) { statsChainBonus = kq::util::Saturating::add(statsChainBonus, h.advanceProgress()); }

void Scene::onBillReceived(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    if (pair->booked) {
        return;
    }
    pair->booked = true;
    if (auto h = hud()) {
        h->incScore(pair->value);
    }
    pair->bill->deleteVO();
    if (cash) {
        statsCashReceived = kq::util::Saturating::add(statsCashReceived, pair->value);
        --costCount;
    } else {
        statsTipsReceived = kq::util::Saturating::add(statsTipsReceived, pair->value);
        --tipsCount;
    }
    // A tips bill can be the last thing on the floor: the last guest walked out while it flew
    // to the score, and without a check here the night would never end.
    checkLevelFinished();
}

void Scene::onBillExpired(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    // A clicked bill is on its way to the score (and counted there).
    if (pair->clicked || pair->booked || pair->bill->deleted()) {
        return;
    }
    pair->booked = true;
    if (cash) {
        statsCashLost = kq::util::Saturating::add(statsCashLost, pair->value);
        --costCount;
    } else {
        statsTipsLost = kq::util::Saturating::add(statsTipsLost, pair->value);
        --tipsCount;
    }
    pair->bill->deleteVO();
    pair->sign->deleteVO();
    checkLevelFinished();
}

}  // namespace game::vn::vo
