/*
 * Helpers for service code that hold no state of their own: each works on the objects it is given
 * and on the screen that holds them. The two lookups compare name hashes, not strings. Seating
 * looks up the client's booked point first, so a client without one is left untouched. The sound
 * and screen helpers reach the screen through the object's own getScreen, so an object outside a
 * screen makes them do nothing.
 */
#include "game/srv/ServiceKit.h"

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/effect/Hider.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv::kit {

// Looks at one level only and returns the first match in list order; nested lists are not entered.
kq::vo::VObjectPtr child(const kq::vo::VOList& list, std::string_view id) {
    const int32_t hash = kq::util::Utf16::hash(id);
    for (int32_t i = 0; i < list.size(); ++i) {
        kq::vo::VObjectPtr c;
        try {
            c = list.get(i);
        } catch (const std::exception&) {
            // The list shrank under the walk.
            return nullptr;
        }
        if (c && c->getID() == hash) return c;
    }
    return nullptr;
}

kq::vo::VObjectPtr find(const kq::vo::VObjectPtr& object, std::string_view id) {
    if (!object) return nullptr;
    const int32_t hash = kq::util::Utf16::hash(id);
    // A list hands the search to its own getByID; any other object can only match itself.
    if (auto* list = dynamic_cast<kq::vo::VOList*>(object.get())) return list->getByID(hash);
    return object->getID() == hash ? object : nullptr;
}

void playSound(const kq::vo::VObject& where, const std::string& name) {
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(where.getScreen())) {
        if (const auto& player = screen->player()) player->play(name);
    }
}

void incStat(const std::string& name) { stats::StatsManager::inc("stats", name, 1.0f); }

bool seat(vo::Service& service, const std::shared_ptr<vo::Client>& client) {
    if (!client) return false;
    const auto sp = service.getPoint(client.get());
    if (!sp) {
        kq::core::Log::error(&service, "client " + client->name() + " arrived without a point booked here");
        return false;
    }
    // The pose must match an animation name exactly: "rentexit" at a point with state "a" gives
    // "rentexit-a".
    client->startServed(service.getAnimationName() + "-" + sp->getState());
    client->move(kq::util::Numbers::toInt(sp->x), kq::util::Numbers::toInt(sp->y));
    client->putCell(sp->x, sp->y);
    service.add(client);
    // The depth offset is added before the sort, so that the service's children are ordered with
    // it included.
    client->incZ(sp->getDZ());
    service.sort();
    return true;
}

kq::vo::ZPoint screenCenter(const kq::vo::VObjectPtr& object) {
    // Null gives a default-constructed point, which a caller cannot tell from a real centre with
    // the same values.
    if (!object) return {};
    const kq::vo::ZPoint& c = object->getAbsCenter();
    return kq::vo::ZPoint(c.x, c.y, c.z);
}

bool addToScreen(const kq::vo::VObject& where, const kq::vo::VObjectPtr& object) {
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(where.getScreen());
    // Also false when the screen's own add reports failure.
    return screen && screen->add(object);
}

std::shared_ptr<kq::event::KQEvent> heldEvent(const kq::core::ObjectPtr& source, int32_t id) {
    auto e = std::make_shared<kq::event::KQEvent>(source, id);
    e->setData(source);
    return e;
}

std::vector<std::shared_ptr<kq::core::Animated>> sliderTasks(const std::shared_ptr<kq::vo::VSlider>& slider) {
    if (!slider) return {};
    // Both tasks share the one slider, so the caller can pass the list straight to a timer.
    return {slider, std::make_shared<kq::vo::effect::Hider>(slider, true, false)};
}

}  // namespace game::vn::srv::kit
