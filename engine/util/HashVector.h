#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/util/Comparable.h"
#include "engine/util/SortedVector.h"

namespace kq::util {

// One record of a HashVector: an object filed under a 32-bit key (by default the object's
// hash).
class HashVectorElement : public core::Object, public Comparable {
public:
    int32_t key;
    core::ObjectPtr obj;

    HashVectorElement(int32_t key, core::ObjectPtr obj) : key(key), obj(std::move(obj)) {}
    // Filed under the object's hash (0 for null).
    explicit HashVectorElement(core::ObjectPtr obj);

    // Holds `o` and takes its hash as the key.
    void set(core::ObjectPtr o);

    // By key, in true numeric order (a plain 32-bit difference would wrap for keys far
    // apart and file them in the wrong order). Against an object that is not an element,
    // that object's hash stands for its key.
    int32_t compareTo(const core::Object& other) const override;
    // Same key and equal objects.
    bool equals(const core::Object& other) const override;
    int32_t hashCode() const override { return key; }
    std::string toString() const override;

    static int32_t hashOf(const core::ObjectPtr& o) { return o ? o->hashCode() : 0; }
};

// A list of elements kept in ascending key order, looked up by bisection on the key.
// get and remove by key or object hide the list's access by index: use elementAt,
// getValue and removeAt for that.
class HashVector : public SortedVector<HashVectorElement> {
    using Base = SortedVector<HashVectorElement>;

public:
    using Element = HashVectorElement;
    using ElementPtr = std::shared_ptr<Element>;

    using Base::Base;
    using Base::remove;

    // Insertion index by key within from..to (the same bisection as the sorted list's).
    int32_t findLess(const ElementPtr& o, int32_t from, int32_t to) const override;
    // Index of an element with exactly this key within from..to, or -1.
    int32_t findEq(int32_t key, int32_t from, int32_t to) const;

    // The object filed under the key (or under the object's hash), or null.
    core::ObjectPtr get(int32_t key) const;
    core::ObjectPtr get(const core::ObjectPtr& object) const;
    // Removes the element filed under the key and answers its object, or null.
    core::ObjectPtr remove(int32_t key);
    // Removes the element filed under the object's hash; answers whether there was one.
    bool remove(const core::ObjectPtr& object);

    // The object of element i; fails with IndexOutOfBoundsException for a bad index.
    core::ObjectPtr getValue(int32_t i) const;
    // Element i takes obj and its hash as the key, and moves to its place in key order.
    void setValue(int32_t i, core::ObjectPtr obj);

    // Files obj under the key (or under the object's hash): replaces the object of an
    // element with that key and answers the object it held, else adds an element and
    // answers null.
    core::ObjectPtr put(int32_t key, core::ObjectPtr obj);
    core::ObjectPtr put(const core::ObjectPtr& object, core::ObjectPtr obj);

private:
    int32_t findEqLocked(int32_t key, int32_t from, int32_t to) const;
};

}  // namespace kq::util
