#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kq::util {
namespace {

std::vector<uint32_t> draws(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next32());
    return out;
}

TEST(RandomTest, SeedsFixTheSequence) {
    Random a(42);
    Random b;
    b.setSeed(42);
    EXPECT_EQ(draws(a, 8), draws(b, 8));
    Random c(43);
    a.setSeed(42);
    EXPECT_NE(draws(a, 8), draws(c, 8));
    // Unseeded generators made one after the other still differ.
    Random d;
    Random e;
    EXPECT_NE(draws(d, 4), draws(e, 4));
}

TEST(RandomTest, RangesAreKept) {
    Random r(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = r.nextInt(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
        const float f = r.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.nextInt(1), 0);
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-3), 0);
}

TEST(RandomTest, LargeBoundsAreKeptAndCoveredEvenly) {
    // Bounds near the int range: every draw below the bound, and each quarter of the range
    // reached (a generator that used only the low bits, or wrapped negative, would miss some).
    Random r(11);
    for (const int32_t bound : {0x7FFFFFFF, 0x60000000, 0x40000001}) {
        SCOPED_TRACE(bound);
        std::set<int32_t> quarters;
        for (int i = 0; i < 4000; ++i) {
            const int32_t v = r.nextInt(bound);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, bound);
            quarters.insert(static_cast<int32_t>(static_cast<int64_t>(v) * 4 / bound));
        }
        EXPECT_EQ(quarters, (std::set<int32_t>{0, 1, 2, 3}));
    }
}

}  // namespace
}  // namespace kq::util
