/*
 * Holds children that are drawn from index 0 up and offered pointer events from the last index
 * down, so the one drawn on top is asked first. Key events go to the focused child, and what no
 * child takes ends in IVObject. The walks fetch one child at a time by index, because a child's
 * code may change the list during its turn. update drops children whose parent is no longer this
 * list and sorts when z is out of order. The bounds are a cache in which an empty rectangle means
 * "rebuild".
 */
#include "engine/vo/VOList.h"

#include <limits>

#include "engine/core/Animated.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/core/Timed.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/event/DownEvent.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/event/MouseHandler.h"
#include "engine/event/UpEvent.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"

namespace kq::vo {

using event::FocusEvent;
using event::KeyEvent;
using ivo::IVObject;
using ivo::IVObjectPtr;
using util::Numbers;

using Guard = std::lock_guard<std::recursive_mutex>;

VOList::VOList() { construct(); }

VOList::~VOList() {
    // Children whose last holder is this list are emptied here first, each list taking its
    // children into one work list, so a deep tree does not free itself by recursion.
    std::vector<VObjectPtr> dying = list.toVector();
    // Emptied here so that the member's own destruction finds no children left to free.
    list.clear();
    while (!dying.empty()) {
        VObjectPtr child = std::move(dying.back());
        dying.pop_back();
        // A count of 1 is this local pointer alone. Anything higher means the child lives on
        // elsewhere and must keep its own children.
        if (child.use_count() != 1) continue;
        if (auto* sub = dynamic_cast<VOList*>(child.get())) {
            std::vector<VObjectPtr> more = sub->list.toVector();
            sub->list.clear();
            // The sub-list dies at the end of this pass with nothing in it, so its destructor has
            // no children to go through: a chain of 10000 nested lists is undone by this loop, not
            // by 10000 nested calls.
            for (auto& vo : more) dying.push_back(std::move(vo));
        }
    }
}

VOList::VOList(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h)
    : IVObject(px, py, pz, w, h) {
    construct();
}

VOList::VOList(const geom::Point& p, int32_t pz, int32_t w, int32_t h) : IVObject(p, pz, w, h) {
    construct();
}

VOList::VOList(const ZPoint& p, int32_t w, int32_t h) : IVObject(p, w, h) { construct(); }

VOList::VOList(const ZPoint& p, const geom::Dimension& d) : IVObject(p, d) { construct(); }

VOList::VOList(const ZRect& r) : IVObject(r) { construct(); }

void VOList::construct() {
    // The source is set when an event is sent: a list made in a constructor has no shared
    // form yet.
    focusEventLost = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::LOST);
    focusEventGet = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::GET);
    focusEventCheck = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::CHECK);
    focusEventChanged = std::make_shared<FocusEvent>(core::ObjectWeak(), FocusEvent::TYPE::CHANGED);
    focusChange = std::make_shared<FocusChange>();
    // The event carries this one FocusChange, and setFocus rewrites it before each send, so a
    // receiver that keeps the event will later read newer values in it.
    focusEventChanged->setData(focusChange);
}

const std::shared_ptr<FocusEvent>& VOList::focusEvent(const std::shared_ptr<FocusEvent>& e) {
    e->setSource(weak_from_this());
    return e;
}

// ---- children ----

VObjectPtr VOList::childAt(int32_t i) const {
    // The range test and the read share one lock, or the list could shrink between them. The null
    // past the end is what stops the walks in this class.
    auto guard = list.lock();
    return i >= 0 && i < list.size() ? list.get(i) : nullptr;
}

// Tells a walk where to go after a child's code has run; dir 0 asks for the child's present place.
// The child is looked for at i first and searched for when it has moved. With children A, B, C and
// the walk at B (i 1), a call that removes A leaves B at 0, so the answer for dir 1 is 1, where C
// now stands.
int32_t VOList::nextIndex(const VObject* child, int32_t i, int32_t dir) const {
    auto guard = list.lock();
    int32_t at = -1;
    if (i >= 0 && i < list.size() && list.get(i).get() == child) {
        at = i;
    } else {
        for (int32_t j = 0, n = list.size(); j < n; ++j) {
            if (list.get(j).get() == child) {
                at = j;
                break;
            }
        }
    }
    if (at >= 0) {
        return at + dir;
    }
    // The child left the list: forward, its follower now stands at i; backward, at i - 1.
    return dir > 0 ? i : i - 1;
}

bool VOList::add(const VObjectPtr& vo) {
    if (!vo) {
        return false;
    }
    // A list inside itself would make draw and the id search recurse without end.
    if (vo.get() == this) {
        core::Log::error(this, "a list cannot hold itself");
        return false;
    }
    Guard guard(listLock);
    lastVO = vo;
    // The parent is set before the child can be reached through the list, because update drops a
    // child whose parent is not this list. The same rule moves a child between lists: the former
    // one drops it at its next update. While no shared pointer owns this list, the parent passed
    // here is null.
    vo->setParent(weak_from_this().lock());
    list.add(vo);
    invalidate();
    return true;
}

bool VOList::addObject(const core::ObjectPtr& object) {
    // Visual objects are tried first, so one that is also Updatable becomes a child, updated in
    // the child walk, and not a task as well. A null object fails both casts and answers false.
    if (auto vo = std::dynamic_pointer_cast<VObject>(object)) {
        return add(vo);
    }
    if (dynamic_cast<core::Updatable*>(object.get()) != nullptr) {
        return addTask(object);
    }
    return false;
}

bool VOList::addTask(const core::ObjectPtr& task) {
    if (!task) {
        return false;
    }
    if (auto* animator = dynamic_cast<core::Animator*>(task.get())) {
        // An animator that already has a parent keeps it.
        if (!animator->getParent()) {
            animator->setParent(weak_from_this());
        }
    }
    auto guard = tasks.lock();
    // A task listed twice would be updated twice per frame, so a repeat is not added, yet still
    // answers true. The lock covers both the search and the add.
    if (tasks.indexOf(task) < 0) {
        tasks.add(task);
    }
    return true;
}

bool VOList::removeChild(const VObjectPtr& child) {
    Guard guard(listLock);
    const bool found = list.remove(child);
    // The link is cut only while it names this list; a child that another holder has taken keeps
    // its new parent.
    if (found && child->hasParent(this)) {
        child->setParent(nullptr);
    }
    // The bounds held the child's rectangle.
    if (found) {
        invalidate();
    }
    return found;
}

bool VOList::removeChildAt(int32_t i, const VObjectPtr& child) {
    Guard guard(listLock);
    {
        auto listGuard = list.lock();
        if (i < 0 || i >= list.size() || list.get(i) != child) {
            // The index is out of date, so the child is searched for instead. listLock is
            // recursive, so removeChild can take it again on this thread.
            return removeChild(child);
        }
        list.remove(i);
    }
    if (child->hasParent(this)) {
        child->setParent(nullptr);
    }
    invalidate();
    return true;
}

bool VOList::remove(const VObjectPtr& vo) {
    if (!vo) {
        return false;
    }
    return removeChild(vo);
}

void VOList::clear() {
    Guard guard(listLock);
    // The focus below is forgotten without a LOST event, and the tasks are left running.
    list.clear();
    focus.reset();
    invalidate();
}

// Makes no range test of its own, unlike childAt.
VObjectPtr VOList::get(int32_t i) const { return list.get(i); }

int32_t VOList::getIndex(const VObject* vo) const {
    auto guard = list.lock();
    for (int32_t i = 0, n = list.size(); i < n; ++i) {
        if (list.get(i).get() == vo) {
            return i;
        }
    }
    return -1;
}

bool VOList::isFocus(const VObject* vo) const {
    const auto f = focus.lock();
    return f && static_cast<const VObject*>(f.get()) == vo;
}

// Held weakly, so it is null once that object is destroyed; an object that was removed but is
// still held elsewhere is still answered.
VObjectPtr VOList::last() { return lastVO.lock(); }

int32_t VOList::size() const { return list.size(); }

void VOList::sort() { list.sort(); }

VObjectPtr VOList::getByID(int32_t id) { return findByID(id, false); }

VObjectPtr VOList::getByName(std::string_view name) { return getByTextID(util::Utf16::hash(name)); }

VObjectPtr VOList::getByTextID(int32_t id) { return findByID(id, true); }

// Searches depth first: this list itself, then each child followed at once by its subtree, so the
// first match in list order wins. namedOnly skips ids that are not marked as text ids, so the hash
// of a name does not match an object that merely has the same plain number.
VObjectPtr VOList::findByID(int32_t id, bool namedOnly) {
    if (ID == id && (textID || !namedOnly)) {
        return std::static_pointer_cast<VObject>(weak_from_this().lock());
    }
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            return nullptr;
        }
        if (child->getID() == id && (child->hasTextID() || !namedOnly)) {
            return child;
        }
        if (auto* sub = dynamic_cast<VOList*>(child.get())) {
            if (auto found = sub->findByID(id, namedOnly)) {
                return found;
            }
        }
    }
}

// Climbs from parent to parent and searches the whole subtree of each, so a match in the nearest
// enclosing list wins. The climb ends at the first parent that is not a VOList.
VObjectPtr VOList::lookDown(std::string_view name) {
    auto p = std::dynamic_pointer_cast<VOList>(getParent());
    while (p) {
        if (auto found = p->getByName(name)) {
            return found;
        }
        p = std::dynamic_pointer_cast<VOList>(p->getParent());
    }
    return nullptr;
}

// ---- animations ----

std::shared_ptr<core::TimerAnimator> VOList::animate(
    int64_t time, int64_t delay, const std::shared_ptr<event::Event>& event,
    const std::vector<std::shared_ptr<core::Animated>>& animated) {
    auto animator = std::make_shared<core::TimerAnimator>(static_cast<float>(time));
    animator->setDelay(static_cast<float>(delay));
    // Set before addTask, which then finds a parent and leaves it alone.
    animator->setParent(weak_from_this());
    animator->setAutokill(true);
    addTask(animator);
    for (const auto& task : animated) {
        // A null task is reported by the animator ("null task adding") and skipped.
        animator->addTask(task);
    }
    animator->setEvent(event);
    // Started last, when the delay, the tasks and the event are all in place.
    animator->start();
    return animator;
}

std::shared_ptr<core::TimerAnimator> VOList::animate(
    int64_t time, int64_t delay, const std::vector<std::shared_ptr<core::Animated>>& animated) {
    return animate(time, delay, nullptr, animated);
}

std::shared_ptr<core::TimerAnimator> VOList::animate(
    int64_t time, const std::shared_ptr<event::Event>& event,
    const std::vector<std::shared_ptr<core::Animated>>& animated) {
    return animate(time, 0, event, animated);
}

std::shared_ptr<core::TimerAnimator> VOList::animate(
    int64_t time, const std::vector<std::shared_ptr<core::Animated>>& animated) {
    return animate(time, 0, nullptr, animated);
}

std::shared_ptr<core::TimerAnimator> VOList::schedule(int64_t time,
                                                      const std::shared_ptr<event::Event>& event) {
    // With nothing to animate the animator is a plain timer, and the event is its one effect.
    return animate(time, 0, event, {});
}

// ---- focus ----

bool VOList::isFocusable(const VObjectPtr& child) {
    auto* vo = dynamic_cast<IVObject*>(child.get());
    // The CHECK event comes last because it runs the child's own code. A nested list answers it
    // through canFocus, so it counts only when something inside it can take the focus.
    return vo != nullptr && vo->enabled() && vo->visible() &&
           vo->process(focusEvent(focusEventCheck));
}

// More than a getter: a focus that was disabled or hidden is told LOST and dropped, and a missing
// one is replaced through switchFocusNext, so a call can send events. Null means that no child can
// take the focus.
IVObjectPtr VOList::getFocus() {
    IVObjectPtr f = focus.lock();
    if (f && (!f->enabled() || !f->visible())) {
        f->process(focusEvent(focusEventLost));
        // Cleared before the search, so that setFocus finds no old focus and does not send LOST a
        // second time, and the search starts at index 0.
        focus.reset();
        f = nullptr;
    }
    if (!f) {
        switchFocusNext();
        f = focus.lock();
    }
    return f;
}

// Sends LOST to the old object, GET to the new one and then CHANGED with both. Null is allowed and
// leaves the list without a focus. Setting the present focus again sends nothing.
void VOList::setFocus(const IVObjectPtr& f) {
    const IVObjectPtr old = focus.lock();
    if (old == f) {
        return;
    }
    if (old) {
        old->process(focusEvent(focusEventLost));
    }
    if (f) {
        f->process(focusEvent(focusEventGet));
    }
    focusChange->oldFocus = old;
    focusChange->newFocus = f;
    // In a disabled list dispatch returns at once, so the focus still moves but CHANGED is not
    // delivered.
    dispatch(focusEvent(focusEventChanged));
    // Assigned last: while the three events run, the field still holds the old object.
    focus = f;
}

bool VOList::canFocus() {
    if (!enabled()) {
        return false;
    }
    for (int32_t i = size() - 1; i >= 0;) {
        // Asking a child may have shortened the list, so i is pulled back to the last index; an
        // empty list gives -1, and childAt then ends the walk.
        i = std::min(i, size() - 1);
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (isFocusable(child)) {
            return true;
        }
        i = nextIndex(child.get(), i, -1);
    }
    return false;
}

// Follows the focus through nested lists to the innermost object. A nested list without a focus of
// its own gives null, not the list. The test against this stops a list that is its own focus from
// calling itself forever.
IVObjectPtr VOList::getTopFocusObject() {
    IVObjectPtr f = getFocus();
    if (auto* sub = dynamic_cast<VOList*>(f.get()); sub != nullptr && sub != this) {
        return sub->getTopFocusObject();
    }
    return f;
}

// Tries the children after the focus up to the end, then those before it going down: with 5
// children and the focus at 2 the order is 3, 4, 1, 0. Without a focus, or with one that has left
// the list, at is -1 and the first loop covers all children. When none will take it, the focus
// stays as it was.
bool VOList::switchFocusNext() {
    const IVObjectPtr f = focus.lock();
    const int32_t at = f ? getIndex(f.get()) : -1;
    for (int32_t i = at + 1; i < size(); ++i) {
        const VObjectPtr child = childAt(i);
        if (child && isFocusable(child)) {
            setFocus(std::dynamic_pointer_cast<IVObject>(child));
            return true;
        }
    }
    for (int32_t i = std::min(at - 1, size() - 1); i >= 0; --i) {
        const VObjectPtr child = childAt(i);
        if (child && isFocusable(child)) {
            setFocus(std::dynamic_pointer_cast<IVObject>(child));
            return true;
        }
    }
    return false;
}

bool VOList::switchFocusNext(int32_t dx, int32_t dy) {
    // getFocus may have to choose a focus first; the move then starts from that one.
    const IVObjectPtr f = getFocus();
    if (!f) {
        return false;
    }
    const geom::Rectangle from = f->getRect(nullptr);
    IVObjectPtr best;
    float bestScore = -1.0f;
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        // The present focus is left out, or it could be picked as its own neighbour.
        if (child.get() == static_cast<VObject*>(f.get()) || !isFocusable(child)) {
            continue;
        }
        const geom::Rectangle to = child->getRect(nullptr);
        const geom::Rectangle u = from.union_(to);
        // The width of the union less both widths is the empty space between the two: from at x 0
        // and to at x 30, each 10 wide, give 40 - 10 - 10 = 20. Overlapping or touching objects
        // would give 0 or less, so 1 is the floor and keeps the products below positive.
        const int32_t gapX = std::max(1, Numbers::wrapSub(Numbers::wrapSub(u.width, to.width), from.width));
        const int32_t gapY =
            std::max(1, Numbers::wrapSub(Numbers::wrapSub(u.height, to.height), from.height));
        // The centre of the union lies on the side where the candidate sticks out. In the same
        // example it is 20 against 5 for the starting object, so ddx is 15 for dx 1 and -15 for dx
        // -1, and the candidate counts only when moving right.
        const int32_t ddx = Numbers::wrapMul(
            Numbers::wrapSub(Numbers::wrapAdd(u.x, u.width / 2), Numbers::wrapAdd(from.x, from.width / 2)), dx);
        const int32_t ddy = Numbers::wrapMul(
            Numbers::wrapSub(Numbers::wrapAdd(u.y, u.height / 2), Numbers::wrapAdd(from.y, from.height / 2)), dy);
        // A candidate that does not stick out in the wanted direction is passed over. The sum is
        // made in 64 bits so that two large shifts cannot overflow.
        if ((ddx < 0 && ddy < 0) || int64_t{ddx} + ddy <= 0) {
            continue;
        }
        // The gap along the direction counts once, the gap across it squared.
        const auto gx = static_cast<float>(gapX);
        const auto gy = static_cast<float>(gapY);
        // Moving right, a candidate 20 away in the same row scores 20 * 1 = 20, while one 2 away
        // but 5 lower scores 2 * 25 = 50, so the one in the row wins.
        const float score = (dx != 0 ? gx : gx * gx) * (dy != 0 ? gy : gy * gy);
        // The negative start value means that nothing is chosen yet. On a tie the child with the
        // lower index stays.
        if (bestScore < 0.0f || score < bestScore) {
            bestScore = score;
            best = std::dynamic_pointer_cast<IVObject>(child);
        }
    }
    if (!best) {
        return false;
    }
    setFocus(best);
    return true;
}

void VOList::disable() {
    if (const IVObjectPtr f = focus.lock()) {
        // The focused child is told LOST, but the list still remembers it.
        f->process(focusEvent(focusEventLost));
    }
    setEnabled(false);
}

// ---- events ----

namespace {

// Whether the object shows the pointer's highlight: its own state, or, for a list, one of its
// interactive children's.
bool showsHighlight(IVObject& o) {
    if (o.getState() == ivo::Stateable::State::HIGHLIGHTED) {
        return true;
    }
    // A list may show no highlight of its own while something deep inside it does, hence the
    // recursion.
    if (auto* l = dynamic_cast<VOList*>(&o)) {
        for (int32_t i = 0; i < l->size(); ++i) {
            if (auto* child = dynamic_cast<IVObject*>(l->get(i).get());
                child != nullptr && child->enabled() && child->visible() && showsHighlight(*child)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool VOList::dispatch(const std::shared_ptr<event::Event>& e) {
    if (!e || !enabled()) {
        return false;
    }
    if (auto key = std::dynamic_pointer_cast<KeyEvent>(e)) {
        // The focused child or the handler gets the key first. Only a release they leave unused
        // steers the focus, so an unused press answers false and moves nothing. Key events do not
        // reach the pointer routing below.
        if (process(key)) {
            return true;
        }
        if (key->getID() != KeyEvent::KEY_RELEASED) {
            return false;
        }
        switch (key->getKeyCode()) {
            case KeyEvent::VK_TAB:
                return switchFocusNext();
            case KeyEvent::VK_LEFT:
                return switchFocusNext(-1, 0);
            case KeyEvent::VK_UP:
                return switchFocusNext(0, -1);
            case KeyEvent::VK_RIGHT:
                return switchFocusNext(1, 0);
            case KeyEvent::VK_DOWN:
                return switchFocusNext(0, 1);
            default:
                return false;
        }
    }
    if (auto mouse = std::dynamic_pointer_cast<event::MouseEvent>(e)) {
        // A derived class that is also a MouseHandler sees the pointer before its children and can
        // keep the event from them.
        if (auto* handlerSelf = dynamic_cast<event::MouseHandler*>(this)) {
            if (handlerSelf->process(mouse)) {
                return true;
            }
        }
    }
    if (dynamic_cast<const event::UpEvent*>(e.get()) != nullptr) {
        // From the highest z down; the first child that takes the event ends the routing.
        // A pointer move that a child took still goes on to the children below it that show
        // a highlight: the pointer may have jumped between two frames from one of them
        // straight onto the child that took it, and the one it left must see the move to let
        // its highlight go (the move is consumed by then, so none of them takes the pointer).
        const auto* mouse = dynamic_cast<const event::MouseEvent*>(e.get());
        const bool move = mouse != nullptr && mouse->getID() == event::MouseEvent::MOUSE_MOVED;
        bool taken = false;
        for (int32_t i = size() - 1; i >= 0;) {
            i = std::min(i, size() - 1);
            const VObjectPtr child = childAt(i);
            if (!child) {
                break;
            }
            // A child hidden only for a blink's dark half takes the pointer as if shown: the
            // player clicks what they see blinking, and routing by the phase lost such clicks
            // at random.
            if (auto* vo = dynamic_cast<IVObject*>(child.get());
                vo != nullptr && vo->enabled() && (vo->visible() || vo->isHiddenByBlink()) &&
                (!taken || showsHighlight(*vo))) {
                if (vo->dispatch(e)) {
                    if (!move) {
                        return true;
                    }
                    // With children A, B and C, where C takes the move and A alone is highlighted,
                    // B is now skipped and A still sees the move.
                    taken = true;
                }
            }
            // The child's handler may have removed it or others, so the next index down is worked
            // out afresh.
            i = nextIndex(child.get(), i, -1);
        }
        if (taken) {
            return true;
        }
    }
    // What no child took goes the way of any interactive object's events (a child may have
    // disabled the list meanwhile: that check comes first there too).
    return IVObject::dispatch(e);
}

bool VOList::process(const std::shared_ptr<KeyEvent>& e) {
    const IVObjectPtr f = getFocus();
    // A list that is its own focus answers through its handler; dispatching to itself would come
    // straight back here without end.
    if (f && f.get() != this) {
        return f->dispatch(e);
    }
    return handler->process(e, this);
}

bool VOList::process(const std::shared_ptr<FocusEvent>& e) {
    if (!e) {
        return false;
    }
    // The handler hears of each focus event first, and its answer does not affect the result.
    handler->process(e, this);
    switch (e->getID()) {
        case FocusEvent::TYPE::LOST: {
            // Reads the field directly: getFocus could choose and announce a new focus while the
            // list is losing its own. GET below wants exactly that choice.
            const IVObjectPtr f = focus.lock();
            return f && f.get() != this ? f->process(e) : false;
        }
        case FocusEvent::TYPE::GET: {
            const IVObjectPtr f = getFocus();
            return f && f.get() != this ? f->process(e) : false;
        }
        case FocusEvent::TYPE::CHECK:
            return canFocus();
        default:
            return false;
    }
}

bool VOList::process(const std::shared_ptr<event::KQEvent>&) { return false; }

// ---- per frame ----

void VOList::update(int64_t dt) {
    int32_t maxZ = std::numeric_limits<int32_t>::min();
    bool unsorted = false;
    for (int32_t i = 0;;) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (!child->hasParent(this)) {
            // Deleted, or taken by another holder: dropped without touching its parent link.
            removeChildAt(i, child);
            // i stays as it is, because the follower has moved into this place.
            continue;
        }
        if (auto* task = child->asUpdatable()) {
            task->update(dt);
        }
        // Asked after the update, so a child that finishes in this frame also leaves in it.
        if (auto* timed = child->asTimed(); timed != nullptr && timed->finished() && timed->autokill()) {
            // The child's update may have shifted the list, so its present place is looked up. If
            // it was at 0 and has already gone, the answer is -1; removeChildAt then finds nothing
            // and max brings i back to 0.
            const int32_t at = nextIndex(child.get(), i, 0);
            removeChildAt(at, child);
            i = std::max(0, at);
            continue;
        }
        // maxZ is the highest z so far, so a lower one behind it shows disorder: with z 1, 3, 2
        // the last child sets the flag.
        if (child->z < maxZ) {
            unsorted = true;
        } else {
            maxZ = child->z;
        }
        i = nextIndex(child.get(), i, 1);
    }
    updateTasks(dt);
    // Sorting waits for the end of the walk, since a new order in the middle of it would skip some
    // children and repeat others.
    if (unsorted) {
        sort();
    }
}

void VOList::updateTasks(int64_t dt) { tasks.update(dt); }

void VOList::draw(core::Render& render, int px, int py) {
    if (!prepare(render, px, py)) {
        return;
    }
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        // A child that another holder has taken stays listed until the next update; without this
        // test both holders would draw it.
        if (child->hasParent(this) && child->visible()) {
            const int32_t dx = child->getAlignDX();
            const int32_t dy = child->getAlignDY();
            // The child gets its position with the alignment shift already added.
            child->draw(render, Numbers::wrapAdd(child->x, dx), Numbers::wrapAdd(child->y, dy));
        }
    }
    release(render);
}

// ---- geometry ----

const geom::Rectangle& VOList::getBounds() {
    // Empty doubles as "not computed", so a list without visible children walks them again on each
    // call.
    if (bounds.isEmpty()) {
        bool first = true;
        for (int32_t i = 0;; ++i) {
            const VObjectPtr child = childAt(i);
            if (!child) {
                break;
            }
            if (!child->visible()) {
                continue;
            }
            const geom::Rectangle r = child->getRect();
            if (first) {
                // The first rectangle replaces the old contents, so the cleared position 0, 0 has
                // no part in the result. Children at x 10 and x 30, each 5 wide, give x 10 and
                // width 25.
                bounds.setBounds(r);
                first = false;
            } else {
                bounds.add(r);
            }
        }
    }
    return bounds;
}

// getBounds recomputes only from an empty rectangle, so a change to a child's place, size or
// visibility shows in the bounds only after a call to this.
void VOList::invalidate() { bounds.setBounds(0, 0, 0, 0); }

int32_t VOList::getAlignDX() {
    // The width first: it rebuilds the bounds that the last term reads.
    const int32_t w = getWidth();
    const int32_t bx = bounds.x;
    // Each product is truncated by itself: with absalign 0, width 5, bounds.x 5 and align 0.5 the
    // shift is 0 - 2 - 2 = -4, not -5.
    return Numbers::wrapSub(
        Numbers::wrapSub(absalign.x, Numbers::toInt(static_cast<float>(w) * align.x)),
        Numbers::toInt(static_cast<float>(bx) * align.x));
}

int32_t VOList::getAlignDY() {
    // The same order as for the width: the height is asked for before bounds.y is read, or y could
    // come from a cleared rectangle.
    const int32_t h = getHeight();
    const int32_t by = bounds.y;
    return Numbers::wrapSub(
        Numbers::wrapSub(absalign.y, Numbers::toInt(static_cast<float>(h) * align.y)),
        Numbers::toInt(static_cast<float>(by) * align.y));
}

// The list's own rectangle is not tested, so a point in a gap between children is no hit. Hidden
// children do not count, and the point is passed on unchanged.
bool VOList::hit(int32_t px, int32_t py) {
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            return false;
        }
        if (child->visible() && child->hit(px, py)) {
            return true;
        }
    }
}

bool VOList::hit(int32_t px, int32_t py, int32_t w, int32_t h) {
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            return false;
        }
        if (child->visible() && child->hit(px, py, w, h)) {
            return true;
        }
    }
}

// The same walk with the children's pixel tests: one visible child with a pixel that passes is
// enough.
bool VOList::hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) {
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            return false;
        }
        if (child->visible() && child->hitAlpha(px, py, alphaLimit)) {
            return true;
        }
    }
}

bool VOList::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) {
    for (int32_t i = 0;; ++i) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            return false;
        }
        if (child->visible() && child->hitAlpha(px, py, w, h, alphaLimit)) {
            return true;
        }
    }
}

// ---- configuration ----

namespace {

// How many list inits are running on this thread, one inside the other: each child record
// that is a list is built by a nested init.
thread_local int32_t initDepth = 0;
// The texts of the records the outermost list's building has named so far: a list nested
// in a list names its children by texts its own text was made of, so without them a tree
// nested n deep would be walked n times.
thread_local xml::Attributes::TextHashes* namedTexts = nullptr;

// Counts the nesting by scope, so the count also falls when an exception leaves init.
struct InitDepth {
    InitDepth() {
        // Only the outermost instance lends out its map; nested ones find the pointer set and
        // share it.
        if (initDepth++ == 0) namedTexts = &texts;
    }
    ~InitDepth() {
        // The pointer is cleared before the map it names is destroyed with this object.
        if (--initDepth == 0) namedTexts = nullptr;
    }
    // A copy would lower the count a second time when it is destroyed.
    InitDepth(const InitDepth&) = delete;
    InitDepth& operator=(const InitDepth&) = delete;
    xml::Attributes::TextHashes texts;
};

}  // namespace

void VOList::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    // Declared first, so that the whole of init, with the nested inits it sets off, runs under the
    // raised count.
    const InitDepth depth;
    IVObject::init(a, res);
    if (a.get("init.clear", false)) {
        clear();
    }
    // Past the limit only the children are given up; the list's own attributes have been read by
    // now.
    if (a.hasChilds() && initDepth > MAX_INIT_DEPTH) {
        // Templates used inside templates can nest records far deeper than a file does.
        core::Log::error(this, "child records nested deeper than " + std::to_string(MAX_INIT_DEPTH) +
                                   " lists are not built");
    } else if (a.hasChilds()) {
        // The outermost list hands the pictures of the whole tree to the scope first, so
        // that they decode side by side while the children are built one by one.
        if (initDepth == 1 && res) {
            res->prefetchImages(a);
        }
        // init.remove takes a child that is found out of the list and, unless init.add is false,
        // puts it back at the end. With init.add false, records that match nothing are passed over
        // and no object is made for them.
        const bool removeFirst = a.get("init.remove", false);
        const bool addNew = a.get("init.add", true);
        for (const auto& c : a.getChilds()) {
            if (!c) {
                continue;
            }
            // A record without an id is named by its text: by the hash of it, made in one
            // walk of the records this building has not named yet.
            const auto id = c->getValue("id");
            const int32_t idHash = id ? util::Utf16::hash(*id) : xml::Attributes::textHash(c, namedTexts);
            // A match is configured again instead of being built twice, so the same records can be
            // applied to a list repeatedly.
            const VObjectPtr found = getByTextID(idHash);
            if (found) {
                if (removeFirst) {
                    // This reaches direct children only. A match deeper down stays in its own list
                    // until add below gives it this parent, after which that list's update drops
                    // it.
                    remove(found);
                }
                found->init(*c, res);
                // The search starts with this list itself, so a record may name it, and it must
                // not become its own child.
                if (removeFirst && addNew && found.get() != this) {
                    add(found);
                }
            } else if (addNew) {
                const auto className = c->getValue("class");
                if (!className) {
                    // A missing or unregistered class ends this list's init with an exception,
                    // while a failure inside the creator is logged and costs that one child.
                    throw core::Exception("child element " + (id ? *id : c->toString()) + " names no class");
                }
                const auto creator = xml::VOFactory::get(*className);
                if (!creator) {
                    throw core::Exception("class " + *className + " is not registered");
                }
                VObjectPtr vo;
                try {
                    vo = creator(*c, res);
                } catch (const std::exception& e) {
                    core::Log::error(this, e);
                    continue;
                }
                if (!vo) {
                    core::Log::error(this, "failed to create class " + *className);
                    continue;
                }
                // Marked with the hash that was searched for above, so the next init with the same
                // record finds this object.
                vo->setTextID(idHash);
                add(vo);
            }
        }
    }
    // Children that were configured again may have moved or changed size without passing through
    // add or remove.
    invalidate();
}

}  // namespace kq::vo
