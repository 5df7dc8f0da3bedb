/*
 * Adds the id of a visual object to an event and can derive the event id from its source.
 */
#include "engine/event/KQEvent.h"

#include <utility>

namespace kq::event {

namespace {

int32_t identityCode(const kq::core::ObjectWeak& source) {
    const auto object = source.lock();
    // The identity code, not an overridden value hash.
    return object ? object->kq::core::Object::hashCode() : 0;
}

}  // namespace

// The source is copied, not moved: the same argument list also reads it, and the order of
// evaluation is unspecified.
KQEvent::KQEvent(kq::core::ObjectWeak source) : KQEvent(source, identityCode(source), -1) {}

KQEvent::KQEvent(kq::core::ObjectWeak source, int32_t id) : KQEvent(std::move(source), id, -1) {}

KQEvent::KQEvent(kq::core::ObjectWeak source, int32_t id, int32_t voID)
    : Event(std::move(source), id), voID_(voID) {}

int32_t KQEvent::getVoID() const { return voID_; }

std::string KQEvent::voString() const {
    // 0 is a valid id and gives " VO=0"; negative values give no text.
    return voID_ > -1 ? " VO=" + std::to_string(voID_) : std::string();
}

std::string KQEvent::paramString() const { return "KQ id=" + std::to_string(id_) + voString(); }

}  // namespace kq::event
