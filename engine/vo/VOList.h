#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Updatable.h"
#include "engine/core/UpdateList.h"
#include "engine/ivo/IVObject.h"
#include "engine/util/SortedVector.h"
#include "engine/util/Vector.h"
#include "engine/vo/VOContainer.h"

namespace kq::core {
class Animated;
class TimerAnimator;
}  // namespace kq::core
namespace kq::event {
class FocusEvent;
class KeyEvent;
}  // namespace kq::event

namespace kq::vo {

// The container node of the scene graph: an interactive object holding child visual objects
// in ascending z order. Every frame it updates its children (dropping deleted ones, those
// moved to another holder, and finished autokill ones) and its own task list; it draws its
// visible children in ascending z inside its own drawing state; it offers input to its
// enabled, visible interactive children from the highest z down; it keeps a keyboard focus
// among them (TAB and the arrow keys); and its init re-configures or creates its children
// from the element's child records.
//
// Children are held by shared_ptr; their parent link back to the list is weak. Walks go by
// index and re-read the size at every step, and find the visited child again before moving
// on, so a child may add or remove children (itself included) during any walk.
class VOList : public ivo::IVObject, public VOContainer, public core::Updatable {
public:
    // The data of the CHANGED focus event: the focus before and after the change.
    class FocusChange : public core::Object {
    public:
        std::weak_ptr<ivo::IVObject> oldFocus;
        std::weak_ptr<ivo::IVObject> newFocus;
    };

    VOList();
    VOList(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h);
    VOList(const geom::Point& p, int32_t pz, int32_t w, int32_t h);
    VOList(const ZPoint& p, int32_t w, int32_t h);
    VOList(const ZPoint& p, const geom::Dimension& d);
    explicit VOList(const ZRect& r);
    // Frees the subtree without a recursion as deep as the tree.
    ~VOList() override;

    // Children. add takes the child into z order (after the children of equal z that the
    // bisection passes) and makes this list its parent; a former holder drops it at its own
    // next update.
    bool add(const VObjectPtr& vo) override;
    // A visual object as add; otherwise an Updatable as addTask; otherwise false.
    virtual bool addObject(const core::ObjectPtr& object);
    // Appends a task unless it is listed; an animator without a parent gets this list.
    virtual bool addTask(const core::ObjectPtr& task);
    // Removes all children (their parent links stay as they were) and the focus.
    virtual void clear();
    // Child i in z order; an index outside the list throws kq::core::IndexOutOfBoundsException.
    virtual VObjectPtr get(int32_t i) const;
    virtual int32_t getIndex(const VObject* vo) const;
    virtual bool isFocus(const VObject* vo) const;
    VObjectPtr last() override;
    // Removes the first occurrence; clears its parent link when it is this list.
    bool remove(const VObjectPtr& vo) override;
    virtual int32_t size() const;
    // Re-sorts the children by z (stable).
    virtual void sort();
    // The task list (read access).
    const util::Vector<core::Object>& getTasks() const { return tasks; }

    // This list when the id is its own, else the children in ascending order, depth first
    // into child lists.
    VObjectPtr getByID(int32_t id) override;
    VObjectPtr getByName(std::string_view name) override;
    // The node (this list or one below it) whose ID is the hash of a text, `id`.
    VObjectPtr getByTextID(int32_t id);

private:
    // Depth first, this list first; `namedOnly` skips nodes whose ID is the counter's number.
    VObjectPtr findByID(int32_t id, bool namedOnly);

public:
    virtual VObjectPtr lookUp(std::string_view name) { return getByName(name); }
    // The first holder list up the chain that finds the name.
    virtual VObjectPtr lookDown(std::string_view name);
    // Collects, depth first in ascending order, the objects of type T below `object` (when it
    // is a list), each once.
    template <class T>
    static void lookUp(const core::ObjectPtr& object, std::vector<std::shared_ptr<T>>& out);

    // Animations: a TimerAnimator that runs once forward in real time for `time` ms after
    // `delay` ms, with this list as parent, autokill set, the given tasks (a null task is
    // reported and skipped) and completion event; added to the task list and started.
    virtual std::shared_ptr<core::TimerAnimator> animate(
        int64_t time, int64_t delay, const std::shared_ptr<event::Event>& event,
        const std::vector<std::shared_ptr<core::Animated>>& tasks);
    virtual std::shared_ptr<core::TimerAnimator> animate(
        int64_t time, int64_t delay, const std::vector<std::shared_ptr<core::Animated>>& tasks);
    virtual std::shared_ptr<core::TimerAnimator> animate(
        int64_t time, const std::shared_ptr<event::Event>& event,
        const std::vector<std::shared_ptr<core::Animated>>& tasks);
    virtual std::shared_ptr<core::TimerAnimator> animate(
        int64_t time, const std::vector<std::shared_ptr<core::Animated>>& tasks);
    // `event` reaches this list's dispatch after `time` ms.
    virtual std::shared_ptr<core::TimerAnimator> schedule(int64_t time,
                                                          const std::shared_ptr<event::Event>& event);

    // Focus.
    // The focus; one that became disabled or invisible is told LOST and dropped; with none,
    // TAB's search picks one.
    ivo::IVObjectPtr getFocus() override;
    // Tells the old focus LOST and the new one GET, then dispatches CHANGED (old, new) through
    // this list (upward when enabled).
    void setFocus(const ivo::IVObjectPtr& f) override;
    using IVObject::setFocus;
    // Enabled, and some child (highest z first) can take the focus.
    virtual bool canFocus();
    // The focus, followed down through focused lists.
    virtual ivo::IVObjectPtr getTopFocusObject();
    // TAB: the next focusable child after the focus, else the nearest one before it.
    virtual bool switchFocusNext();
    // Arrow keys: one of dx, dy is +-1. The best-scored focusable child in that direction.
    virtual bool switchFocusNext(int32_t dx, int32_t dy);
    // The focus, told LOST, is kept; then disabled.
    void disable() override;

    // Events.
    bool dispatch(const std::shared_ptr<event::Event>& e) override;
    // To the focus (other than this list), else the handler's key rules (ENTER activates).
    virtual bool process(const std::shared_ptr<event::KeyEvent>& e);
    bool process(const std::shared_ptr<event::FocusEvent>& e) override;
    bool process(const std::shared_ptr<event::KQEvent>& e) override;

    // Per frame.
    void update(int64_t dt) override;
    void draw(core::Render& render, int x, int y) override;

    // Geometry: the union of the visible children's local rectangles, computed when empty and
    // kept until invalidate() (which adding or removing a child calls).
    const geom::Rectangle& getBounds() override;
    void invalidate() override;
    int32_t getAlignDX() override;
    int32_t getAlignDY() override;
    // A list has no area of its own: some visible child is hit.
    bool hit(int32_t px, int32_t py) override;
    bool hit(int32_t px, int32_t py, int32_t w, int32_t h) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) override;

    // Lists built inside one another by init, at most: the records of a deeper list are
    // refused with an error line (the list itself is configured), so that records nested
    // by templates cannot exhaust the stack.
    static constexpr int32_t MAX_INIT_DEPTH = 256;
    // The interactive object's attributes; init.clear; then, for each child record, the
    // object with that id (the record's "id", else the hash of the record's text) is
    // re-configured, or a new one of the record's "class" is made and added. A missing or
    // unregistered class for a new child throws kq::core::Exception.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

protected:
    // Child i, or null past the end (the size is re-read).
    VObjectPtr childAt(int32_t i) const;
    // Where a walk in direction `dir` goes on after visiting `child` at index `i`.
    int32_t nextIndex(const VObject* child, int32_t i, int32_t dir) const;
    // Takes the child out; clears its parent link when it is this list.
    bool removeChild(const VObjectPtr& child);
    // The same for a child expected at index i (found by search when it is not there): a
    // walk that drops many children does not search the list for each.
    bool removeChildAt(int32_t i, const VObjectPtr& child);
    // An enabled, visible interactive object that accepts the focus.
    bool isFocusable(const VObjectPtr& child);
    // Updates the tasks from the last down; drops finished autokill ones.
    void updateTasks(int64_t dt);
    // The focus events, sent with this list as source.
    const std::shared_ptr<event::FocusEvent>& focusEvent(const std::shared_ptr<event::FocusEvent>& e);

    util::SortedVector<VObject> list;
    std::weak_ptr<VObject> lastVO;
    // Task list of this list (animators, timers, any Updatable). Animators get this list as
    // their parent when added, so their completion events come here.
    core::UpdateList tasks{10};
    // The focused child (a weak link: the child itself is held by `list`).
    std::weak_ptr<ivo::IVObject> focus;
    // Each list sends its own four focus event objects; nothing reads a shared source, so the
    // list does not share them with other lists.
    std::shared_ptr<event::FocusEvent> focusEventLost;
    std::shared_ptr<event::FocusEvent> focusEventGet;
    std::shared_ptr<event::FocusEvent> focusEventCheck;
    std::shared_ptr<event::FocusEvent> focusEventChanged;
    std::shared_ptr<FocusChange> focusChange;
    // Re-entrant: add calls invalidate, which subclasses may override to walk the list.
    mutable std::recursive_mutex listLock;

private:
    void construct();
};

using VOListPtr = std::shared_ptr<VOList>;

template <class T>
void VOList::lookUp(const core::ObjectPtr& object, std::vector<std::shared_ptr<T>>& out) {
    auto* l = dynamic_cast<VOList*>(object.get());
    if (l == nullptr) {
        return;
    }
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = l->childAt(i);
        if (!child) {
            break;
        }
        if (auto typed = std::dynamic_pointer_cast<T>(child)) {
            bool listed = false;
            for (const auto& o : out) {
                listed = listed || o == typed;
            }
            if (!listed) {
                out.push_back(typed);
            }
        }
        lookUp(child, out);
    }
}

}  // namespace kq::vo
