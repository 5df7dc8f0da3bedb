/*
 * Pins down the integer size type: its pairing hash, its equality, its setters and its text. The
 * hash cases run as a table through one parameterized body; the other tests build their own values
 * and share no state.
 */
#include "engine/geom/Dimension.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>

#include "engine/geom/Rectangle.h"

namespace {

using kq::geom::Dimension;

struct HashCase {
    int32_t w, h, hash;
    // gtest finds this friend by argument-dependent lookup and shows a failing case as 3x4 instead
    // of a dump of its bytes.
    friend void PrintTo(const HashCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
};

class DimensionHash : public ::testing::TestWithParam<HashCase> {};

// With s = w + h the expected hash is s(s + 1) / 2 + w: (3, 4) gives 28 + 3 = 31 and (4, 3) gives
// 28 + 4 = 32, so swapped sides hash apart.
TEST_P(DimensionHash, PairsWidthAndHeightIn32Bits) {
    const HashCase c = GetParam();
    EXPECT_EQ(Dimension(c.w, c.h).hashCode(), c.hash);
}

// (65536, 0): s(s + 1) = 2^32 + 65536 wraps to 65536, so the hash is 32768 + 65536.
INSTANTIATE_TEST_SUITE_P(Cases, DimensionHash,
                         ::testing::Values(HashCase{3, 4, 31}, HashCase{0, 0, 0},
                                           HashCase{4, 3, 32}, HashCase{65536, 0, 98304},
                                           HashCase{-1, -2, 2}, HashCase{-3, 0, 0}));

TEST(Dimension, ExtremeSizesHashWithoutOverflowFaults) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // s wraps to INT32_MIN and so does s(s + 1); halved, -2^30, plus the width.
    EXPECT_EQ(Dimension(kMax, 1).hashCode(), 1073741823);
}

TEST(Dimension, EqualsOnlyAnotherDimension) {
    const Dimension d(3, 4);
    EXPECT_TRUE(d.equals(Dimension(3, 4)));
    EXPECT_FALSE(d.equals(Dimension(4, 3)));
    // Same width and height, yet another type, so equality has to fail.
    EXPECT_FALSE(d.equals(kq::geom::Rectangle(0, 0, 3, 4)));
    EXPECT_FALSE(d.equals(kq::geom::Rectangle(3, 4)));
}

TEST(Dimension, SettingAndCopying) {
    Dimension d(1, 2);
    Dimension copy = d.getSize();
    copy.setSize(5, 6);
    EXPECT_EQ(d.width, 1);
    d.setSize(copy);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 6);
    EXPECT_DOUBLE_EQ(d.getWidth(), 5.0);
    EXPECT_DOUBLE_EQ(d.getHeight(), 6.0);
}

// Fractions round up, 2.2 to 3, and a negative size passes unchanged. NaN becomes 0, and 1e30
// stops at the int32_t maximum.
TEST(Dimension, DoubleSizeIsCoveredByTheSmallestIntegerSize) {
    Dimension d;
    d.setSize(2.2, 3.0);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 3);
    const kq::geom::Dimension2D& asBase = Dimension(-1, 8);
    d.setSize(asBase);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(d.height, 8);
    d.setSize(std::numeric_limits<double>::quiet_NaN(), 1e30);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.height, std::numeric_limits<int32_t>::max());
}

TEST(Dimension, Text) {
    EXPECT_EQ(Dimension(3, 4).toString(), "kq::geom::Dimension[width=3,height=4]");
}

}  // namespace
