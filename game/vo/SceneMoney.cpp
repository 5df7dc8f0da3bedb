// What a client pays and tips: the amount, the bills on the floor and their signs.

#include "game/vo/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Saturating.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VButton.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOString.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/Cashdesk.h"
#include "game/vo/Blink2.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/SceneEvents.h"
#include "game/vo/Tipsboy.h"

namespace game::vn::vo {

using kq::core::Exception;
using kq::core::Log;
using kq::util::Numbers;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

namespace {

// Depth added to a tips bill: more than the depths of the floor reach.
constexpr int32_t kOverTheFloor = 100000;

// Sets the number shown by a sign's "value" part (an int text, or any text).
void setSignValue(const VObjectPtr& sign, int32_t value, const std::string& prefix) {
    auto* list = dynamic_cast<kq::vo::VOList*>(sign.get());
    VObjectPtr part = list != nullptr ? list->getByName("value") : nullptr;
    if (auto number = std::dynamic_pointer_cast<kq::vo::VOInt>(part)) {
        number->set(value);
    } else if (auto text = std::dynamic_pointer_cast<kq::vo::VOString>(part)) {
        text->set(kq::vo::VOString::Text(prefix + std::to_string(value)));
    }
}

// A bill made from the definition `billRef` (the definition too: it gives the bill's time)
// and the sign of its value made from `signRef`; a level without either stops with `billMissing`
// or `signMissing`.
struct MoneyBill {
    kq::xml::AttributesPtr def;
    VObjectPtr bill;
    VObjectPtr sign;
};
MoneyBill makeMoneyBill(const std::shared_ptr<kq::engine::DataRes>& res, const char* billRef, const char* signRef,
                        const char* billMissing, const char* signMissing) {
    MoneyBill made;
    made.def = res ? res->getRefData(billRef) : nullptr;
    made.bill = made.def ? kq::xml::VOFactory::Create(*made.def, res) : nullptr;
    if (!made.bill) {
        throw Exception(billMissing);
    }
    made.sign = res ? kq::xml::VOFactory::Create(signRef, res) : nullptr;
    if (!made.sign) {
        throw Exception(signMissing);
    }
    return made;
}

// The click event of a bill: lists and plain buttons carry one.
bool setClickEvent(const VObjectPtr& bill, std::shared_ptr<kq::event::KQEvent> e) {
    if (auto lb = std::dynamic_pointer_cast<kq::ivo::VListButton>(bill)) {
        lb->setEvent(std::move(e));
        return true;
    }
    if (auto b = std::dynamic_pointer_cast<kq::vo::VButton>(bill)) {
        b->setEvent(std::move(e));
        return true;
    }
    Log::warning("scene: a bill of kind " + bill->toString() + " cannot be clicked (not a button)");
    return false;
}

}  // namespace

int32_t Scene::payment(const Client& client) {
    // The product in single precision, then the ceiling.
    const float product = static_cast<float>(client.getTotalCost()) * (client.joy() * client.getTips() + 1.0f);
    return Numbers::ceilToInt(product);
}

int32_t Scene::moodOf(float joy) {
    const float j = std::isnan(joy) ? 0.0f : std::clamp(joy, -1.0f, 1.0f);
    return std::clamp(static_cast<int32_t>((j + 1.0f) * 2.5f) + 1, 1, 5);
}

void Scene::onPay(const ClientPtr& client) {
    ++statsMoods[static_cast<size_t>(moodOf(client->joy()) - 1)];
    auto leave = std::make_shared<kq::event::KQEvent>(client, EVENT_CLIENT_OUT);
    leave->setData(client);
    if (client->getTotalCost() <= 0) {
        ++statsClientsLost;
        schedule(0, leave);
        return;
    }
    auto d = desk();
    if (d && d->isAutomatic()) {
        d->launchCashierChargingCash();
        const int32_t amount = payment(*client);
        if (auto h = hud()) {
            h->incScore(amount);
        }
        statsCashReceived = kq::util::Saturating::add(statsCashReceived, amount);
        incStat("cash_machine");
        playSound("sound.Payment");
        spawnCashSign(client);
    } else {
        incStat("cash");
        spawnCash(client);
    }
    schedule(500, leave);
}
void Scene::spawnCashSign(const ClientPtr& client) {
    auto sign = res ? kq::xml::VOFactory::Create("cash-sign", res) : nullptr;
    if (!sign) {
        throw Exception("there is no reference for cost sign animation");
    }
    setSignValue(sign, payment(*client), "$");
    const ZPoint& at = client->getAbsPos(this);
    sign->move(at.x, at.y, at.z + 1);
    VOList::add(sign);
    sign->setAlpha(1.0f);
    animate(1000, {std::make_shared<kq::vo::effect::Shift>(sign, 0, -180, 0),
                   std::make_shared<kq::vo::effect::Fade>(sign, 1.0f, 0.1f),
                   std::make_shared<kq::vo::effect::Killer>(sign)});
}

void Scene::spawnCash(const ClientPtr& client) {
    const auto [def, bill, sign] =
        makeMoneyBill(res, "cash", "cash-sign", "there is no ref for cost animation",
                      "there is no reference for cost sign animation");
    const int32_t killtime = def->get("killtime", 1000);
    auto d = desk();
    ZPoint base;
    if (d) {
        base = d->getPos();
    }
    const int32_t r1 = rnd.nextInt(50);
    const int32_t r2 = rnd.nextInt(50);
    // In front of the desk (and its value in front of the bill): at the desk's own depth the
    // two have no order, and the desk, drawn over the bill, took the clicks meant for it.
    bill->move(base.x + 125 - r1, base.y - 65 - r2, base.z + 1);
    VOList::add(bill);
    const int32_t value = payment(*client);
    setSignValue(sign, value, "");
    sign->move(base.x + 110, base.y - 140, base.z + 2);
    VOList::add(sign);
    auto pair = std::make_shared<BillPair>(bill, sign, value);
    expire(bill, killtime);
    setClickEvent(bill, SceneEvents::clickEvent(pair, EVENT_CASH_CHARGED));
    schedule(killtime, SceneEvents::pairEvent(pair, EVENT_CASH_NOT_CHARGED));
    ++costCount;
}

void Scene::expire(const VObjectPtr& bill, int32_t killtime) {
    const auto time = Numbers::toLong(0.4 * killtime);
    const auto delay = Numbers::toLong(0.6 * killtime);
    animate(time, delay, {std::make_shared<Blink2>(bill, 25)});
}

void Scene::spawnTips(const ServicePtr& /*service*/, const ClientPtr& client) {
    const auto [def, bill, sign] =
        makeMoneyBill(res, "tips", "tips-sign", "there is no ref for tips animation", "there is no ref for tips sign");
    // Where the client who left it stands, but over everything on the floor: the client walks
    // on and others pass, and one drawn in front of the bill took the click meant for it.
    const ZPoint at = client->getAbsPos(this);
    bill->move(at.x, at.y, at.z + kOverTheFloor);
    VOList::add(bill);
    const int32_t value = client->getLocalTips();
    setSignValue(sign, value, "");
    sign->move(at.x, at.y, at.z + kOverTheFloor + 1);
    VOList::add(sign);
    auto pair = std::make_shared<BillPair>(bill, sign, value);
    if (auto boy = std::dynamic_pointer_cast<Tipsboy>(getByName("tipsboy"))) {
        // The tips boy collects it: he books the value himself (his hint waits for his first).
        incStat("tipsboy_tips");
        SceneEvents::disable(bill);
        boy->addTarget(client->cell(), pair);
        return;
    }
    setClickEvent(bill, SceneEvents::clickEvent(pair, EVENT_TIPS_CHARGED));
    incStat("tips");
    expire(bill, def->get("killtime", 1000));
    schedule(def->get("killtime", 1000), SceneEvents::pairEvent(pair, EVENT_TIPS_NOT_CHARGED));
    ++tipsCount;
}

}  // namespace game::vn::vo
