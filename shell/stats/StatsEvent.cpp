/*
 * Reaches the trigger behind an event through the event's weak source link at the time of the
 * call, so the answers turn null once the trigger is destroyed.
 */
#include "shell/stats/StatsEvent.h"

#include <utility>

#include "shell/stats/Trigger.h"

namespace kq::game::stats {

StatsEvent::StatsEvent(kq::core::ObjectWeak source, int32_t id) : KQEvent(std::move(source), id, -1) {}

std::shared_ptr<const kq::xml::Attributes> StatsEvent::getParams() const {
    const auto trigger = getTrigger();
    return trigger ? trigger->params() : nullptr;
}

std::shared_ptr<Trigger> StatsEvent::getTrigger() const { return std::dynamic_pointer_cast<Trigger>(getSource()); }

}  // namespace kq::game::stats
