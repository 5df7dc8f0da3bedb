/*
 * Checks the names, identity comparison, hash and text form that core::Object gives its
 * subclasses, using an empty struct and a class template as subjects.
 */
#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace kq::test {
struct Sample : core::Object {};
}  // namespace kq::test

TEST(Object, ShortNameDropsNamespaces) {
    kq::test::Sample s;
    EXPECT_EQ(s.shortName(), "Sample");
    EXPECT_EQ(kq::core::typeName(typeid(s)), "kq::test::Sample");
}

TEST(Object, IdentityEqualityAndStableHash) {
    kq::test::Sample a, b;
    EXPECT_TRUE(a.equals(a));
    EXPECT_FALSE(a.equals(b));
    EXPECT_EQ(a.hashCode(), a.hashCode());
    // rfind from position 0 can match only at index 0, so this tests the prefix and leaves the
    // part after the @ open.
    EXPECT_EQ(a.toString().rfind("Sample@", 0), 0u);
}

namespace kq::test {
template <typename T>
struct Holder : core::Object {};
}  // namespace kq::test

TEST(Object, ShortNameKeepsTemplateArguments) {
    kq::test::Holder<kq::test::Sample> h;
    EXPECT_EQ(h.shortName(), "Holder<kq::test::Sample>");
}
