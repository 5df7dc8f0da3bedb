/*
 * Checks how a text node splits its string into lines and derives its size and draw calls from
 * them. The fixture sets an 800 by 600 screen and a font 10 pixels wide per unit and 20 high, so
 * expected sizes can be counted by hand. Text arrives through the value attribute, set or append.
 * The screen size is shared state and has to be in place before a node turns its wrap fraction
 * into pixels.
 */
#include "engine/vo/VOText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestFonts.h"

namespace kq::vo {
namespace {

using Lines = std::vector<std::string>;

class VOTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSize::set(800, 600);
        fonts_.add("body", 10, 20);
    }
    // The screen size outlives the fixture, so it goes back to zero and no later test can lean on
    // 800 by 600.
    void TearDown() override { ScreenSize::set(0, 0); }

    static xml::Attributes record(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        for (const auto& [name, value] : values) a.set(name, value);
        return a;
    }

    test::LogCapture log_;
    test::TestFonts fonts_;
};

// The wrap width is a fraction of the 800-pixel screen: 0.125 gives 100 pixels, ten units.
TEST_F(VOTextTest, WrappingTable) {
    // Six of these make twelve units, so a line of ten units takes five and the sixth moves to the
    // next line.
    const std::string smile = "\xF0\x9F\x98\x80";  // two units, 20 pixels
    // The width is that of the widest line and may exceed the wrap width: the 15-unit word kept
    // whole gives 150 although lines wrap at 100.
    struct Case {
        std::string label;
        std::string text;
        Lines lines;
        int32_t width;
    };
    const std::vector<Case> cases = {
        {"fits whole", "short one", {"short one"}, 90},
        {"greedy fill", "hello world foo", {"hello", "world foo"}, 90},
        {"every word end breaks", "one-two-three-four", {"one-two-", "three-four"}, 100},
        {"one long word is cut", "abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}, 100},
        {"a long word inside stays whole", "hi abcdefghijklmno yo", {"hi", "abcdefghijklmno", "yo"}, 150},
        {"starting with a long word", "abcdefghijkl x", {"abcdefghijkl", "x"}, 120},
        {"a long last word is cut", "abcdefghijkl", {"abcdefghij", "kl"}, 100},
        {"line feeds give pieces, an empty one too", "ab\n\ncd", {"ab", "", "cd"}, 20},
        {"each piece wraps by itself", "hello world foo\nab", {"hello", "world foo", "ab"}, 90},
        // Lines broken at a space carry it at neither end, however many spaces there are.
        {"no space starts or ends a wrapped line", "1. Queue. Guests  wait", {"1. Queue.", "Guests", "wait"}, 90},
        {"a space after a stop moves with it", "abcdefghi. xy", {"abcdefghi.", "xy"}, 100},
        {"an indent stays on the first line", "   abcdefghijk", {"   abcdefg", "hijk"}, 100},
        // A number with its group separators is one word; the break comes before or after it.
        {"digits grouped by spaces stay together", "Click 30 000 times", {"Click", "30 000", "times"}, 60},
        {"digits grouped by commas stay together", "Score 1,000,000!", {"Score", "1,000,000!"}, 100},
        {"a decimal point stays in its number", "abcdef 12.5", {"abcdef", "12.5"}, 60},
        {"a comma after a number still breaks", "10,000, then 5", {"10,000,", "then 5"}, 70},
        {"a separator before a letter still breaks", "ab 1,bcdefghij", {"ab 1,", "bcdefghij"}, 90},
        {"whitespace is kept", "  a\n b ", {"  a", " b "}, 30},
        {"astral characters are cut whole", smile + smile + smile + smile + smile + smile,
         {smile + smile + smile + smile + smile, smile}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VOText t;
        t.init(record({{"font", "body"}, {"wrap", "0.125"}, {"value", c.text}}), nullptr);
        EXPECT_EQ(t.getWrap(), 100);
        EXPECT_EQ(t.getLineTexts(), c.lines);
        EXPECT_EQ(t.getWidth(), c.width);
        // Empty lines count towards the height as well: "ab", "" and "cd" give 60.
        EXPECT_EQ(t.getHeight(), static_cast<int32_t>(c.lines.size()) * 20);
        // The source string stays untouched even where wrapping dropped spaces from the lines.
        EXPECT_EQ(t.getString(), c.text);
    }
}

// Rounding up to 100 would let a tenth 10-pixel unit onto a line that is too narrow for it.
TEST_F(VOTextTest, WrapWidthIsTruncatedNotRounded) {
    VOText t;
    t.init(record({{"wrap", "0.1249"}}), nullptr);  // 99.92 pixels
    EXPECT_EQ(t.getWrap(), 99);
}

// No wrap width is set here, so the 26 units of the first line stay together and make the node 260
// wide.
TEST_F(VOTextTest, WithoutWrappingOnlyLineFeedsBreak) {
    VOText t;
    t.setFont(fonts_.system());
    t.set("a rather long line of text\nb");
    EXPECT_EQ(t.getLineTexts(), (Lines{"a rather long line of text", "b"}));
    EXPECT_EQ(t.getWidth(), 260);
}

// The line height is 20 * 1.5 = 30, so two lines are 60 high. Alignment works against the widest
// line, 90 pixels: "hello" is 50 wide and starts at (90 - 50) * 0.5 = 20, while "world foo" starts
// at 0.
TEST_F(VOTextTest, DrawsEachLineByTheAlignmentAndTheSpacing) {
    VOText t(5, 7, 0);
    t.init(record({{"font", "body"}, {"wrap", "0.125"}, {"spacingy", "1.5"}, {"align.x", "0.5"},
                   {"value", "hello world foo"}}),
           nullptr);
    EXPECT_EQ(t.lineHeight(), 30);
    EXPECT_EQ(t.getHeight(), 60);
    test::RecordingRender render;
    t.draw(render, 5, 7);
    EXPECT_EQ(render.lines("drawString"),
              (Lines{"drawString hello 20 0", "drawString world foo 0 30"}));
    EXPECT_EQ(render.lines("translate"), Lines{"translate 5 7"});
    EXPECT_EQ(render.faults(), 0);
    EXPECT_EQ(render.depth(), 0u);

    // The new spacing takes effect on the height at once, without setting the text again: 2 * 20 =
    // 40.
    t.setSpacing(1.0f);
    EXPECT_EQ(t.getHeight(), 40);
}

TEST_F(VOTextTest, AppendAndRemoveLines) {
    VOText t;
    t.setFont(fonts_.system());
    t.set("abcdef");
    // Appended text is split at its line feed too, but it joins the line list alone; getString
    // still answers what set stored.
    t.append(std::string("ab\ncd"));
    EXPECT_EQ(t.getLineTexts(), (Lines{"abcdef", "ab", "cd"}));
    EXPECT_EQ(t.getHeight(), 60);
    EXPECT_EQ(t.getWidth(), 60) << "the object stays as wide as its widest line";
    EXPECT_EQ(t.getString(), "abcdef");

    t.remove(1);
    EXPECT_EQ(t.getLineTexts(), (Lines{"abcdef", "cd"}));
    EXPECT_EQ(t.getHeight(), 40);

    // Two lines are left, so the valid indexes are 0 and 1. The bad ones sit just outside at
    // either end and must log an error and remove nothing.
    for (const int bad : {-1, 2}) {
        // Without clearing, the error from -1 would also satisfy the check for 2.
        log_.clear();
        t.remove(bad);
        EXPECT_EQ(t.getLines(), 2);
        EXPECT_FALSE(log_.lines('E').empty());
    }
    t.set(std::nullopt);
    EXPECT_EQ(t.getLines(), 2) << "a null text is ignored";
}

// A line feed at the very start or end yields an empty line there, and tabs and double spaces
// survive because no wrap width is given.
TEST_F(VOTextTest, TextElementContentIsKeptVerbatim) {
    const auto made = xml::VOFactory::Create("text", record({{"font", "body"}}), nullptr);
    const auto t = std::dynamic_pointer_cast<VOText>(made);
    ASSERT_NE(t, nullptr);
    // What the screen reader hands over as the element's character data.
    t->set(std::string("\n  First line.\n\tSecond  line\n"));
    EXPECT_EQ(t->getLineTexts(), (Lines{"", "  First line.", "\tSecond  line", ""}));
    EXPECT_EQ(t->getString(), "\n  First line.\n\tSecond  line\n");
}

}  // namespace
}  // namespace kq::vo
