/*
 * Exercises a list of shared pointers: bounds, edits, search, growth, sorting, use from several
 * threads and copying. Small local types override equals or compareTo to show which comparisons
 * the list relies on, to count them, or to call back into the list during a sort. Each test builds
 * its own lists, and many compare the contents as one line of text made by the labels helper.
 */
#include "engine/util/Vector.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/Ranked.h"

using kq::core::IndexOutOfBoundsException;
using kq::core::Object;
using kq::core::ObjectPtr;
using kq::test::Ranked;
using kq::test::ranked;
using kq::util::Vector;

namespace {

// The labels of a list of Ranked, as one text: "1 5 9".
template <class V>
std::string labels(const V& list) {
    std::string out;
    for (const auto& o : list.toVector()) {
        if (!out.empty()) out += ' ';
        // Lists may hold null, and toString cannot be called on it, so it gets a word of its own.
        out += o ? o->toString() : "null";
    }
    return out;
}

// A value object: equal when the numbers are equal.
struct Number : Object {
    explicit Number(int n) : n(n) {}
    bool equals(const Object& other) const override {
        // The pointer form of dynamic_cast gives null for another type, so comparing with a plain
        // Object yields false instead of throwing.
        const auto* o = dynamic_cast<const Number*>(&other);
        return o != nullptr && o->n == n;
    }
    int n;
};

}  // namespace

TEST(Vector, OutOfRangeAccessFails) {
    Vector<Ranked> list{ranked(1), ranked(2), ranked(3)};
    EXPECT_THROW(list.get(5), IndexOutOfBoundsException);
    EXPECT_THROW(list.get(3), IndexOutOfBoundsException);
    EXPECT_THROW(list.get(-1), IndexOutOfBoundsException);
    EXPECT_THROW(list.remove(3), IndexOutOfBoundsException);
    EXPECT_THROW(list.set(ranked(0), 3), IndexOutOfBoundsException);
    // Insertion accepts 0 to size, so with three elements 4 is the first index refused, while get,
    // set and remove already refuse 3.
    EXPECT_THROW(list.insert(ranked(0), 4), IndexOutOfBoundsException);
    EXPECT_THROW(list.swap(0, 3), IndexOutOfBoundsException);
    EXPECT_EQ(labels(list), "1 2 3");  // nothing changed by the failed calls
    EXPECT_NO_THROW(list.insert(ranked(4), 3));  // at the end is a valid place
}

TEST(Vector, LastAndPopOnEmptyGiveNull) {
    Vector<> list;
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.pop(), nullptr);
    EXPECT_THROW(list.remove(0), IndexOutOfBoundsException);  // the event queue relies on this
    const auto a = std::make_shared<Object>();
    list.add(a);
    // last leaves the element in the list, so the pop after it still returns the same one and only
    // then is the list empty.
    EXPECT_EQ(list.last(), a);
    EXPECT_EQ(list.pop(), a);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Vector, EditsInPlace) {
    Vector<Ranked> list;
    const auto b = ranked(2, "b");
    EXPECT_TRUE(list.add(ranked(1, "a")));
    list.add(b);
    list.add(nullptr);  // nulls and duplicates are allowed
    list.add(b);
    list.insert(ranked(0, "z"), 0);
    EXPECT_EQ(labels(list), "z a b null b");
    // set returns the element it replaced, here the one labelled "a".
    EXPECT_EQ(list.set(ranked(9, "y"), 1)->label, "a");
    list.swap(0, 4);
    EXPECT_EQ(labels(list), "b y b null z");
    EXPECT_EQ(list.indexOf(b), 0);
    // The second argument is where the search starts: from index 1 in "b y b null z" the next b is
    // at 2.
    EXPECT_EQ(list.indexOf(b, 1), 2);
    EXPECT_EQ(list.indexOf(nullptr), 3);
    EXPECT_TRUE(list.remove(b));  // the first one only
    EXPECT_EQ(labels(list), "y b null z");
    // An index removes by place and returns the element, whereas a pointer removes the first equal
    // element and returns whether there was one.
    EXPECT_EQ(list.remove(1), b);
    EXPECT_FALSE(list.remove(b));
    EXPECT_EQ(labels(list), "y null z");
    list.clear();
    EXPECT_EQ(list.size(), 0);
}

TEST(Vector, RemoveAndSearchUseEquals) {
    Vector<> list{std::make_shared<Number>(1), std::make_shared<Number>(2), std::make_shared<Number>(2)};
    // The Number searched for is a new object, so only equals can find it. The first of the two
    // matches counts, at index 1.
    EXPECT_EQ(list.indexOf(std::make_shared<Number>(2)), 1);
    EXPECT_TRUE(list.remove(std::make_shared<Number>(2)));
    EXPECT_EQ(list.size(), 2);
    EXPECT_FALSE(list.contains(std::make_shared<Number>(7)));
    EXPECT_FALSE(list.contains(std::make_shared<Object>()));  // identity for plain objects
}

TEST(Vector, CapacityGrowsByTheListsRule) {
    struct Case {
        int32_t initial, increment, adds, expected;
    };
    const Case cases[] = {{10, 0, 10, 10}, {10, 0, 11, 20}, {10, 0, 21, 40}, {10, 5, 11, 15}, {0, 0, 1, 1}, {2, 0, 5, 8}};
    // Without an increment the capacity doubles when full: 10 becomes 20 at the 11th add and 40 at
    // the 21st. With increment 5 it goes from 10 to 15. Doubling 0 would stay 0, so that case must
    // reach 1.
    for (const auto& c : cases) {
        Vector<> list(c.initial, c.increment);
        for (int i = 0; i < c.adds; ++i) list.add(nullptr);
        EXPECT_EQ(list.capacity(), c.expected) << c.initial << "+" << c.increment << " after " << c.adds;
    }
    EXPECT_EQ(Vector<>().capacity(), 10);
}

TEST(Vector, SortIsAStableBubbleSort) {
    // The digits number equal ranks in their starting order, so the expected text shows both the
    // order by rank and the stability.
    Vector<Ranked> list{ranked(3, "c1"), ranked(1, "a1"), ranked(3, "c2"), ranked(2, "b"), ranked(1, "a2"), ranked(3, "c3")};
    list.sort();
    EXPECT_EQ(labels(list), "a1 a2 b c1 c2 c3");

    Vector<> mixed{std::make_shared<Object>(), std::make_shared<Object>()};
    EXPECT_THROW(mixed.sort(), kq::core::Exception);  // plain objects have no order
}

TEST(Vector, SortCostsNLogNComparisonsHoweverFarElementsMoved) {
    // A scene's thousands of children are sorted every frame: a list in reverse order, or with
    // one element moved from the end to the front, must not take n * n comparisons.
    struct Counting : Ranked {
        Counting(int rank, std::string label, int64_t* count) : Ranked(rank, std::move(label)), count(count) {}
        int32_t compareTo(const Object& other) const override {
            // The counter is reached through a pointer because compareTo is const and all elements
            // of one list must add to the same total.
            ++*count;
            return Ranked::compareTo(other);
        }
        int64_t* count;
    };
    constexpr int n = 8000;
    struct Case {
        const char* what;
        std::function<int(int)> rankAt;
    };
    // The ranks run from 8000 down to 1 in the first case. In the second, 8000 comes first and 1
    // to 7999 follow. In the third, 0, 4, 3, 2, 1 repeats, which gives long runs of ties.
    const std::vector<Case> cases = {
        {"reversed", [](int i) { return n - i; }},
        {"last moved to the front", [](int i) { return i == 0 ? n : i; }},
        {"few ranks, shuffled", [](int i) { return (i * 7919) % 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t count = 0;
        Vector<> list;
        std::vector<std::pair<int, int>> expected;
        for (int i = 0; i < n; ++i) {
            list.add(std::make_shared<Counting>(c.rankAt(i), std::to_string(i), &count));
            expected.emplace_back(c.rankAt(i), i);
        }
        // Only the rank is compared. The second field, the starting index, then tells which of
        // several equal elements must come first.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        list.sort();
        // The limit is 224000 comparisons, against 64 million for n * n, so a quadratic sort fails
        // by count and not by a timing that varies between machines.
        EXPECT_LE(count, int64_t{2} * n * 14);  // 2 n log2 n, with log2 8000 < 13
        for (int i = 0; i < n; ++i) {
            const auto& o = std::dynamic_pointer_cast<Ranked>(list.get(i));
            ASSERT_EQ(o->label, std::to_string(expected[static_cast<std::size_t>(i)].second)) << "at " << i;
        }
    }
}

TEST(Vector, CallbacksMayUseTheListUnderItsLock) {
    // A compareTo that reads the list it is being sorted in must not deadlock.
    struct Peeking : Ranked {
        Peeking(int rank, Vector<>* list) : Ranked(rank, std::to_string(rank)), list(list) {}
        int32_t compareTo(const Object& other) const override {
            // This runs in the middle of sort, so size must be callable on the same thread while
            // the sort is under way.
            seen = list->size();
            return Ranked::compareTo(other);
        }
        Vector<>* list;
        // -1 is a value size cannot give, so it marks an element whose compareTo never ran. It is
        // mutable because compareTo is const.
        mutable int32_t seen = -1;
    };
    Vector<> list;
    const auto p = std::make_shared<Peeking>(2, &list);
    list.add(p);
    list.add(std::make_shared<Peeking>(1, &list));
    list.sort();
    // Only the first element is looked at, so this also needs sort to call compareTo on that
    // object and not just pass it as the argument.
    EXPECT_EQ(p->seen, 2);
    EXPECT_EQ(labels(list), "1 2");
}

TEST(Vector, ConcurrentAddsKeepEveryElement) {
    constexpr int kThreads = 8;
    constexpr int kEach = 5000;
    Vector<Ranked> list;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads already run. The
        // list is captured by reference, as all threads must fill the same one.
        threads.emplace_back([&list, t] {
            for (int i = 0; i < kEach; ++i) {
                // Each thread adds a range of ranks of its own, such as 5000 to 9999 for t = 1, so
                // together they cover 0 to 39999 once each.
                list.add(ranked(t * kEach + i));
                if (i % 100 == 0) (void)list.last();  // reads mixed with the writes
            }
        });
    }
    // All threads must be joined before the list is read, or the size could still be growing.
    for (auto& th : threads) th.join();
    ASSERT_EQ(list.size(), kThreads * kEach);
    std::vector<int> ranks;
    for (const auto& o : list.toVector()) ranks.push_back(o->rank);
    std::sort(ranks.begin(), ranks.end());
    // Once sorted, rank i must stand at index i. A lost or doubled element would break this even
    // if the size were right.
    for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(ranks[static_cast<std::size_t>(i)], i);
}

TEST(Vector, ValueListsUseTheValuesOwnOrder) {
    Vector<std::string> names{std::make_shared<std::string>("menu"), std::make_shared<std::string>("game"),
                              std::make_shared<std::string>("fonts")};
    names.sort();
    EXPECT_EQ(*names.get(0), "fonts");
    // The pointer is new, so the match is by the string's value, just as sort ordered the texts
    // and not the addresses.
    EXPECT_EQ(names.indexOf(std::make_shared<std::string>("menu")), 2);
    EXPECT_EQ(names.toString(), "[fonts, game, menu]");
}

TEST(Vector, CopiesAreIndependent) {
    Vector<Ranked> list{ranked(1), ranked(2)};
    Vector<Ranked> copy(list);
    copy.add(ranked(3));
    EXPECT_EQ(labels(list), "1 2");
    EXPECT_EQ(labels(copy), "1 2 3");
    list = copy;
    // Assignment replaces the old contents instead of appending to them, which would have given "1
    // 2 1 2 3".
    EXPECT_EQ(labels(list), "1 2 3");
    EXPECT_EQ(list.toString(), "[1, 2, 3]");
}
