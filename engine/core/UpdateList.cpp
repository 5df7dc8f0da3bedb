/*
 * Runs a task list's frame step and finds its elements by object identity. update fetches each
 * element through at, which holds the list mutex only for that one read, so a task's own code runs
 * outside it and can call back into the list. Events go the other way, through dispatch to the
 * weakly held owner.
 */
#include "engine/core/UpdateList.h"

#include "engine/core/Timed.h"

namespace kq::core {

UpdateList::UpdateList(int32_t initialCapacity) : util::Vector<Object>(initialCapacity) {}

ObjectPtr UpdateList::at(int32_t i) const {
    std::lock_guard guard(mutex_);
    return i >= 0 && static_cast<std::size_t>(i) < items_.size() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

bool UpdateList::removeObject(const Object* task) {
    std::lock_guard guard(mutex_);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->get() == task) {
            items_.erase(it);
            return true;
        }
    }
    return false;
}

bool UpdateList::containsObject(const Object* task) const {
    std::lock_guard guard(mutex_);
    for (const ObjectPtr& o : items_) {
        if (o.get() == task) {
            return true;
        }
    }
    return false;
}

void UpdateList::update(int64_t dt) {
    // With three elements the walk visits 2, 1, 0, so a task that removes itself shifts nothing
    // that is still to be visited.
    for (int32_t i = size() - 1; i >= 0 && !isEmpty(); --i) {
        // Held here, so a task that removes itself lives to the end of its own update.
        const ObjectPtr task = at(i);
        if (!task) {
            continue;
        }
        if (auto* updatable = dynamic_cast<Updatable*>(task.get())) {
            updatable->update(dt);
        }
        if (const auto* timed = dynamic_cast<const Timed*>(task.get());
            timed != nullptr && timed->finished() && timed->autokill()) {
            // Removed by identity, not by i, because the update may have moved the task to another
            // index.
            removeObject(task.get());
        }
    }
}

bool UpdateList::dispatch(const std::shared_ptr<event::Event>& event) {
    const ObjectPtr owner = parent_.lock();
    if (auto* proxy = dynamic_cast<EventProxy*>(owner.get())) {
        return proxy->dispatch(event);
    }
    return false;
}

}  // namespace kq::core
