/*
 * Builds game events on top of KQEvent and labels them for logs.
 */
#include "engine/event/GameEvent.h"

#include <utility>

namespace kq::event {

GameEvent::GameEvent(kq::core::ObjectWeak source, int32_t id) : KQEvent(std::move(source), id) {}

GameEvent::GameEvent(kq::core::ObjectWeak source, int32_t id, int32_t voID)
    : KQEvent(std::move(source), id, voID) {}

// voID stays -1 here, so the text has no VO part; id 5 gives "GAME_EVENT 5".
GameEvent::GameEvent(kq::core::ObjectWeak source, int32_t id, kq::core::ObjectPtr data)
    : KQEvent(std::move(source), id) {
    setData(std::move(data));
}

std::string GameEvent::paramString() const {
    return "GAME_EVENT " + std::to_string(id_) + voString();
}

}  // namespace kq::event
