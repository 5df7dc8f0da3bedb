#include "engine/core/TimedList.h"

namespace kq::core {

TimedList::TimedList(int32_t initialCapacity) : util::Vector<Timed>(initialCapacity) {}

void TimedList::update(int64_t dt) {
    (void)dt;
    for (int32_t i = 0;;) {
        std::shared_ptr<Timed> element;
        {
            std::lock_guard guard(mutex_);
            if (static_cast<std::size_t>(i) >= items_.size()) {
                break;
            }
            element = items_[static_cast<std::size_t>(i)];
        }
        // finished() is asked outside the lock: it may touch other lists.
        if (element && element->finished()) {
            std::lock_guard guard(mutex_);
            // Removed only when still at that place; otherwise the walk looks at i again.
            if (static_cast<std::size_t>(i) < items_.size() && items_[static_cast<std::size_t>(i)] == element) {
                items_.erase(static_cast<std::size_t>(i));
            }
        } else {
            ++i;
        }
    }
}

}  // namespace kq::core
