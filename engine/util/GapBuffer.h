#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace kq::util {

// The storage behind the engine's lists: an array with one gap of free slots that moves to
// where the last insertion or removal happened. Indexing costs one comparison more than a
// plain array; an insertion or removal moves only the elements between the gap and its
// place, so a run of them at or near one place (appending, filling a run of equal ranks of
// a sorted list, removing while walking) costs O(1) each instead of a shift of the tail.
// Slots in the gap hold default or moved-from values, which for the shared references the
// lists hold are empty, so the gap owns nothing.
template <class T>
class GapBuffer {
public:
    template <bool Const>
    class Iter {
        using Owner = std::conditional_t<Const, const GapBuffer, GapBuffer>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iter() = default;
        Iter(Owner* owner, std::size_t i) : owner_(owner), i_(i) {}
        operator Iter<true>() const { return Iter<true>(owner_, i_); }  // NOLINT: as std iterators

        reference operator*() const { return (*owner_)[i_]; }
        pointer operator->() const { return &(*owner_)[i_]; }
        reference operator[](difference_type n) const { return (*owner_)[static_cast<std::size_t>(static_cast<difference_type>(i_) + n)]; }
        Iter& operator++() { ++i_; return *this; }
        Iter operator++(int) { Iter old = *this; ++i_; return old; }
        Iter& operator--() { --i_; return *this; }
        Iter operator--(int) { Iter old = *this; --i_; return old; }
        Iter& operator+=(difference_type n) { i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + n); return *this; }
        Iter& operator-=(difference_type n) { return *this += -n; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.i_ <=> b.i_; }

        std::size_t index() const { return i_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    GapBuffer() = default;

    std::size_t size() const { return slots_.size() - (gapEnd_ - gapBegin_); }
    bool empty() const { return size() == 0; }
    // Slots held, used or free.
    std::size_t capacity() const { return slots_.size(); }

    T& operator[](std::size_t i) { return slots_[i < gapBegin_ ? i : i + (gapEnd_ - gapBegin_)]; }
    const T& operator[](std::size_t i) const { return slots_[i < gapBegin_ ? i : i + (gapEnd_ - gapBegin_)]; }
    T& back() { return (*this)[size() - 1]; }
    const T& back() const { return (*this)[size() - 1]; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Room for n elements in all; the slots at least double, so that growing by small
    // steps stays linear overall.
    void reserve(std::size_t n) {
        if (n > slots_.size()) regrow(std::max(n, slots_.size() * 2));
    }

    // Inserts before index i (0..size).
    void insert(std::size_t i, T value) {
        if (gapBegin_ == gapEnd_) regrow(std::max<std::size_t>(8, slots_.size() * 2));
        moveGap(i);
        slots_[gapBegin_++] = std::move(value);
    }
    iterator insert(const_iterator at, T value) {
        const std::size_t i = at.index();
        insert(i, std::move(value));
        return iterator(this, i);
    }
    void push_back(T value) { insert(size(), std::move(value)); }

    // Removes element i (0..size-1).
    void erase(std::size_t i) {
        moveGap(i);
        slots_[gapEnd_++] = T();
    }
    iterator erase(const_iterator at) {
        const std::size_t i = at.index();
        erase(i);
        return iterator(this, i);
    }
    void pop_back() { erase(size() - 1); }

    // Drops every element; the slots stay.
    void clear() {
        for (auto& slot : slots_) slot = T();
        gapBegin_ = 0;
        gapEnd_ = slots_.size();
    }

    template <class It>
    void assign(It first, It last) {
        assign(std::vector<T>(first, last));
    }
    // Takes the elements of `items`, keeping at least the slots held now.
    void assign(std::vector<T> items) {
        const std::size_t n = items.size();
        const std::size_t room = std::max(n, slots_.size());
        slots_ = std::move(items);
        slots_.resize(room);
        gapBegin_ = n;
        gapEnd_ = room;
    }
    GapBuffer& operator=(std::vector<T> items) {
        assign(std::move(items));
        return *this;
    }

    // The elements in order, as a plain array.
    std::vector<T> toVector() const {
        std::vector<T> out;
        out.reserve(size());
        out.insert(out.end(), slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(gapBegin_));
        out.insert(out.end(), slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), slots_.end());
        return out;
    }

private:
    // Moves the gap so that it begins at index i, shifting the elements between.
    void moveGap(std::size_t i) {
        const auto at = [this](std::size_t k) { return slots_.begin() + static_cast<std::ptrdiff_t>(k); };
        if (i < gapBegin_) {
            const std::size_t n = gapBegin_ - i;
            std::move_backward(at(i), at(gapBegin_), at(gapEnd_));
            // The moved-from slots (empty, as moved-from shared references are) join the gap.
            gapBegin_ = i;
            gapEnd_ -= n;
        } else if (i > gapBegin_) {
            const std::size_t n = i - gapBegin_;
            std::move(at(gapEnd_), at(gapEnd_ + n), at(gapBegin_));
            gapBegin_ += n;
            gapEnd_ += n;
        }
    }

    // New slots, `room` in all, with the gap where it is now.
    void regrow(std::size_t room) {
        std::vector<T> grown(room);
        std::move(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(gapBegin_), grown.begin());
        const std::size_t tail = slots_.size() - gapEnd_;
        std::move(slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), slots_.end(),
                  grown.end() - static_cast<std::ptrdiff_t>(tail));
        slots_ = std::move(grown);
        gapEnd_ = room - tail;
    }

    std::vector<T> slots_;
    std::size_t gapBegin_ = 0;  // first free slot
    std::size_t gapEnd_ = 0;    // first used slot after the gap
};

}  // namespace kq::util
