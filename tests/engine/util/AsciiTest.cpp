/*
 * Checks case folding, comparison and prefix tests that treat only A-Z and a-z as letters. Bytes
 * of UTF-8 sequences pass through unchanged, so accented letters keep their case and differ when
 * compared.
 */
#include "engine/util/Ascii.h"

#include <gtest/gtest.h>

using kq::util::Ascii;

TEST(Ascii, FoldsAsciiLettersOnly) {
    EXPECT_EQ(Ascii::toLower("Scene-XML_09 \xC3\x84"), "scene-xml_09 \xC3\x84");
    EXPECT_EQ(Ascii::toUpper("scene-xml_09 \xC3\xA4"), "SCENE-XML_09 \xC3\xA4");
    // The characters next to the letter ranges stay.
    EXPECT_EQ(Ascii::toLower("@[`{"), "@[`{");
    EXPECT_EQ(Ascii::toUpper("@[`{"), "@[`{");
}

TEST(Ascii, ComparesWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Scene", "sCENE", 0}, {"a", "B", -1}, {"Z", "a", 1},      {"abc", "ABCD", -1},
        {"", "", 0},           {"b", "", 1},   {"_", "a", -1},     // '_' (0x5F) before 'a', though after 'A'
        {"\xC3\xA9", "\xC3\x89", 1},                                 // "é" and "É" are not folded
    };
    // Only the sign of the comparison is fixed, not its size, and equality must agree with a
    // result of 0.
    for (const auto& c : cases) {
        const int r = Ascii::compareIgnoreCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Ascii::equalsIgnoreCase(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(Ascii::startsWithIgnoreCase("Sound.BtnClick", "SOUND."));
    // A prefix longer than the text is a mismatch, even though "So" agrees as far as it goes.
    EXPECT_FALSE(Ascii::startsWithIgnoreCase("So", "SOUND."));
}
