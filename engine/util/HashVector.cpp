/*
 * Keeps elements in ascending order of a signed 32-bit key and finds them by bisection. Calls that
 * take an object reduce it to its hash, so different objects with equal hashes land on the same
 * key. Each public lookup or edit holds mutex_ while it searches and changes the list;
 * findEqLocked relies on its caller for that lock. Placing an element is left to the sorted base
 * list.
 */
#include "engine/util/HashVector.h"

#include <algorithm>
#include <mutex>

namespace kq::util {

namespace {

int32_t compareKeys(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

struct Found {
    bool found;   // an element with the key is at pos
    int32_t pos;  // else: the insertion index
};

// Bisection on the keys within from..to, as the sorted list bisects on compareTo.
Found bisect(const GapBuffer<std::shared_ptr<HashVectorElement>>& items, int32_t key, int32_t from, int32_t to) {
    const auto n = static_cast<int64_t>(items.size());
    // lo and hi sit just outside the open range, so mid is never either of them. Keys 10, 20, 30,
    // 40 searched for 25 start at lo -1, hi 4, probe 1 and then 2, and end with hi 2, the
    // insertion index. An empty list gives -1 and 0, skips the loop and answers 0.
    int64_t lo = std::max<int64_t>(from, 0) - 1;
    int64_t hi = std::min<int64_t>(to, n - 1) + 1;
    while (hi > lo + 1) {
        const int64_t mid = (lo + hi) >> 1;
        const int32_t c = compareKeys(items[static_cast<std::size_t>(mid)]->key, key);
        if (c > 0) {
            hi = mid;
        } else if (c == 0) {
            // Among equal keys this is whichever one the probes meet, not necessarily the first.
            return {true, static_cast<int32_t>(mid)};
        } else {
            lo = mid;
        }
    }
    return {false, static_cast<int32_t>(hi)};
}

}  // namespace

// Members initialise in declaration order, key before obj, so the hash is read before o is moved
// from.
HashVectorElement::HashVectorElement(core::ObjectPtr o) : key(hashOf(o)), obj(std::move(o)) {}

void HashVectorElement::set(core::ObjectPtr o) {
    key = hashOf(o);
    obj = std::move(o);
}

int32_t HashVectorElement::compareTo(const core::Object& other) const {
    const auto* element = dynamic_cast<const HashVectorElement*>(&other);
    return compareKeys(key, element != nullptr ? element->key : other.hashCode());
}

bool HashVectorElement::equals(const core::Object& other) const {
    const auto* element = dynamic_cast<const HashVectorElement*>(&other);
    if (element == nullptr || element->key != key) return false;
    // With a null on either side, the objects are equal only when both are null.
    if (!obj || !element->obj) return obj == element->obj;
    return obj->equals(*element->obj);
}

std::string HashVectorElement::toString() const {
    return std::to_string(key) + "=" + (obj ? obj->toString() : std::string("null"));
}

int32_t HashVector::findLess(const ElementPtr& o, int32_t from, int32_t to) const {
    std::lock_guard guard(mutex_);
    // A null element searches for key 0, the hash given to a null object.
    return bisect(items_, o ? o->key : 0, from, to).pos;
}

int32_t HashVector::findEqLocked(int32_t key, int32_t from, int32_t to) const {
    const Found f = bisect(items_, key, from, to);
    return f.found ? f.pos : -1;
}

int32_t HashVector::findEq(int32_t key, int32_t from, int32_t to) const {
    std::lock_guard guard(mutex_);
    return findEqLocked(key, from, to);
}

core::ObjectPtr HashVector::get(int32_t key) const {
    std::lock_guard guard(mutex_);
    const int32_t i = findEqLocked(key, 0, static_cast<int32_t>(items_.size()) - 1);
    // Null can also mean that the key is present and holds a null object.
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)]->obj;
}

core::ObjectPtr HashVector::get(const core::ObjectPtr& object) const { return get(Element::hashOf(object)); }

core::ObjectPtr HashVector::remove(int32_t key) {
    std::lock_guard guard(mutex_);
    const int32_t i = findEqLocked(key, 0, static_cast<int32_t>(items_.size()) - 1);
    if (i < 0) return nullptr;
    // Takes its own reference before the erase, which may drop the last one to the element.
    core::ObjectPtr o = items_[static_cast<std::size_t>(i)]->obj;
    items_.erase(static_cast<std::size_t>(i));
    return o;
}

bool HashVector::remove(const core::ObjectPtr& object) {
    std::lock_guard guard(mutex_);
    const int32_t i = findEqLocked(Element::hashOf(object), 0, static_cast<int32_t>(items_.size()) - 1);
    if (i < 0) return false;
    items_.erase(static_cast<std::size_t>(i));
    return true;
}

core::ObjectPtr HashVector::getValue(int32_t i) const {
    std::lock_guard guard(mutex_);
    checkIndex("getValue", i);
    return items_[static_cast<std::size_t>(i)]->obj;
}

void HashVector::setValue(int32_t i, core::ObjectPtr obj) {
    std::lock_guard guard(mutex_);
    // Checked before anything is removed, so a bad index leaves the list as it was.
    checkIndex("setValue", i);
    // A new key may belong elsewhere: the element is filed again, or bisection would miss it.
    ElementPtr element = removeAt(i);
    element->set(std::move(obj));
    addElement(std::move(element));
}

core::ObjectPtr HashVector::put(int32_t key, core::ObjectPtr obj) {
    std::lock_guard guard(mutex_);
    const int32_t i = findEqLocked(key, 0, static_cast<int32_t>(items_.size()) - 1);
    if (i >= 0) {
        // The key stays, so the element keeps its place; the swap leaves the old object in the
        // parameter, ready to be returned.
        std::swap(items_[static_cast<std::size_t>(i)]->obj, obj);
        return obj;
    }
    addElement(std::make_shared<Element>(key, std::move(obj)));
    return nullptr;
}

core::ObjectPtr HashVector::put(const core::ObjectPtr& object, core::ObjectPtr obj) {
    return put(Element::hashOf(object), std::move(obj));
}

}  // namespace kq::util
