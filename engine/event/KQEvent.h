#pragma once

#include <cstdint>
#include <string>

#include "engine/event/DownEvent.h"
#include "engine/event/Event.h"

namespace kq::event {

// An engine event: raised by buttons, animations, sounds, screens and game code, passed up
// from an object to its parents. voID is the numeric id of the visual object that raised it.
class KQEvent : public Event, public DownEvent {
public:
    // The id is the source's identity code (fixed for the object's lifetime, otherwise
    // arbitrary; 0 without a source); voID -1.
    explicit KQEvent(kq::core::ObjectWeak source);
    KQEvent(kq::core::ObjectWeak source, int32_t id);
    KQEvent(kq::core::ObjectWeak source, int32_t id, int32_t voID);
    ~KQEvent() override = default;

    virtual int32_t getVoID() const;
    // " VO=" + voID when voID > -1, else "".
    virtual std::string voString() const;

    // "KQ id=" + id + voString().
    std::string paramString() const override;

protected:
    int32_t voID_;
};

}  // namespace kq::event
