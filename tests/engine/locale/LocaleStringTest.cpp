/*
 * Checks how a localized string splits its font text into per-state names and how numbered
 * placeholders in a text are filled from a list of parameters. The font checks take one string
 * through three font settings in turn, so each block depends on the setter call before it. The
 * placeholder checks are table driven: each ParamCase row becomes its own run of one parameterized
 * body.
 */
#include "engine/locale/LocaleString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq::locale {
namespace {

TEST(LocaleStringTest, FontTextSplitsIntoOneNamePerState) {
    // The double space after big.hi encloses an empty name, which keeps its place: big.down
    // therefore sits at index 3, and index 4 is already out of range.
    LocaleString s("title", "Hello", "big big.hi  big.down");
    ASSERT_TRUE(s.getFonts());
    EXPECT_EQ(*s.getFonts(), (std::vector<std::string>{"big", "big.hi", "", "big.down"}));
    EXPECT_EQ(s.getFont(), "big");
    EXPECT_EQ(s.getFont(3), "big.down");
    EXPECT_EQ(s.getFont(4), std::nullopt);
    EXPECT_EQ(s.getFont(-1), std::nullopt);
    EXPECT_EQ(s.toString(), "LocaleString [title,Hello,big big.hi  big.down]");

    s.setFonts(std::nullopt);
    EXPECT_FALSE(s.getFonts());
    EXPECT_EQ(s.getFont(), std::nullopt);
    EXPECT_EQ(s.toString(), "LocaleString [title,Hello,null]");

    s.setFonts(LocaleString::Fonts{"a", "b"});
    EXPECT_EQ(s.getFontText(), "a b");
    EXPECT_EQ(s.getFont(1), "b");
}

struct ParamCase {
    const char* text;
    std::vector<std::string> params;
    const char* expected;
};

class FillParamsTest : public testing::TestWithParam<ParamCase> {};

TEST_P(FillParamsTest, FillsPlaceholders) {
    const auto& c = GetParam();
    EXPECT_EQ(LocaleString::fillParams(c.text, c.params), c.expected) << c.text;
}

// Ten entries make a two-digit number reachable. The tenth is J, so "#10" read as the tenth gives
// J, while "#1" followed by 0 would give a0.
const std::vector<std::string> kTen{"a", "b", "c", "d", "e", "f", "g", "h", "i", "J"};

INSTANTIATE_TEST_SUITE_P(
    Table, FillParamsTest,
    testing::Values(
        ParamCase{"Score: #1", {"10"}, "Score: 10"},
        ParamCase{"#2 before #1", {"one", "two"}, "two before one"},
        ParamCase{"#1#1", {"x"}, "xx"},
        // With ten parameters "#10" is the tenth; with fewer it is "#1" followed by "0".
        ParamCase{"#10/#1", kTen, "J/a"},
        ParamCase{"#10/#1", {"a", "b"}, "a0/a"},
        ParamCase{"#12", kTen, "a2"},
        // Missing parameters leave their placeholders.
        ParamCase{"#1 of #3", {"x", "y"}, "x of #3"},
        ParamCase{"#1", {}, "#1"},
        ParamCase{"#0 #01 # #", {"x"}, "#0 #01 # #"},
        ParamCase{"100#", {"x"}, "100#"},
        // An inserted text is not read again for placeholders.
        ParamCase{"#2 #1", {"B", "#1"}, "#1 B"},
        ParamCase{"héllo #1 😀", {"wörld"}, "héllo wörld 😀"}));

}  // namespace
}  // namespace kq::locale
