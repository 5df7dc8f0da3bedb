/*
 * Checks UTF-16 indexing, hashing and conversion on text that is held as UTF-8 bytes. Many of the
 * tests use kEmoji, in which one character takes four bytes, two UTF-16 units and one code point,
 * so mixing up the three ways of counting shows at once. A hash computed directly over the units
 * serves as the reference, and kFffd is the UTF-8 form of the replacement character expected for
 * halves of pairs and invalid bytes.
 */
#include "engine/util/Utf16.h"

#include <gtest/gtest.h>

#include "engine/core/Exception.h"

using kq::util::Utf16;

namespace {

// The UTF-16 string hash computed straight over UTF-16 code units.
int32_t utf16Hash(std::u16string_view s) {
    // Unsigned arithmetic makes the overflow wrap modulo 2^32, where a signed overflow would be
    // undefined. "ab" gives 31 * 97 + 98 = 3105.
    uint32_t h = 0;
    for (char16_t u : s) h = 31u * h + u;
    return static_cast<int32_t>(h);
}

// The literal is split before the b because a hex escape takes every hex digit that follows, and b
// is one. By units, a is 0, the emoji 1 and 2, and b 3.
const std::string kEmoji = "a\xF0\x9F\x98\x80" "b";  // "a😀b"
const std::string kFffd = "\xEF\xBF\xBD";

}  // namespace

TEST(Utf16, CountsSupplementaryCharactersAsTwoUnits) {
    EXPECT_EQ(Utf16::length(kEmoji), 4);
    EXPECT_EQ(Utf16::toUtf16(kEmoji), std::u16string(u"a\U0001F600b"));
    EXPECT_EQ(Utf16::length(""), 0);
    EXPECT_EQ(Utf16::length("\xC3\xA9\xE2\x82\xAC"), 2);  // "é€"
}

TEST(Utf16, HashMatchesTheUtf16Hash) {
    EXPECT_EQ(Utf16::hash("hello"), 99162322);
    EXPECT_EQ(Utf16::hash(""), 0);
    EXPECT_EQ(Utf16::hash(kEmoji), utf16Hash(u"a\U0001F600b"));
    // Long enough to wrap many times.
    const std::string longText = "The screen element \xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80 with a long id text";
    EXPECT_EQ(Utf16::hash(longText), utf16Hash(Utf16::toUtf16(longText)));
    // The check before this one relies on toUtf16, so a decoding error shared with hash would go
    // unnoticed there. The reference here comes from a UTF-16 literal instead.
    EXPECT_EQ(Utf16::hash(longText),
              utf16Hash(u"The screen element \u00E9\u20AC \U0001F600 with a long id text"));
}

TEST(Utf16, SubstringKeepsUnitCountsAcrossAPair) {
    struct Case {
        int32_t begin, end;
        std::string expected;
    };
    const Case cases[] = {
        {0, 4, kEmoji},
        {1, 3, "\xF0\x9F\x98\x80"},
        {0, 2, "a" + kFffd},  // cuts the pair after its first half
        {2, 4, kFffd + "b"},  // starts at its second half
        {2, 3, kFffd},
        {3, 4, "b"},
        {4, 4, ""},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        const std::string sub = Utf16::substring(kEmoji, c.begin, c.end);
        EXPECT_EQ(sub, c.expected) << c.begin << ".." << c.end;
        // A cut-off half becomes one replacement character, which is again one unit. That keeps
        // the length at end - begin: 0..2 gives "a" plus one replacement, 2 units.
        EXPECT_EQ(Utf16::length(sub), c.end - c.begin) << c.begin << ".." << c.end;
    }
    EXPECT_EQ(Utf16::substring(kEmoji, 3), "b");
}

TEST(Utf16, BadRangesFail) {
    using kq::core::IndexOutOfBoundsException;
    EXPECT_THROW(Utf16::substring(kEmoji, -1, 2), IndexOutOfBoundsException);
    EXPECT_THROW(Utf16::substring(kEmoji, 2, 1), IndexOutOfBoundsException);
    // The text has 4 units, so 4 is the largest valid end. For unitAt, 4 is already out of range,
    // since a unit must stand there.
    EXPECT_THROW(Utf16::substring(kEmoji, 0, 5), IndexOutOfBoundsException);
    EXPECT_THROW(Utf16::unitAt(kEmoji, 4), IndexOutOfBoundsException);
    EXPECT_THROW(Utf16::unitAt(kEmoji, -1), IndexOutOfBoundsException);
    EXPECT_THROW(Utf16::codePointAt("", 0), IndexOutOfBoundsException);
}

TEST(Utf16, UnitAndCodePointAccess) {
    const char16_t units[] = {u'a', 0xD83D, 0xDE00, u'b'};
    // At index 1 the two halves combine to 0x1F600. Index 2 starts on the second half, which is
    // returned alone without looking back.
    const char32_t points[] = {U'a', 0x1F600, 0xDE00, U'b'};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Utf16::unitAt(kEmoji, i), units[i]) << i;
        EXPECT_EQ(Utf16::charAt(kEmoji, i), units[i]) << i;
        EXPECT_EQ(Utf16::codePointAt(kEmoji, i), points[i]) << i;
    }
}

TEST(Utf16, IndexAndOffsetConversion) {
    // "a😀b": bytes a=0, emoji=1..4, b=5, end=6.
    const std::pair<int32_t, std::size_t> unitToByte[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 5}, {4, 6}, {99, 6}};
    // Unit 2, the second half of the pair, maps to the emoji's first byte, 1. Indexes outside the
    // text are clamped to its start or end.
    for (const auto& [unit, byte] : unitToByte) EXPECT_EQ(Utf16::byteOffset(kEmoji, unit), byte) << unit;
    const std::pair<std::size_t, int32_t> byteToUnit[] = {{0, 0}, {1, 1}, {3, 1}, {4, 1}, {5, 3}, {6, 4}, {100, 4}};
    // In the other direction, bytes inside the emoji, such as 3 and 4, map to its first unit, 1,
    // and an offset beyond the end gives the unit count.
    for (const auto& [byte, unit] : byteToUnit) EXPECT_EQ(Utf16::unitIndex(kEmoji, byte), unit) << byte;
}

TEST(Utf16, EachInvalidByteIsOneReplacementCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::u16string expected;
    };
    // After an invalid byte, decoding resumes at the very next one, so a truncated pair of bytes
    // gives two replacements and the z behind it survives. ED A0 80 would decode to U+D800 and F4
    // 90 80 80 to U+110000, neither of which UTF-8 may encode.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"bad lead byte", "\xFF", u"\uFFFD"},
        {"truncated", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", u"\uFFFD\uFFFDz"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"highest valid", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16::toUtf16(c.text), c.expected) << c.name;
        // Length and hash must treat bad bytes just as toUtf16 does, or indexes and hashes would
        // disagree with the converted text.
        EXPECT_EQ(Utf16::length(c.text), static_cast<int32_t>(c.expected.size())) << c.name;
        EXPECT_EQ(Utf16::hash(c.text), utf16Hash(c.expected)) << c.name;
        // Every byte offset maps into the text's units.
        EXPECT_EQ(Utf16::unitIndex(c.text, c.text.size()), Utf16::length(c.text)) << c.name;
    }
    // A substring writes well-formed UTF-8 even from bad input.
    EXPECT_EQ(Utf16::substring("a\x80" "b", 0, 3), "a" + kFffd + "b");
}

TEST(Utf16, ConvertsBackToUtf8) {
    EXPECT_EQ(Utf16::toUtf8(Utf16::toUtf16(kEmoji)), kEmoji);
    EXPECT_EQ(Utf16::toUtf8(u"\u00E9\u20AC\U0010FFFF"), "\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF");
    // Lone surrogates cannot be written in UTF-8.
    EXPECT_EQ(Utf16::toUtf8(std::u16string(1, char16_t(0xD800))), kFffd);
    // A second half with nothing before it, then a first half without its partner: in both cases
    // the x must not be swallowed.
    EXPECT_EQ(Utf16::toUtf8(std::u16string{char16_t(0xDE00), u'x'}), kFffd + "x");
    EXPECT_EQ(Utf16::toUtf8(std::u16string{char16_t(0xD83D), u'x'}), kFffd + "x");
    EXPECT_EQ(Utf16::toCodePoints(kEmoji), std::u32string(U"a\U0001F600b"));
}
