#pragma once

#include <memory>

namespace kq::game::stats {

class StatsEvent;

// Receives the event of every trigger that fires (tutorial hints, awards, the end of the
// game). It runs inside the frame update and may read, write and save values.
class StatsHandler {
public:
    virtual ~StatsHandler() = default;

    // The answer is not used by the statistics sets.
    virtual bool process(const std::shared_ptr<StatsEvent>& event) = 0;

protected:
    StatsHandler() = default;
    StatsHandler(const StatsHandler&) = default;
    StatsHandler& operator=(const StatsHandler&) = default;
};

}  // namespace kq::game::stats
