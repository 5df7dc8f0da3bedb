/*
 * Works out which bill pair or client an event concerns, and builds the events a bill sends. One
 * builder puts the pair in both data and source, the other in the source alone, which is why the
 * pair lookup falls back from data to source. Both lookups return null when neither slot holds the
 * wanted type, so a caller must test the result.
 */
#include "game/vo/SceneEvents.h"

#include "engine/event/Event.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "game/vo/Client.h"

namespace game::vn::vo {

std::shared_ptr<Scene::BillPair> SceneEvents::pairOf(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (auto p = std::dynamic_pointer_cast<Scene::BillPair>(e->getData())) {
        return p;
    }
    return std::dynamic_pointer_cast<Scene::BillPair>(e->getSource());
}

std::shared_ptr<kq::event::KQEvent> SceneEvents::pairEvent(const std::shared_ptr<Scene::BillPair>& pair, int32_t id) {
    auto e = std::make_shared<kq::event::KQEvent>(pair, id);
    e->setData(pair);
    return e;
}

std::shared_ptr<kq::event::KQEvent> SceneEvents::clickEvent(const std::shared_ptr<Scene::BillPair>& pair, int32_t id) {
    return std::make_shared<kq::event::KQEvent>(pair, id);
}

std::shared_ptr<Client> SceneEvents::clientOf(const std::shared_ptr<kq::event::Event>& e) {
    if (auto c = std::dynamic_pointer_cast<Client>(e->getSource())) {
        return c;
    }
    return std::dynamic_pointer_cast<Client>(e->getData());
}

std::string SceneEvents::voice(const Client& client) {
    const std::string& n = client.name();
    return n.empty() ? std::string() : n.substr(0, 1);
}

void SceneEvents::disable(const kq::vo::VObjectPtr& o) {
    // A null pointer or an object of another kind fails the cast and is left untouched.
    if (auto* i = dynamic_cast<kq::ivo::IVObject*>(o.get())) {
        i->disable();
    }
}

}  // namespace game::vn::vo
