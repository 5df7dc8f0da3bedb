/*
 * Pins down the text helpers with tables of input and expected result: number and boolean parsing,
 * splitting, replacing and joining. Integer parsing is strict about form but lets an int wrap, and
 * splitting comes in two kinds, one that keeps empty pieces and one that drops them. The number
 * splitters are checked for how splitting and parsing combine. The tests share no state, and loops
 * over inputs stream the text into the failure message to name the row that failed.
 */
#include "engine/util/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Exception.h"

using kq::core::NumberFormatException;
using kq::util::StringUtil;
using Pieces = std::vector<std::string>;

TEST(StringUtil, ParsesIntegersWithLowerCaseHexAndWrapping) {
    // An int result is the low 32 bits of the 64-bit value. 0x100000001 keeps only its last bit
    // and gives 1, 9223372036854775807 has 32 set low bits and gives -1, and the 64-bit minimum
    // has none and gives 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"0x10", 16},
        {"0xFFFFFFFF", -1},
        {"0xFF000000", -16777216},  // an ARGB colour above 0x7FFFFFFF
        {"0xff", 255},
        {"0x7fffffff", INT_MAX},
        {"0x100000001", 1},
        {"0xFFFFFFFFFFFFFFFF", -1},  // all 64 bits
        {"4294967297", 1},           // 2^32 + 1 wraps
        {"2147483648", INT_MIN},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"9223372036854775807", -1},
        {"-9223372036854775808", 0},
        {"0", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringUtil::parseInt(text), expected) << text;
        EXPECT_EQ(StringUtil::tryParseInt(text), expected) << text;
    }
    // The long form keeps the bits the int form cuts off: 0xFF000000 stays positive here.
    EXPECT_EQ(StringUtil::parseLong("0xFF000000"), 4278190080LL);
    EXPECT_EQ(StringUtil::parseLong("4294967297"), 4294967297LL);
    EXPECT_EQ(StringUtil::parseLong("-9223372036854775808"), LLONG_MIN);
}

TEST(StringUtil, RefusesWhatIsNotAnInteger) {
    // The decimal entries with 19 digits lie one beyond either end of the signed 64-bit range, and
    // the longest hex entry needs a 65th bit. Other rows hold a bare sign or prefix, a second
    // sign, blanks and an upper-case 0X.
    const char* bad[] = {"0XFF", "0x",  "",    " 1",  "1 ",   "0.9",  "abc", "1e3", "0x1g", "9223372036854775808",
                         "-9223372036854775809", "0x10000000000000000", "--1", "+", "-", "0x+", "+-1", "1_000", "0b1"};
    for (const char* text : bad) {
        EXPECT_THROW(StringUtil::parseInt(text), NumberFormatException) << text;
        EXPECT_THROW(StringUtil::parseLong(text), NumberFormatException) << text;
        EXPECT_FALSE(StringUtil::tryParseLong(text).has_value()) << text;
    }
}

TEST(StringUtil, Booleans) {
    for (const char* yes : {"true", "TRUE", "True", "tRuE"}) EXPECT_TRUE(StringUtil::parseBoolean(yes)) << yes;
    // Any other text is false rather than an error, and blanks are not trimmed.
    for (const char* no : {"false", "yes", "1", "", "true ", " true", "truee"}) EXPECT_FALSE(StringUtil::parseBoolean(no)) << no;
    EXPECT_EQ(StringUtil::toString(true), "true");
    EXPECT_EQ(StringUtil::toString(false), "false");
}

TEST(StringUtil, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        const char* separator;
        Pieces expected;
    };
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"abc", ",", {"abc"}},
        {",", ",", {"", ""}},
        {"", ",", {""}},
        {",a", ",", {"", "a"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a:::b", "::", {"a", ":b"}},  // left to right, no overlap
        {"abc", "", {"abc"}},
        {"1 2  3", " ", {"1", "2", "", "3"}},
    };
    // A separator found n times gives n + 1 pieces, so an empty text still gives one empty piece.
    for (const auto& c : cases) EXPECT_EQ(StringUtil::split(c.text, c.separator), c.expected) << c.text;
}

TEST(StringUtil, SplitIntoNumbers) {
    EXPECT_EQ(StringUtil::split2Ints("1 0x10 -3 0xFF000000", " "), (std::vector<int32_t>{1, 16, -3, -16777216}));
    EXPECT_THROW(StringUtil::split2Ints("1,,2", ","), NumberFormatException);  // the empty piece
    EXPECT_EQ(StringUtil::split2Floats("0.5 1 1.0E-4 -2", " "), (std::vector<float>{0.5f, 1.0f, 1e-4f, -2.0f}));
    EXPECT_EQ(StringUtil::split2Floats("0.5, 1.5", ","), (std::vector<float>{0.5f, 1.5f}));  // blanks around floats
    EXPECT_THROW(StringUtil::split2Floats("0.5 x", " "), NumberFormatException);
}

TEST(StringUtil, SplitByCharsDropsEmptyPieces) {
    // Each character of the second argument separates by itself, so the comma and blank after "a"
    // enclose an empty piece, which is dropped.
    EXPECT_EQ(StringUtil::splitByChars("a, b;;c ", ",; "), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(StringUtil::splitByChars(";x", ";"), (Pieces{"x"}));
    EXPECT_EQ(StringUtil::splitByChars("abc", ","), (Pieces{"abc"}));
    EXPECT_EQ(StringUtil::splitByChars(",,", ","), Pieces{});
    EXPECT_EQ(StringUtil::splitByChars("", ","), Pieces{});
}

TEST(StringUtil, ReplaceAllDoesNotRescanInsertedText) {
    struct Case {
        const char *text, *from, *to, *expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a.b.c", ".", "", "abc"}, {"abab", "aba", "x", "xb"},
        {"abc", "", "x", "abc"},      {"", "a", "b", ""},        {"#1 and #1", "#1", "Bob", "Bob and Bob"},
    };
    // In "abab" the match at 0 uses up three characters and the search goes on at the final "b",
    // giving "xb". An empty search text changes nothing.
    for (const auto& c : cases) EXPECT_EQ(StringUtil::replaceAll(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(StringUtil, Combine) {
    EXPECT_EQ(StringUtil::combine({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(StringUtil::combine({"x"}, ";"), "x");
    EXPECT_EQ(StringUtil::combine({}, ";"), "");
    // Separators stand between pieces only, so two empty pieces leave exactly one.
    EXPECT_EQ(StringUtil::combine({"", ""}, ";"), ";");
}
