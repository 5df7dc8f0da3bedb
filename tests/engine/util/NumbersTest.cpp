/*
 * Checks number conversions with fixed results where plain C++ leaves them undefined or formats
 * them differently: saturating casts, wrapping 32-bit arithmetic, and float and double text.
 * Tables cover the borders, and random bit patterns then check that formatting and parsing are
 * exact inverses. The parser accepts a strict grammar and reports bad text by exception or by an
 * empty optional.
 */
#include "engine/util/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <regex>

#include "engine/core/Exception.h"

using kq::util::Numbers;

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Casting an out-of-range or NaN double to an integer is undefined in C++, so the range has to be
// tested before the cast. NaN gives 0, and values beyond the range stop at the nearest limit.
TEST(Numbers, FloatToIntTruncatesAndSaturates) {
    const std::pair<double, int32_t> cases[] = {
        {1.9, 1},          {-1.9, -1},          {0.0, 0},           {kNaN, 0},
        {kInf, kMax},      {-kInf, kMin},       {1e10, kMax},       {-1e10, kMin},
        {2147483647.0, kMax}, {2147483647.9, kMax}, {2147483648.0, kMax},
        {-2147483648.0, kMin}, {-2147483648.9, kMin}, {-2147483649.0, kMin},
        {static_cast<double>(2.14748365E9f), kMax},  // the float nearest to 2^31
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(Numbers::toInt(v), expected) << v;

    constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
    // 2^63 - 1 has no exact double; the nearest is 2^63, already one too large, so that value
    // itself must saturate. 4294967296.5 shows that the result does not pass through 32 bits.
    const std::pair<double, int64_t> longCases[] = {
        {kNaN, 0},       {1e19, kLongMax}, {-1e19, kLongMin}, {9223372036854775808.0, kLongMax},
        {-9223372036854775808.0, kLongMin}, {-kInf, kLongMin}, {-3.99, -3}, {4294967296.5, 4294967296},
    };
    for (const auto& [v, expected] : longCases) EXPECT_EQ(Numbers::toLong(v), expected) << v;
}

TEST(Numbers, RoundingVariantsSaturate) {
    EXPECT_EQ(Numbers::floorToInt(-1.5), -2);
    EXPECT_EQ(Numbers::ceilToInt(-1.5), -1);
    EXPECT_EQ(Numbers::roundToInt(2.5), 3);
    // Ties go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(Numbers::roundToInt(-2.5), -2);
    EXPECT_EQ(Numbers::roundToInt(-2.6), -3);
    // This is the largest double below 0.5. Adding 0.5 to it rounds to 1.0, so a plain floor(v +
    // 0.5) would answer 1.
    EXPECT_EQ(Numbers::roundToInt(0.49999999999999994), 0);
    EXPECT_EQ(Numbers::roundToInt(kNaN), 0);
    EXPECT_EQ(Numbers::roundToInt(3e9), kMax);
    EXPECT_EQ(Numbers::floorToInt(-3e9), kMin);
}

// Signed overflow is undefined in C++, so these results are defined modulo 2^32: 65536 * 65536 =
// 2^32 leaves 0, and kMax * 2 = 2^32 - 2 reads as -2.
TEST(Numbers, WrappingArithmetic) {
    EXPECT_EQ(Numbers::wrapAdd(kMax, 1), kMin);
    EXPECT_EQ(Numbers::wrapSub(kMin, 1), kMax);
    EXPECT_EQ(Numbers::wrapMul(65536, 65536), 0);
    EXPECT_EQ(Numbers::wrapMul(kMax, 2), -2);
    // The expected value is computed unsigned because 31 * 99162322 = 3074031982 exceeds the
    // signed range.
    EXPECT_EQ(Numbers::wrapMul(31, 99162322), static_cast<int32_t>(31u * 99162322u));
    // +2^31 does not fit, so the smallest value is its own negative.
    EXPECT_EQ(Numbers::wrapNeg(kMin), kMin);
    EXPECT_EQ(Numbers::low32(0x100000001LL), 1);
    EXPECT_EQ(Numbers::low32(0xFF000000LL), -16777216);
}

// The text has just enough digits to read back as the same float. Where two digits are written
// anyway, they are the closest ones: 1.0E-45 would also read back as the smallest denormal, but
// 1.4E-45 is nearer to it.
TEST(Numbers, FloatText) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {-1.5f, "-1.5"},
        {100.0f, "100.0"},
        {123.456f, "123.456"},
        {0.001f, "0.001"},
        {0.0012345f, "0.0012345"},
        {1.0E-4f, "1.0E-4"},
        {9.999999E-4f, "9.999999E-4"},
        {9999999.0f, "9999999.0"},
        {1.0E7f, "1.0E7"},
        {1.2345678E7f, "1.2345678E7"},
        {1.0E10f, "1.0E10"},
        {-2.5E-10f, "-2.5E-10"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::max(), "3.4028235E38"},
        {std::numeric_limits<float>::denorm_min(), "1.4E-45"},
        {2 * std::numeric_limits<float>::denorm_min(), "2.8E-45"},
        {std::numeric_limits<float>::min(), "1.1754944E-38"},
        {16777216.0f, "1.6777216E7"},
        {0.33333334f, "0.33333334"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(Numbers::floatToText(v), text) << text;
}

// Same layout and limits as for floats, with the digits a double needs. The smallest denormal is
// 4.9E-324 although 5.0E-324 would read back too.
TEST(Numbers, DoubleText) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {1.0E-4, "1.0E-4"},
        {1.0E7, "1.0E7"},
        {9999999.999, "9999999.999"},
        {-0.0, "-0.0"},
        {0.1f, "0.10000000149011612"},  // a float seen with double precision
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::numeric_limits<double>::denorm_min(), "4.9E-324"},
        {kNaN, "NaN"},
        {-kInf, "-Infinity"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(Numbers::doubleToText(v), text) << text;
}

TEST(Numbers, RandomFloatsReadBackFromTheirText) {
    // Plain between 0.001 and 10^7, else scientific; at least one digit after the point
    // and no redundant trailing zero.
    const std::regex plain(R"(-?(0|[1-9][0-9]*)\.([0-9]*[1-9]|0))");
    // One nonzero digit stands before the point, and the exponent has neither a plus sign nor
    // leading zeros.
    const std::regex scientific(R"(-?[1-9]\.([0-9]*[1-9]|0)E-?[1-9][0-9]*)");
    std::mt19937 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        // Random bits, unlike random values from a range, reach all exponents, including
        // denormals.
        const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Zero is written plainly as "0.0", but its size is below 0.001, so the layout check
        // further down would expect scientific form.
        if (!std::isfinite(v) || v == 0) continue;
        const std::string text = Numbers::floatToText(v);
        const float back = Numbers::parseFloat(text);
        // Comparing bits demands the exact float, down to its last digit and its sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
        const bool isPlain = std::fabs(v) >= 0.001f && std::fabs(v) < 1e7f;
        ASSERT_TRUE(std::regex_match(text, isPlain ? plain : scientific)) << text;
    }
}

TEST(Numbers, RandomDoublesReadBackFromTheirText) {
    std::mt19937_64 random(77);
    for (int i = 0; i < 50000; ++i) {
        const double v = std::bit_cast<double>(static_cast<uint64_t>(random()));
        // Zero can stay in here because no layout is checked, and the bit comparison tells -0.0
        // from 0.0.
        if (!std::isfinite(v)) continue;
        const std::string text = Numbers::doubleToText(v);
        ASSERT_EQ(std::bit_cast<uint64_t>(Numbers::parseDouble(text)), std::bit_cast<uint64_t>(v)) << text;
    }
}

TEST(Numbers, ParsesFloatTexts) {
    const float kFloatMax = std::numeric_limits<float>::max();
    const float kFloatInf = std::numeric_limits<float>::infinity();
    // Surrounding blanks, a leading plus and one type suffix are accepted. Values too large become
    // infinity and values too small become zero, without an error. In the last case the nearest
    // double lies exactly halfway between two floats, so a second rounding would go to the even
    // one, 1.0.
    const std::pair<const char*, float> cases[] = {
        {"1.0", 1.0f},           {" 1.5 ", 1.5f},         {"\t-3\r\n", -3.0f},  {"+2", 2.0f},
        {".5", 0.5f},            {"5.", 5.0f},            {"1e7", 1e7f},        {"1.0E7", 1e7f},
        {"1.0E-4", 1e-4f},       {"2.5e+3", 2500.0f},     {"0.25f", 0.25f},     {"7D", 7.0f},
        {"0012", 12.0f},         {"Infinity", kFloatInf}, {"-Infinity", -kFloatInf},
        {"+Infinity", kFloatInf}, {"3.4028235E38", kFloatMax}, {"1e39", kFloatInf}, {"-1e400", -kFloatInf},
        {"1e-50", 0.0f},         {"1.4E-45", std::numeric_limits<float>::denorm_min()},
        // Rounded once, to float: reading through double would give 1.0.
        {"1.0000000596046448", std::nextafter(1.0f, 2.0f)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Numbers::parseFloat(text), expected) << text;
        EXPECT_EQ(Numbers::tryParseFloat(text), expected) << text;
    }
    // -0.0 == 0.0 holds, so the table's equality check could not see a lost sign; NaN equals
    // nothing and needs its own check as well.
    EXPECT_TRUE(std::signbit(Numbers::parseFloat("-0.0")));
    EXPECT_TRUE(std::signbit(Numbers::parseFloat("-1e-50")));
    EXPECT_TRUE(std::isnan(Numbers::parseFloat("NaN")));
    EXPECT_TRUE(std::isnan(Numbers::parseFloat(" -NaN ")));
    EXPECT_EQ(Numbers::parseDouble("0.1"), 0.1);
    EXPECT_EQ(Numbers::parseDouble("1e309"), kInf);
    EXPECT_EQ(Numbers::parseDouble("4.9E-324"), std::numeric_limits<double>::denorm_min());
}

TEST(Numbers, RefusesWhatIsNotAFloat) {
    // The C library's strtod would take "0x10", "inf", "nan" and "infinity", so it cannot be used
    // without a check of the text first. A no-break space is not trimmed. Its literal is split
    // before the 1 because a hex escape would otherwise swallow that digit.
    const char* bad[] = {"",    " ",   "abc", "1.2.3", "1e",   "1e+", "e5",    "0x10",  "inf",
                         "nan", "1,5", "1 2", "--1",   "+",    "-",   ".",     "NaNx",  "infinity",
                         "1f5", "ff",  "1ee5", "+-1", "1.5ff", ".e1", "Infinityf", "\xC2\xA0" "1"};
    for (const char* text : bad) {
        EXPECT_THROW(Numbers::parseFloat(text), kq::core::NumberFormatException) << text;
        EXPECT_THROW(Numbers::parseDouble(text), kq::core::NumberFormatException) << text;
        // The optional form must answer empty for the same texts and not let an exception out.
        EXPECT_FALSE(Numbers::tryParseFloat(text).has_value()) << text;
    }
}
