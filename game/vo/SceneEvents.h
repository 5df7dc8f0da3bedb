#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/vo/Scene.h"

namespace kq::event {
class Event;
class KQEvent;
}  // namespace kq::event

namespace game::vn::vo {

class Client;

// What the scene's own sources share about the events it sends itself and the objects they
// name: the bill pair or client an event carries, the events of a bill, a client's voice.
class SceneEvents {
public:
    // The bill pair an event names, as its data or (a bill's click) as its source.
    static std::shared_ptr<Scene::BillPair> pairOf(const std::shared_ptr<kq::event::KQEvent>& e);
    // An event of the pair that holds it as its data: a pending one keeps the pair alive.
    static std::shared_ptr<kq::event::KQEvent> pairEvent(const std::shared_ptr<Scene::BillPair>& pair, int32_t id);
    // The bill's own click event names the pair without holding it (the pair holds the bill):
    // the pending expiry keeps the pair alive as long as the bill can be clicked.
    static std::shared_ptr<kq::event::KQEvent> clickEvent(const std::shared_ptr<Scene::BillPair>& pair, int32_t id);
    // The client an event comes from or names.
    static std::shared_ptr<Client> clientOf(const std::shared_ptr<kq::event::Event>& e);
    // The first letter of the client's name chooses its voice ("M" or "W").
    static std::string voice(const Client& client);
    // Takes no more clicks (a bill on its way to the score or the tips boy's).
    static void disable(const kq::vo::VObjectPtr& o);
};

}  // namespace game::vn::vo
