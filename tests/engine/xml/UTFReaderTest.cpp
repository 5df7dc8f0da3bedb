/*
 * Feeds byte strings to the reader through in-memory streams and checks three things: the UTF-16
 * units delivered, the bytes consumed and the progress derived from both the byte count and the
 * declared size. A helper drains a reader in chunks of a chosen length, so the same input can be
 * met with sequences and surrogate pairs falling on different read boundaries.
 */
#include "engine/xml/UTFReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::unique_ptr<std::istream> bytes(const std::string& s) { return std::make_unique<std::istringstream>(s); }

// Writes at offset 3 into a buffer of exactly chunk + 3 units, so the offset argument is exercised
// too. A read of 0 ends the loop, hence chunk must be positive to drain anything.
std::u16string readAll(xml::UTFReader& reader, int chunk) {
    std::u16string out;
    std::vector<char16_t> buf(static_cast<std::size_t>(chunk) + 3, u'\0');
    for (;;) {
        const int n = reader.read(buf.data(), 3, chunk);
        if (n == 0) break;
        EXPECT_LE(n, chunk);
        out.append(buf.data() + 3, static_cast<std::size_t>(n));
    }
    return out;
}

struct DecodeCase {
    const char* name;
    std::string in;
    std::u16string out;
};

TEST(UTFReaderTest, DecodesByTheLeadByteTable) {
    // For C3 A9 the lead gives 3 << 6 = 0xC0 and the follower adds 0x29, making 0xE9. With "A"
    // (0x41) as follower the low bits are 1, making 0xC1.
    const std::vector<DecodeCase> cases = {
        {"ascii", "aZ<", u"aZ<"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes become a surrogate pair", "a\xF0\x9F\x98\x80" "b", u"a\xD83D\xDE00" u"b"},
        {"stray continuation byte is its own unit", "x\xA9y", u"x\u00A9y"},
        {"lead 11111xxx is its own unit", "\xF8\xFF", u"\u00F8\u00FF"},
        // Followers are not checked: their low six bits count whatever they are.
        {"follower taken as is", "\xC3" "A", u"\u00C1"},
        {"overlong form decodes to its value", "\xC0\x80", std::u16string(1, u'\0')},
        {"encoded surrogate kept as a unit", "\xED\xA0\x80", u"\xD800"},
        {"four-byte value above U+10FFFF", "\xF7\xBF\xBF\xBF!", u"\uFFFD!"},
        {"sequence cut by the end", "ab\xE2\x82", u"ab\uFFFD"},
    };
    for (const auto& c : cases) {
        // Chunk 1 splits every surrogate pair between two reads, 2 splits the one after "a", and
        // 64 takes each case whole.
        for (int chunk : {1, 2, 64}) {
            xml::UTFReader reader(bytes(c.in), static_cast<int64_t>(c.in.size()));
            EXPECT_EQ(readAll(reader, chunk), c.out) << c.name << " chunk " << chunk;
            EXPECT_EQ(reader.getReaded(), static_cast<int64_t>(c.in.size())) << c.name;
        }
    }
}

TEST(UTFReaderTest, SecondHalfOfAPairWaitsForTheNextRead) {
    xml::UTFReader reader(bytes("\xF0\x9F\x98\x80"), 4);
    char16_t buf[2] = {0, 0};
    ASSERT_EQ(reader.read(buf, 0, 1), 1);
    EXPECT_EQ(buf[0], 0xD83D);
    // All four bytes are already counted with the first half; the second half comes from what the
    // reader kept, not from the stream.
    EXPECT_EQ(reader.getReaded(), 4);
    ASSERT_EQ(reader.read(buf, 1, 1), 1);
    EXPECT_EQ(buf[1], 0xDE00);
    EXPECT_EQ(reader.read(buf, 0, 2), 0);
}

TEST(UTFReaderTest, NothingForNonPositiveLengthOrAfterClose) {
    xml::UTFReader reader(bytes("abc"), 3);
    char16_t buf[4] = {};
    EXPECT_EQ(reader.read(buf, 0, 0), 0);
    EXPECT_EQ(reader.read(buf, 0, -5), 0);
    EXPECT_EQ(reader.getReaded(), 0);
    EXPECT_EQ(reader.read(buf, 0, 1), 1);
    reader.close();
    EXPECT_EQ(reader.read(buf, 0, 4), 0);
    // Closing drops the two unread bytes without counting them.
    EXPECT_EQ(reader.getReaded(), 1);
}

TEST(UTFReaderTest, ProgressCountsBytesNotUnits) {
    const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "ab";  // 11 bytes, 6 units
    xml::UTFReader reader(bytes(text), static_cast<int64_t>(text.size()));
    EXPECT_EQ(reader.getProgress(), 0.0f);
    char16_t buf[8] = {};
    ASSERT_EQ(reader.read(buf, 0, 2), 2);  // 5 bytes
    // The two units took 2 + 3 bytes, so progress is 5 of 11 rather than 2 of 6.
    EXPECT_FLOAT_EQ(reader.getProgress(), 5.0f / 11.0f);
    readAll(reader, 8);
    EXPECT_EQ(reader.getProgress(), 1.0f);
}

TEST(UTFReaderTest, ProgressStaysZeroWhenTheSizeIsUnknown) {
    // Neither size can serve as a divisor, so progress stays 0 while the byte count still
    // advances.
    for (int64_t size : {int64_t{0}, int64_t{-1}}) {
        xml::UTFReader reader(bytes("\xC3\xA9xyz"), size);
        readAll(reader, 3);
        EXPECT_EQ(reader.getReaded(), 5);
        EXPECT_EQ(reader.getProgress(), 0.0f);
    }
}

TEST(UTFReaderTest, OneArgumentConstructorTakesTheAvailableBytes) {
    xml::UTFReader reader(bytes("\xE2\x82\xAC" "abc"));
    // The size is already known before the first read: three bytes for the euro sign and three
    // letters.
    EXPECT_EQ(reader.getSize(), 6);
    readAll(reader, 2);
    EXPECT_EQ(reader.getProgress(), 1.0f);
}

}  // namespace
