/*
 * Checks a list of key and object pairs kept sorted by signed 32-bit key. Lookups, replacements
 * and removals go by key, while an object given without a key is filed under its hash code. Since
 * positions follow key order, an index can point at another element after an insertion, a removal
 * or a key change.
 */
#include "engine/util/HashVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using kq::core::Object;
using kq::core::ObjectPtr;
using kq::util::HashVector;

namespace {

// An object with a chosen hash.
struct Hashed : Object {
    explicit Hashed(int32_t h) : h(h) {}
    int32_t hashCode() const override { return h; }
    int32_t h;
};

std::vector<int32_t> keys(const HashVector& list) {
    std::vector<int32_t> out;
    for (const auto& e : list.toVector()) out.push_back(e->key);
    return out;
}

}  // namespace

TEST(HashVector, KeepsKeysInNumericOrderAndFindsThem) {
    // INT_MIN - INT_MAX wraps to 1, so ordering by the sign of a difference would put INT_MIN
    // last.
    HashVector list;
    // Keys far apart: their 32-bit difference wraps, their order must not.
    const int32_t given[] = {INT_MAX, -2, INT_MIN, 5, 0, INT_MIN + 1};
    std::vector<ObjectPtr> objects;
    for (int32_t k : given) {
        objects.push_back(std::make_shared<Object>());
        EXPECT_EQ(list.put(k, objects.back()), nullptr);
    }
    EXPECT_EQ(keys(list), (std::vector<int32_t>{INT_MIN, INT_MIN + 1, -2, 0, 5, INT_MAX}));
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(list.get(given[i]), objects[i]) << given[i];
    EXPECT_EQ(list.get(7), nullptr);
    // Both bounds of the search are inclusive, hence size() - 1; a missing key gives -1.
    EXPECT_EQ(list.findEq(7, 0, list.size() - 1), -1);
    EXPECT_EQ(list.findEq(0, 0, list.size() - 1), 3);

    const auto replacement = std::make_shared<Object>();
    EXPECT_EQ(list.put(5, replacement), objects[3]);  // replaces, answers the old object
    EXPECT_EQ(list.get(5), replacement);
    EXPECT_EQ(list.size(), 6);

    EXPECT_EQ(list.remove(INT_MAX), objects[0]);
    EXPECT_EQ(list.remove(INT_MAX), nullptr);
    EXPECT_EQ(list.size(), 5);
}

TEST(HashVector, ObjectsAreFiledUnderTheirHash) {
    HashVector list;
    const auto a = std::make_shared<Hashed>(40);
    const auto b = std::make_shared<Hashed>(-7);
    list.add(std::make_shared<HashVector::Element>(a));
    list.add(std::make_shared<HashVector::Element>(b));
    EXPECT_EQ(keys(list), (std::vector<int32_t>{-7, 40}));
    EXPECT_EQ(list.get(ObjectPtr(a)), a);
    EXPECT_EQ(list.getValue(0), b);

    // A new object moves its element to the new key's place.
    const auto c = std::make_shared<Hashed>(100);
    // Index 0 holds key -7. Its key becomes 100, so the element moves behind 40 to index 1.
    list.setValue(0, c);
    EXPECT_EQ(keys(list), (std::vector<int32_t>{40, 100}));
    EXPECT_EQ(list.get(100), c);

    // Removal by object tells whether something was removed, while removal by key hands back the
    // object or null.
    EXPECT_TRUE(list.remove(ObjectPtr(a)));
    EXPECT_FALSE(list.remove(ObjectPtr(a)));
    EXPECT_THROW(list.getValue(1), kq::core::IndexOutOfBoundsException);
    EXPECT_EQ(list.elementAt(0)->obj, c);
}
