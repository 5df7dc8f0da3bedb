#pragma once

#include <cstdint>

#include "engine/core/Timed.h"
#include "engine/util/Vector.h"

namespace kq::core {

// A sweep list of timed objects: each update drops the finished ones. It neither updates
// its elements nor asks them for autokill.
class TimedList : public util::Vector<Timed> {
public:
    explicit TimedList(int32_t initialCapacity = kDefaultCapacity);
    ~TimedList() override = default;

    // Walks from the first element and removes each finished one; dt is not used.
    void update(int64_t dt);
};

}  // namespace kq::core
