#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/EventProxy.h"
#include "engine/core/Object.h"
#include "engine/core/Updatable.h"
#include "engine/util/Vector.h"

namespace kq::core {

// A task list: any objects; each frame those that are Updatable are updated, and those that
// are Timed and both finished and autokill are dropped. The screen manager, every screen and
// every visual-object list run one. Events the tasks raise (an animator's completion event)
// go to the list's owner.
//
// The walk goes from the last element down by index and re-reads the size at each step, so a
// task may add or remove tasks (itself included) while it is updated: an element appended
// during the walk is first updated on the next call, and an index that no longer exists is
// skipped.
class UpdateList : public util::Vector<Object>, public Updatable, public EventProxy {
public:
    explicit UpdateList(int32_t initialCapacity = kDefaultCapacity);
    ~UpdateList() override = default;

    void update(int64_t dt) override;
    // The owner's dispatch when the owner is an EventProxy; otherwise false.
    bool dispatch(const std::shared_ptr<event::Event>& event) override;

    // The owner (a screen or a list; none for the screen manager's own list). A back-link:
    // the owner holds the list.
    void setParent(ObjectWeak parent) { parent_ = std::move(parent); }
    ObjectPtr getParent() const { return parent_.lock(); }

    // Removes the first element that is this very object; answers whether there was one.
    bool removeObject(const Object* task);
    // Whether this very object is listed.
    bool containsObject(const Object* task) const;

private:
    // Element i, or null when i is past the end.
    ObjectPtr at(int32_t i) const;

    ObjectWeak parent_;
};

using UpdateListPtr = std::shared_ptr<UpdateList>;

}  // namespace kq::core
