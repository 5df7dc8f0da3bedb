#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/util/Vector.h"

namespace kq::util {

// A list kept in ascending order of its elements' compareTo (z order for visual objects,
// score for the hall of fame), with cursors that survive insertions and removals during a
// walk. add/addElement insert in order; insert and set place an element where they are
// told, as in any list, and leave keeping the order to the caller.
//
// Equal ranks: a new element goes in front of the first equal element that the bisection
// of findLess hits, not at the end of the run of equals.
template <class T = core::Object>
class SortedVector : public Vector<T> {
    using Base = Vector<T>;

    // What cursors point to: cleared when the list goes, so a cursor never dangles.
    struct Anchor {
        explicit Anchor(SortedVector* l) : list(l) {}
        std::atomic<SortedVector*> list;
    };

public:
    using typename Base::Ptr;

    // A cursor: the element it stands on (obj), its index (-1 when off the list) and its
    // step (dir: 1 forward, -1 backward). A cursor finds its element again at each step,
    // so a walk goes on correctly when elements are added or removed under it; when its
    // element has left the list, the next step forward lands on the element that followed
    // it and the next step backward on the one before it. A cursor whose list is gone
    // stands nowhere.
    class Item {
    public:
        Ptr obj;
        int32_t index = -1;
        int32_t dir = 1;

        Item() = default;

        // The owning list, or null when the cursor has none (or it is gone).
        SortedVector* list() const { return owner_ ? owner_->list.load() : nullptr; }

        bool first() {
            SortedVector* l = list();
            return l != nullptr && l->getBegin(*this);
        }
        bool last() {
            SortedVector* l = list();
            return l != nullptr && l->getItem(*this, l->size() - 1);
        }
        bool next() {
            SortedVector* l = list();
            return l != nullptr && l->getNext(*this, dir);
        }
        bool prev() {
            SortedVector* l = list();
            return l != nullptr && l->getNext(*this, -dir);
        }
        bool hasNext() const { return hasNext(dir); }
        bool hasNext(int32_t step) const {
            const SortedVector* l = list();
            const int64_t to = int64_t{index} + step;
            return l != nullptr && to >= 0 && to < l->size();
        }
        bool hasPrev() const { return hasNext(-dir); }
        bool valid() const {
            const SortedVector* l = list();
            return l != nullptr && l->isValid(*this);
        }
        // Off the list: (null, -1).
        void reset() {
            obj = nullptr;
            index = -1;
        }
        // To index i with its element; false (and off the list) when i is not valid.
        bool set(int32_t i) {
            SortedVector* l = list();
            if (l == nullptr) {
                reset();
                return false;
            }
            return l->getItem(*this, i);
        }
        void set(Ptr o, int32_t i) {
            obj = std::move(o);
            index = i;
        }
        void setDir(int32_t d) { dir = d; }

    private:
        friend class SortedVector;
        std::shared_ptr<const Anchor> owner_;
    };

    explicit SortedVector(int32_t initialCapacity = Base::kDefaultCapacity, int32_t capacityIncrement = 0)
        : Base(initialCapacity, capacityIncrement), anchor_(std::make_shared<Anchor>(this)) {}
    SortedVector(const SortedVector& other) : Base(other), anchor_(std::make_shared<Anchor>(this)) {}
    SortedVector& operator=(const SortedVector& other) {
        Base::operator=(other);
        return *this;
    }
    ~SortedVector() override { anchor_->list.store(nullptr); }

    using Base::remove;
    using Base::sort;

    // Inserts o at findLess(o, 0, size - 1). Null is refused (false): it has no rank.
    bool addElement(Ptr o) override {
        if (!o) return false;
        std::lock_guard guard(this->mutex_);
        const auto n = static_cast<int32_t>(this->items_.size());
        const int32_t at = n == 0 ? 0 : findLess(o, 0, n - 1);
        this->ensureRoom(this->items_.size() + 1);
        this->items_.insert(static_cast<std::size_t>(at), std::move(o));
        return true;
    }

    // Empties this list and adds every element of `other` in order.
    virtual void sort(const Base& other) {
        std::vector<Ptr> items = other.toVector();
        std::lock_guard guard(this->mutex_);
        this->items_.clear();
        this->addAll(items);
    }

    // Insertion index of o within from..to by bisection: an element that compares greater
    // than o narrows from above, one that compares less from below, and an element of equal
    // rank ends the search at its index.
    virtual int32_t findLess(const Ptr& o, int32_t from, int32_t to) const {
        std::lock_guard guard(this->mutex_);
        const auto n = static_cast<int64_t>(this->items_.size());
        int64_t lo = std::max<int64_t>(from, 0) - 1;
        int64_t hi = std::min<int64_t>(to, n - 1) + 1;
        while (hi > lo + 1) {
            const int64_t mid = (lo + hi) >> 1;
            const int32_t c = detail::compareElements(this->items_[static_cast<std::size_t>(mid)], o);
            if (c > 0) {
                hi = mid;
            } else if (c == 0) {
                return static_cast<int32_t>(mid);
            } else {
                lo = mid;
            }
        }
        return static_cast<int32_t>(hi);
    }

    bool isValidIndex(int32_t i) const {
        std::lock_guard guard(this->mutex_);
        return i >= 0 && static_cast<std::size_t>(i) < this->items_.size();
    }
    bool isValid(const Item& item) const { return isValidIndex(item.index); }

    // A forward cursor on the first element.
    Item begin() { return item(0, 1); }
    // A backward cursor on the last element.
    Item end() { return item(this->size() - 1, -1); }
    // A cursor on `index` with step `dir` (off the list when the index is not valid).
    Item item(int32_t index, int32_t dir = 1) {
        Item it;
        it.dir = dir;
        getItem(it, index);
        return it;
    }

    bool getBegin(Item& item) { return getItem(item, 0); }
    // Puts the cursor on index i and its element; when i is not valid the cursor goes off
    // the list (null, -1) and the answer is false.
    bool getItem(Item& item, int32_t i) {
        std::lock_guard guard(this->mutex_);
        bind(item);
        return load(item, i);
    }
    // Reloads the cursor's element from its index.
    bool fetch(Item& item) {
        std::lock_guard guard(this->mutex_);
        bind(item);
        return load(item, item.index);
    }

    bool getNext(Item& item) { return getNext(item, 1); }
    bool getPrev(Item& item) { return getNext(item, -1); }
    // Moves the cursor `step` places from where its element is now and loads the element
    // there; false when it leaves the list or had no element.
    bool getNext(Item& item, int32_t step) {
        std::lock_guard guard(this->mutex_);
        bind(item);
        if (!item.obj) return false;
        const Place place = locate(item);
        return load(item, place.found ? place.pos + step : stepFromGap(place.pos, step));
    }

    // Removes the cursor's element and moves `step` from where it was: 1 lands on the
    // element that followed it, -1 on the one before it. Answers whether the cursor stands
    // on an element.
    bool remove(Item& item, int32_t step) {
        std::lock_guard guard(this->mutex_);
        bind(item);
        if (!item.obj) return false;
        const Place place = locate(item);
        if (place.found) this->items_.erase(static_cast<std::size_t>(place.pos));
        return load(item, stepFromGap(place.pos, step));
    }

    // In-place quicksort by compareTo, taking the first element of each range as its pivot;
    // elements of equal rank may change places. A range that is already in order is left as
    // it is, and the recursion goes into the smaller part only, so sorted input costs one
    // pass and the stack stays shallow whatever the input. Ranges are inclusive; a bad
    // range end fails with IndexOutOfBoundsException.
    virtual void qsort() { qsort(static_cast<Base&>(*this)); }
    static void qsort(Base& v) {
        auto guard = v.lock();
        qsort(v, 0, v.size() - 1);
    }
    static void qsort(Base& v, int32_t from, int32_t to) {
        auto guard = v.lock();
        // Sorted in a copy, so that a compareTo that reads the list sees it whole.
        std::vector<Ptr> work = v.toVector();
        qsort(work, from, to);
        v.assign(std::move(work));
    }
    static void qsort(std::vector<Ptr>& a) {
        if (!a.empty()) qsort(a, 0, static_cast<int32_t>(a.size()) - 1);
    }
    static void qsort(std::vector<Ptr>& a, int32_t from, int32_t to) {
        if (from >= to) return;
        if (from < 0) detail::throwIndexOutOfRange("qsort", from, a.size());
        if (static_cast<std::size_t>(to) >= a.size()) detail::throwIndexOutOfRange("qsort", to, a.size());
        quicksort(a, from, to);
    }

private:
    struct Place {
        bool found;   // the element is in the list, at pos
        int32_t pos;  // else: the gap before index pos where it would stand
    };

    void bind(Item& item) const {
        if (item.owner_ != anchor_) item.owner_ = anchor_;
    }

    bool load(Item& item, int64_t i) const {
        if (i >= 0 && static_cast<std::size_t>(i) < this->items_.size()) {
            item.index = static_cast<int32_t>(i);
            item.obj = this->items_[static_cast<std::size_t>(i)];
            return true;
        }
        item.reset();
        return false;
    }

    // From a gap before index pos: a forward step of 1 lands on the element after the gap,
    // a backward step of 1 on the element before it.
    static int64_t stepFromGap(int32_t pos, int32_t step) {
        return step > 0 ? int64_t{pos} + step - 1 : int64_t{pos} + step;
    }

    // Where the cursor's element is now: at its index when it is still there, else at the
    // first equal element; when it has left the list, the gap where it would stand: the
    // cursor's own index when the order allows it there (so a removal under the cursor
    // leaves it between the same neighbours, even among equal ranks), else findLess.
    Place locate(const Item& item) const {
        const auto& items = this->items_;
        const auto n = static_cast<int32_t>(items.size());
        if (item.index >= 0 && item.index < n && items[static_cast<std::size_t>(item.index)] == item.obj) {
            return {true, item.index};
        }
        const int32_t at = this->indexOf(item.obj);
        if (at >= 0) return {true, at};
        if (item.index >= 0 && item.index <= n && gapFits(item.obj, item.index)) return {false, item.index};
        return {false, n == 0 ? 0 : findLess(item.obj, 0, n - 1)};
    }

    bool gapFits(const Ptr& o, int32_t pos) const {
        const auto& items = this->items_;
        const auto p = static_cast<std::size_t>(pos);
        return (p == 0 || detail::compareElements(items[p - 1], o) <= 0) &&
               (p == items.size() || detail::compareElements(items[p], o) >= 0);
    }

    static bool inOrder(const std::vector<Ptr>& a, int64_t lo, int64_t hi) {
        for (int64_t i = lo; i < hi; ++i) {
            if (detail::compareElements(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(i + 1)]) > 0) {
                return false;
            }
        }
        return true;
    }

    // Partition around the first element: scans from both ends, stopping at elements of
    // equal rank so that runs of equals split evenly; the pivot ends at the index returned.
    static int64_t partition(std::vector<Ptr>& a, int64_t lo, int64_t hi) {
        const auto at = [&a](int64_t i) -> Ptr& { return a[static_cast<std::size_t>(i)]; };
        const Ptr pivot = at(lo);
        int64_t i = lo;
        int64_t j = hi + 1;
        for (;;) {
            while (detail::compareElements(at(++i), pivot) < 0) {
                if (i == hi) break;
            }
            while (detail::compareElements(pivot, at(--j)) < 0) {
                if (j == lo) break;
            }
            if (i >= j) break;
            std::swap(at(i), at(j));
        }
        std::swap(at(lo), at(j));
        return j;
    }

    static void quicksort(std::vector<Ptr>& a, int64_t lo, int64_t hi) {
        while (lo < hi) {
            if (inOrder(a, lo, hi)) return;
            const int64_t p = partition(a, lo, hi);
            if (p - lo < hi - p) {
                quicksort(a, lo, p - 1);
                lo = p + 1;
            } else {
                quicksort(a, p + 1, hi);
                hi = p - 1;
            }
        }
    }

    std::shared_ptr<Anchor> anchor_;
};

extern template class SortedVector<core::Object>;

}  // namespace kq::util
