#pragma once

#include <cstdint>
#include <string>

#include "engine/event/KQEvent.h"

namespace kq::event {

// The base type of the game's events; recognised by its type, never by its id.
class GameEvent : public KQEvent {
public:
    // Named for the game's events; the constructors do not use it, the id is the caller's.
    static constexpr int32_t GAME_EVENT = 2048;

    GameEvent(kq::core::ObjectWeak source, int32_t id);
    GameEvent(kq::core::ObjectWeak source, int32_t id, int32_t voID);
    // Stores data through setData.
    GameEvent(kq::core::ObjectWeak source, int32_t id, kq::core::ObjectPtr data);
    ~GameEvent() override = default;

    // "GAME_EVENT " + id + voString().
    std::string paramString() const override;
};

}  // namespace kq::event
