#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/GameEvent.h"

namespace kq::core {
class EventProxy;
}

namespace game::vn::game {

// The club's client events: a game event with a destination besides its source. Source and
// destination are back-links (weak), like every event's source: a timer or a walk that
// outlives a deleted client or service holds nothing alive, and its event then reaches no
// one. A source that nothing else owns (a target cell) is kept alive through setData.
class ClientEvent : public kq::event::GameEvent {
public:
    static constexpr int32_t SPAWN = 1;
    static constexpr int32_t ARRIVED = 2;
    static constexpr int32_t SERVED = 3;
    static constexpr int32_t LOST = 4;
    static constexpr int32_t KILL = 5;
    static constexpr int32_t JOY_TICK = 6;
    static constexpr int32_t RELEASE_SRV = 7;
    static constexpr int32_t PAY = 8;
    static constexpr int32_t STARTGAME = 9;
    static constexpr int32_t NOT_SERVED = 10;

    // The destination is the source.
    ClientEvent(kq::core::ObjectWeak source, int32_t id);
    ClientEvent(kq::core::ObjectWeak source, kq::core::ObjectWeak dst, int32_t id);
    ~ClientEvent() override = default;

    // Dispatched at once to the destination when it is an event proxy; its answer, else false.
    virtual bool fire();
    // Dispatched at once to `proxy` (false when null).
    virtual bool fire(kq::core::EventProxy* proxy);
    // The destination, or null when there is none or it is gone.
    virtual kq::core::ObjectPtr getDestination() const;
    virtual void setDestination(kq::core::ObjectWeak dst) { dst_ = std::move(dst); }

    // "CLIENT_EVENT " + id + voString().
    std::string paramString() const override;

private:
    kq::core::ObjectWeak dst_;
};

using ClientEventPtr = std::shared_ptr<ClientEvent>;

}  // namespace game::vn::game
