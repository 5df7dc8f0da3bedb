#pragma once

#include <cstdint>
#include <memory>

#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::game::stats {

class Trigger;

// The event a trigger reports when it fires: its source is the trigger, voID -1, time 0.
class StatsEvent : public kq::event::KQEvent {
public:
    StatsEvent(kq::core::ObjectWeak source, int32_t id);
    ~StatsEvent() override = default;

    // The attributes of the trigger's element; null when the trigger is gone.
    virtual std::shared_ptr<const kq::xml::Attributes> getParams() const;
    // The source as a trigger; null when it is gone or not a trigger.
    virtual std::shared_ptr<Trigger> getTrigger() const;
};

using StatsEventPtr = std::shared_ptr<StatsEvent>;

}  // namespace kq::game::stats
