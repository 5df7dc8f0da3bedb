#include "engine/util/SortedVector.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/Ranked.h"

using kq::test::Ranked;
using kq::test::ranked;
using List = kq::util::SortedVector<Ranked>;

namespace {

std::string labels(const List& list) {
    std::string out;
    for (const auto& o : list.toVector()) {
        if (!out.empty()) out += ' ';
        out += o->label;
    }
    return out;
}

List listOf(std::initializer_list<int> ranks) {
    List list;
    for (int r : ranks) list.add(ranked(r));
    return list;
}

// A list with labels a, b, c, ... in this order on the given (ascending) ranks; appended,
// since add would put equal ranks in the middle of their run.
List labelled(const std::vector<int>& ranks) {
    List list;
    char label = 'a';
    for (int r : ranks) list.insert(ranked(r, std::string(1, label++)), list.size());
    return list;
}

// Runs f on a thread with a small stack, so deep recursion fails loudly.
template <class F>
void onSmallStack(F f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<F*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &f), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

bool ascending(const std::vector<std::shared_ptr<Ranked>>& items) {
    return std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->rank < b->rank; });
}

}  // namespace

TEST(SortedVector, EqualRankGoesBeforeTheFirstEqualTheBisectionHits) {
    List list = listOf({1, 5, 9});
    const auto z5 = ranked(5, "new");
    list.add(z5);
    EXPECT_EQ(labels(list), "1 new 5 9");
    EXPECT_EQ(list.get(1), z5);

    // Into n equal elements the new one goes to (n - 1) / 2.
    for (int n = 1; n <= 7; ++n) {
        List same;
        for (int i = 0; i < n; ++i) same.add(ranked(3, "old"));
        const auto added = ranked(3, "new");
        same.add(added);
        EXPECT_EQ(same.indexOf(added), (n - 1) / 2) << n << " equal elements";
    }
}

// Many children share one z: filling a run of equal ranks must stay linear overall (with a
// shift of the tail per insertion this took seconds, and would pass the test time limit).
TEST(SortedVector, ManyEqualRanksGoInQuickly) {
    List list;
    list.add(ranked(-1, "low"));
    list.add(ranked(1, "high"));
    constexpr int kCount = 200000;
    std::shared_ptr<Ranked> added;
    for (int i = 0; i < kCount; ++i) {
        added = ranked(0, "same");
        list.add(added);
    }
    EXPECT_EQ(list.size(), kCount + 2);
    EXPECT_EQ(list.get(0)->label, "low");
    EXPECT_EQ(list.get(kCount + 1)->label, "high");
    EXPECT_TRUE(ascending(list.toVector()));
    // Still where the bisection hit an equal element: the first probe, the middle.
    EXPECT_EQ(list.indexOf(added), kCount / 2);

    // And emptied again from the front, as a walk that drops every child does.
    while (list.size() > 0) list.remove(0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(SortedVector, FindLessGivesTheInsertionIndex) {
    const List list = listOf({1, 3, 3, 7, 9});
    const std::pair<int, int32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {8, 4}, {9, 4}, {10, 5}};
    for (const auto& [rank, index] : cases) EXPECT_EQ(list.findLess(ranked(rank), 0, 4), index) << rank;
    EXPECT_EQ(list.findLess(ranked(8), 0, 2), 3);  // within a part of the list
    EXPECT_EQ(List().findLess(ranked(1), 0, -1), 0);
}

TEST(SortedVector, AddsKeepOrderAndRefuseNull) {
    List list;
    std::mt19937 random(5);
    for (int i = 0; i < 300; ++i) list.add(ranked(static_cast<int>(random() % 50)));
    EXPECT_TRUE(ascending(list.toVector()));
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_EQ(list.size(), 300);

    List other;
    other.sort(list);  // empties and adds all
    EXPECT_EQ(other.size(), 300);
    EXPECT_TRUE(ascending(other.toVector()));
    kq::util::Vector<Ranked> unsorted{ranked(4), ranked(2), ranked(8)};
    other.addAll(unsorted);
    EXPECT_EQ(other.size(), 303);
    EXPECT_TRUE(ascending(other.toVector()));
}

TEST(SortedVector, CursorsWalkBothWays) {
    List list = labelled({1, 2, 3, 4});
    std::string forward;
    for (auto it = list.begin(); it.valid(); it.next()) forward += it.obj->label;
    EXPECT_EQ(forward, "abcd");
    std::string backward;
    for (auto it = list.end(); it.valid(); it.next()) backward += it.obj->label;
    EXPECT_EQ(backward, "dcba");

    auto it = list.item(1, 1);
    EXPECT_EQ(it.obj->label, "b");
    EXPECT_TRUE(it.hasNext());
    EXPECT_TRUE(it.hasPrev());
    EXPECT_TRUE(it.prev());
    EXPECT_FALSE(it.hasPrev());
    EXPECT_FALSE(it.prev());  // off the front
    EXPECT_EQ(it.index, -1);
    EXPECT_EQ(it.obj, nullptr);
    EXPECT_TRUE(it.last());
    EXPECT_EQ(it.obj->label, "d");
    EXPECT_FALSE(it.set(9));
    EXPECT_EQ(it.index, -1);
    EXPECT_FALSE(it.next());  // a cursor without element does not move
    EXPECT_TRUE(it.first());
    EXPECT_EQ(it.obj->label, "a");
    it.reset();
    EXPECT_FALSE(it.valid());
    EXPECT_FALSE(List().begin().valid());
}

TEST(SortedVector, WalkContinuesWithTheFollowerWhenTheElementUnderTheCursorIsRemoved) {
    struct Case {
        const char* name;
        std::vector<int> ranks;
    };
    // Equal ranks are the common case (many children share one z).
    const Case cases[] = {{"distinct ranks", {1, 2, 3, 4, 5, 6}}, {"equal ranks", {0, 0, 0, 0, 0, 0}}, {"mixed", {0, 1, 1, 1, 2, 2}}};
    for (const auto& c : cases) {
        List list = labelled(c.ranks);
        std::string visited;
        for (auto it = list.begin(); it.valid(); it.next()) {
            visited += it.obj->label;
            if (it.obj->label == "a" || it.obj->label == "c" || it.obj->label == "f") list.remove(it.obj);
        }
        EXPECT_EQ(visited, "abcdef") << c.name;
        EXPECT_EQ(labels(list), "b d e") << c.name;
    }
}

TEST(SortedVector, WalkBackwardContinuesWithThePredecessor) {
    List list = labelled({0, 0, 0, 0, 0});
    std::string visited;
    for (auto it = list.end(); it.valid(); it.next()) {
        visited += it.obj->label;
        if (it.obj->label == "e" || it.obj->label == "c") list.remove(it.obj);
    }
    EXPECT_EQ(visited, "edcba");
}

TEST(SortedVector, CursorFindsItsElementAgainAfterChangesAround) {
    List list = labelled({1, 3, 5, 7, 9});  // a b c d e
    auto it = list.item(2);                   // on c (5)
    list.add(ranked(0, "x"));                 // before the cursor: c moves to index 3
    list.add(ranked(2, "y"));
    EXPECT_TRUE(it.next());
    EXPECT_EQ(it.obj->label, "d");

    // The element left and others went too: the cursor's index is stale.
    auto at = list.item(list.indexOf(it.obj));  // on d (7)
    list.remove(list.get(0));
    list.remove(list.get(0));
    list.remove(at.obj);
    auto back = at;
    EXPECT_TRUE(at.next());
    EXPECT_EQ(at.obj->label, "e");
    EXPECT_TRUE(back.prev());
    EXPECT_EQ(back.obj->label, "c");

    // An index beyond the end does not lose an element that is still there.
    List five = labelled({1, 2, 3, 4, 5});
    auto last = five.item(4, -1);  // on e
    five.remove(0);
    five.remove(0);
    five.remove(0);
    EXPECT_TRUE(last.next());
    EXPECT_EQ(last.obj->label, "d");
}

TEST(SortedVector, RemoveThroughTheCursor) {
    List list = labelled({1, 2, 3, 4});
    auto it = list.item(1);  // b
    EXPECT_TRUE(list.remove(it, 1));
    EXPECT_EQ(it.obj->label, "c");
    EXPECT_TRUE(list.remove(it, -1));
    EXPECT_EQ(it.obj->label, "a");
    EXPECT_EQ(labels(list), "a d");
    auto lastOne = list.item(1);  // d, the last
    EXPECT_FALSE(list.remove(lastOne, 1));
    EXPECT_EQ(lastOne.index, -1);
    EXPECT_EQ(labels(list), "a");
    EXPECT_FALSE(list.remove(lastOne, 1));  // no element: nothing more removed
    EXPECT_EQ(labels(list), "a");
}

TEST(SortedVector, FetchReloadsFromTheIndex) {
    List list = labelled({1, 2, 3});
    auto it = list.item(2);
    list.remove(0);
    EXPECT_FALSE(list.fetch(it));  // index 2 is gone
    EXPECT_EQ(it.obj, nullptr);
    it.set(nullptr, 1);
    EXPECT_TRUE(list.fetch(it));
    EXPECT_EQ(it.obj->label, "c");
}

TEST(SortedVector, CursorOutlivingItsListStandsNowhere) {
    auto list = std::make_unique<List>(labelled({1, 2}));
    auto it = list->begin();
    list.reset();
    EXPECT_EQ(it.list(), nullptr);
    EXPECT_FALSE(it.valid());
    EXPECT_FALSE(it.next());
    EXPECT_FALSE(it.first());
}

TEST(SortedVector, QuicksortSortsWholeListsAndRanges) {
    std::mt19937 random(11);
    for (int size : {0, 1, 2, 3, 10, 1000}) {
        List list;
        for (int i = 0; i < size; ++i) list.insert(ranked(static_cast<int>(random() % 40)), 0);  // unordered
        std::vector<int> expected;
        for (const auto& o : list.toVector()) expected.push_back(o->rank);
        std::sort(expected.begin(), expected.end());
        list.qsort();
        std::vector<int> got;
        for (const auto& o : list.toVector()) got.push_back(o->rank);
        EXPECT_EQ(got, expected) << size;
    }

    std::vector<std::shared_ptr<Ranked>> array{ranked(9), ranked(5), ranked(4), ranked(3), ranked(0)};
    List::qsort(array, 1, 3);
    EXPECT_EQ(array[0]->rank, 9);
    EXPECT_EQ(array[1]->rank, 3);
    EXPECT_EQ(array[3]->rank, 5);
    EXPECT_EQ(array[4]->rank, 0);
    EXPECT_THROW(List::qsort(array, 0, 5), kq::core::IndexOutOfBoundsException);
    EXPECT_THROW(List::qsort(array, -1, 2), kq::core::IndexOutOfBoundsException);
}

TEST(SortedVector, QuicksortStaysShallowOnOrderedInput) {
    // Sorted input, and input on which every first-element pivot is the smallest of its
    // range without the range being in order: a recursion per element would exhaust the
    // small stack.
    List sorted;
    for (int i = 0; i < 100000; ++i) sorted.add(ranked(i));
    std::vector<std::shared_ptr<Ranked>> adverse;
    for (int i = 0; i < 4000; ++i) adverse.push_back(ranked(i));
    std::swap(adverse[adverse.size() - 1], adverse[adverse.size() - 2]);
    auto reversed = adverse;
    std::reverse(reversed.begin(), reversed.end());

    onSmallStack([&] {
        sorted.qsort();
        List::qsort(adverse);
        List::qsort(reversed);
    });
    EXPECT_EQ(sorted.size(), 100000);
    EXPECT_TRUE(ascending(sorted.toVector()));
    EXPECT_TRUE(ascending(adverse));
    EXPECT_TRUE(ascending(reversed));
}

TEST(SortedVector, AnyObjectListComparesThroughComparable) {
    kq::util::SortedVector<> list;
    list.add(ranked(2, "two"));
    list.add(ranked(1, "one"));
    EXPECT_EQ(list.get(0)->toString(), "one");
    list.insert(std::make_shared<kq::core::Object>(), 0);  // placed by hand, it has no rank
    EXPECT_THROW(list.add(ranked(0)), kq::core::Exception);
}
