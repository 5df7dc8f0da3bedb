#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Object.h"
#include "engine/util/Comparable.h"
#include "engine/util/GapBuffer.h"

namespace kq::util {

namespace detail {

[[noreturn]] void throwIndexOutOfRange(const char* what, int32_t index, std::size_t size);

// Element order for sorting: the elements' own compareTo (through Comparable), or the
// value's operator< for plain value types; null first.
template <class T>
int32_t compareElements(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (!a || !b) return a == b ? 0 : (!a ? -1 : 1);
    if constexpr (std::is_base_of_v<Comparable, T> && std::is_base_of_v<core::Object, T>) {
        return a->compareTo(*b);
    } else if constexpr (std::is_base_of_v<core::Object, T>) {
        return Comparable::compare(a.get(), b.get());
    } else if constexpr (std::totally_ordered<T>) {
        return *a < *b ? -1 : (*b < *a ? 1 : 0);
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* ordered = dynamic_cast<const Comparable*>(a.get());
        const auto* other = dynamic_cast<const core::Object*>(b.get());
        if (ordered == nullptr || other == nullptr) throw core::Exception("list element is not comparable");
        return ordered->compareTo(*other);
    } else {
        throw core::Exception("list element is not comparable");
    }
}

// Element equality for searching: the same object, or equals() for objects, or the value's
// operator== for plain value types; null equals only null.
template <class T>
bool equalElements(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if constexpr (std::is_base_of_v<core::Object, T>) {
        return a->equals(*b);
    } else if constexpr (std::equality_comparable<T>) {
        return *a == *b;
    } else {
        return false;
    }
}

}  // namespace detail

// The engine's list: a growable array of shared references (duplicates and nulls allowed).
// Every operation holds the list's own lock for its duration, so single operations are
// safe between threads (the window thread appends events while the main thread drains
// them). A sequence of operations is not atomic: walks go by index and re-read the size at
// each step, or hold lock() for the whole sequence. The lock is recursive, so code called
// back under it (a compareTo, an equals) may use the list again.
//
// Vector<> holds any objects; Vector<Screen> holds typed references.
template <class T = core::Object>
class Vector : public core::Object {
public:
    using Element = T;
    using Ptr = std::shared_ptr<T>;
    static constexpr int32_t kDefaultCapacity = 10;

    // Room for initialCapacity elements; when full the room doubles, or grows by
    // capacityIncrement when that is positive.
    explicit Vector(int32_t initialCapacity = kDefaultCapacity, int32_t capacityIncrement = 0)
        : capacity_(std::max(initialCapacity, 0)), increment_(capacityIncrement) {
        items_.reserve(static_cast<std::size_t>(capacity_));
    }
    Vector(std::initializer_list<Ptr> items) : Vector(std::max<int32_t>(kDefaultCapacity, static_cast<int32_t>(items.size()))) {
        items_.assign(items.begin(), items.end());
    }
    Vector(const Vector& other) : core::Object(other) {
        std::lock_guard guard(other.mutex_);
        items_ = other.items_;
        capacity_ = other.capacity_;
        increment_ = other.increment_;
    }
    Vector& operator=(const Vector& other) {
        if (this == &other) return *this;
        std::vector<Ptr> copy = other.toVector();  // one lock at a time: no lock order to keep
        assign(std::move(copy));
        return *this;
    }
    ~Vector() override = default;

    // Holds the list's lock while the returned guard lives: makes a sequence atomic.
    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex_); }

    int32_t size() const {
        std::lock_guard guard(mutex_);
        return static_cast<int32_t>(items_.size());
    }
    bool isEmpty() const {
        std::lock_guard guard(mutex_);
        return items_.empty();
    }
    int32_t capacity() const {
        std::lock_guard guard(mutex_);
        return capacity_;
    }

    // Appends (a sorted list inserts in order instead); answers whether it was taken.
    bool add(Ptr o) { return addElement(std::move(o)); }
    virtual bool addElement(Ptr o) {
        std::lock_guard guard(mutex_);
        ensureRoom(items_.size() + 1);
        items_.push_back(std::move(o));
        return true;
    }
    // addElement for each item in order.
    virtual void addAll(const std::vector<Ptr>& items) {
        std::lock_guard guard(mutex_);
        for (const Ptr& o : items) addElement(o);
    }
    virtual void addAll(const Vector& other) { addAll(other.toVector()); }

    // Inserts at index i (0..size); fails with IndexOutOfBoundsException otherwise.
    virtual void insert(Ptr o, int32_t i) {
        std::lock_guard guard(mutex_);
        if (i < 0 || static_cast<std::size_t>(i) > items_.size()) detail::throwIndexOutOfRange("insert", i, items_.size());
        ensureRoom(items_.size() + 1);
        items_.insert(static_cast<std::size_t>(i), std::move(o));
    }
    // Replaces element i and answers the element it replaced.
    virtual Ptr set(Ptr o, int32_t i) {
        std::lock_guard guard(mutex_);
        checkIndex("set", i);
        std::swap(items_[static_cast<std::size_t>(i)], o);
        return o;
    }

    // Element i; fails with IndexOutOfBoundsException outside 0..size-1.
    Ptr get(int32_t i) const {
        std::lock_guard guard(mutex_);
        checkIndex("get", i);
        return items_[static_cast<std::size_t>(i)];
    }
    Ptr elementAt(int32_t i) const { return Vector::get(i); }

    // The last element, or null when empty.
    virtual Ptr last() const {
        std::lock_guard guard(mutex_);
        return items_.empty() ? nullptr : items_.back();
    }
    // Removes and answers the last element, or null when empty.
    virtual Ptr pop() {
        std::lock_guard guard(mutex_);
        if (items_.empty()) return nullptr;
        Ptr o = std::move(items_.back());
        items_.pop_back();
        return o;
    }

    // Removes the first element equal to o; answers whether there was one.
    bool remove(const Ptr& o) {
        std::lock_guard guard(mutex_);
        const int32_t i = indexOf(o);
        if (i < 0) return false;
        items_.erase(static_cast<std::size_t>(i));
        return true;
    }
    // Removes element i and answers it; fails with IndexOutOfBoundsException outside
    // 0..size-1.
    Ptr remove(int32_t i) {
        std::lock_guard guard(mutex_);
        checkIndex("remove", i);
        Ptr o = std::move(items_[static_cast<std::size_t>(i)]);
        items_.erase(static_cast<std::size_t>(i));
        return o;
    }
    Ptr removeAt(int32_t i) { return Vector::remove(i); }

    // Index of the first element equal to o at or after `from`, or -1.
    int32_t indexOf(const Ptr& o, int32_t from = 0) const {
        std::lock_guard guard(mutex_);
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < items_.size(); ++i) {
            if (detail::equalElements(items_[i], o)) return static_cast<int32_t>(i);
        }
        return -1;
    }
    bool contains(const Ptr& o) const { return indexOf(o) >= 0; }

    void clear() {
        std::lock_guard guard(mutex_);
        items_.clear();
    }

    // Exchanges elements i and j; fails with IndexOutOfBoundsException for a bad index.
    virtual void swap(int32_t i, int32_t j) {
        std::lock_guard guard(mutex_);
        checkIndex("swap", i);
        checkIndex("swap", j);
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
    }

    // Stable sort by the elements' compareTo: equal elements keep their order, and the
    // result is the one exchanging greater-before-smaller neighbours would give. A merge sort
    // (n log n however far an element moved): a scene sorts its thousands of children every
    // frame. A compareTo that is not a consistent order still ends in a permutation.
    virtual void sort() {
        std::lock_guard guard(mutex_);
        // Sorted in a copy, so that a compareTo that reads the list sees it whole.
        std::vector<Ptr> work = items_.toVector();
        if (work.size() > 1) {
            std::vector<Ptr> merged(work.size());
            for (std::size_t width = 1; width < work.size(); width *= 2) {
                for (std::size_t lo = 0; lo < work.size(); lo += 2 * width) {
                    const std::size_t mid = std::min(lo + width, work.size());
                    const std::size_t hi = std::min(lo + 2 * width, work.size());
                    std::size_t a = lo, b = mid, out = lo;
                    while (a < mid && b < hi) {
                        // The right one first only when the left compares greater: stable.
                        if (detail::compareElements(work[a], work[b]) > 0) {
                            merged[out++] = std::move(work[b++]);
                        } else {
                            merged[out++] = std::move(work[a++]);
                        }
                    }
                    while (a < mid) merged[out++] = std::move(work[a++]);
                    while (b < hi) merged[out++] = std::move(work[b++]);
                }
                work.swap(merged);
            }
        }
        items_ = std::move(work);
    }

    // Replaces all elements by `items`.
    void assign(std::vector<Ptr> items) {
        std::lock_guard guard(mutex_);
        ensureRoom(items.size());
        items_ = std::move(items);
    }

    // A copy of the elements, taken under the lock.
    std::vector<Ptr> toVector() const {
        std::lock_guard guard(mutex_);
        return items_.toVector();
    }

    // "[a, b, null]" with the elements' own texts.
    std::string toString() const override {
        std::lock_guard guard(mutex_);
        std::string out = "[";
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0) out += ", ";
            if (!items_[i]) {
                out += "null";
            } else if constexpr (std::is_base_of_v<core::Object, T>) {
                out += items_[i]->toString();
            } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
                out += std::string_view(*items_[i]);
            } else {
                out += "?";
            }
        }
        return out + "]";
    }

protected:
    void checkIndex(const char* what, int32_t i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) detail::throwIndexOutOfRange(what, i, items_.size());
    }
    // Grows the room by the list's rule until `needed` elements fit.
    void ensureRoom(std::size_t needed) {
        if (needed <= static_cast<std::size_t>(capacity_)) return;
        int64_t room = capacity_ + (increment_ > 0 ? increment_ : capacity_);
        room = std::max<int64_t>(room, static_cast<int64_t>(needed));
        capacity_ = static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX));
        items_.reserve(static_cast<std::size_t>(capacity_));
    }

    mutable std::recursive_mutex mutex_;
    // Held with a movable gap, so runs of insertions or removals at one place (appending,
    // a run of equal ranks in a sorted list) do not shift the whole tail each time.
    GapBuffer<Ptr> items_;
    int32_t capacity_;
    int32_t increment_;
};

extern template class Vector<core::Object>;

}  // namespace kq::util
