/*
 * Checks an integer shown as text, and a timer that counts through a range. VOInt keeps the number
 * and its digits together: setting a value rewrites the digits, the measured size and the redraw
 * flag, and the next draw paints the text into a cached image. The tests therefore read the digits
 * from getChars and the painted text from the cache. Parsing from text is strict and leaves the
 * old value in place on failure. VOIntTimer derives its number from a rate between 0 and 1,
 * supplied by a TimerAnimator or by a direct call.
 */
#include "engine/vo/VOInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TimerAnimator.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOIntTimer.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestFonts.h"

namespace kq::vo {
namespace {

// The characters are held as UTF-16 and are converted so that they can be compared with plain
// literals.
std::string digits(const VOInt& v) { return util::Utf16::toUtf8(v.getChars()); }

// The lines drawn into the object's cached image.
std::vector<std::string> cacheLines(const VOString& s) {
    std::vector<std::string> out;
    // Before the first draw there may be no cache; the cast then gives null and the result is
    // empty.
    if (const auto image = std::dynamic_pointer_cast<test::FakeImage>(s.getCache())) {
        for (const auto& r : image->renders()) {
            for (const auto& line : r->lines("drawString")) out.push_back(line);
        }
    }
    return out;
}

class VOIntTest : public ::testing::Test {
protected:
    test::LogCapture log_;
    test::TestFonts fonts_;
};

TEST_F(VOIntTest, DigitsOfTheExtremesFitTheBuffer) {
    struct Case {
        int32_t value;
        std::string text;
    };
    // INT_MIN is the longest text, eleven characters with its sign. The test font is 10 wide per
    // character, so it measures 110 x 20.
    const std::vector<Case> cases = {
        {0, "0"}, {-123, "-123"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VOInt v;
        v.setFont(fonts_.system());
        v.set(c.value);
        EXPECT_EQ(digits(v), c.text);
        EXPECT_EQ(v.getCount(), static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(v.getString(), c.text);
        EXPECT_EQ(v.getWidth(), 10 * static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(v.getHeight(), 20);

        test::RecordingRender render;
        v.draw(render, 0, 0);
        EXPECT_EQ(cacheLines(v), std::vector<std::string>{"drawString " + c.text + " 0 0"});
    }
}

TEST_F(VOIntTest, TheSameValueChangesNothing) {
    VOInt v;
    v.setFont(fonts_.system());
    v.set(-123);
    test::RecordingRender render;
    v.draw(render, 0, 0);
    // Drawing clears the flag, which makes it possible to see whether the next set raises it
    // again.
    EXPECT_FALSE(v.needsRedraw());
    v.set(-123);
    EXPECT_FALSE(v.needsRedraw()) << "an unchanged value is not measured or repainted";
    v.set(7);
    EXPECT_TRUE(v.needsRedraw());
    v.draw(render, 0, 0);
    // The image keeps the record of each repaint, so both texts are listed, in the order they were
    // painted.
    EXPECT_EQ(cacheLines(v), (std::vector<std::string>{"drawString -123 0 0", "drawString 7 0 0"}));
}

TEST_F(VOIntTest, IncrementWraps) {
    VOInt v;
    v.set(INT_MAX);
    // inc returns the new value. INT_MAX + 1 becomes INT_MIN, and taking 5 from that wraps back to
    // INT_MAX - 4.
    EXPECT_EQ(v.inc(1), INT_MIN);
    EXPECT_EQ(digits(v), "-2147483648");
    EXPECT_EQ(v.inc(-5), INT_MAX - 4);
}

TEST_F(VOIntTest, TextForms) {
    VOInt v;
    v.set(std::string("42"));
    EXPECT_EQ(v.getInt(), 42);
    v.set(std::string("-2147483648"));
    EXPECT_EQ(v.getInt(), INT_MIN);
    v.set(std::string("+5"));
    EXPECT_EQ(v.getInt(), 5);
    // A default Text sets the number to 0, whereas an empty string is in the list of malformed
    // texts below and throws.
    v.set(VOString::Text());
    EXPECT_EQ(v.getInt(), 0);
    // A single sign is allowed and must be followed by decimal digits alone. 2147483648 is one
    // more than INT_MAX, so it is refused for its range. The number is 0 before the loop and has
    // to be 0 after each refusal.
    for (const char* bad : {"", "4x", "1.5", "2147483648", "0x10", " 1", "+", "+-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(v.set(std::string(bad)), core::NumberFormatException);
        EXPECT_EQ(v.getInt(), 0);
    }
}

TEST_F(VOIntTest, ElementWithAMalformedValueIsNotMade) {
    xml::Attributes good;
    good.set("value", "17");
    const auto v = std::dynamic_pointer_cast<VOInt>(xml::VOFactory::Create("int", good, nullptr));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getInt(), 17);

    xml::Attributes bad;
    bad.set("value", "seventeen");
    // The factory does not let the format exception out: the caller gets null, and the reason goes
    // to the log.
    EXPECT_EQ(xml::VOFactory::Create("int", bad, nullptr), nullptr);
    EXPECT_FALSE(log_.lines('E').empty());
}

TEST_F(VOIntTest, TimerCountsAsItsAnimationRuns) {
    xml::Attributes a;
    // The explicit type picks the integer overload of set; a bare 0 could also convert to a null
    // pointer or to false.
    a.set("min", int32_t{0});
    a.set("max", int32_t{100});
    a.set("autokill", false);
    const auto timer =
        std::dynamic_pointer_cast<VOIntTimer>(xml::VOFactory::Create("timer", a, nullptr));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->autokill());
    timer->setFont(fonts_.system());

    // The animation lasts 1000 ms, so steps of 250 give the rates 0.25, 0.5, 0.75 and 1. The fifth
    // step comes after the end and leaves 100 in place.
    core::TimerAnimator animator(1000.0f, std::vector<std::shared_ptr<core::Animated>>{timer});
    std::vector<std::string> shown;
    for (int step = 0; step < 5; ++step) {
        animator.update(250);
        shown.push_back(digits(*timer));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"25", "50", "75", "100", "100"}));
    EXPECT_TRUE(timer->finished());
    EXPECT_EQ(timer->getWidth(), 30);
}

TEST_F(VOIntTest, TimerTruncatesInSinglePrecision) {
    struct Case {
        float min, max, rate;
        int32_t shown;
    };
    // The number is min + (max - min) * rate, truncated toward zero: 0.999 * 100 = 99.9 shows 99.
    // A range may run downward, as 100 to 0 does, where half way is 50.
    const std::vector<Case> cases = {
        {0, 100, 0.999f, 99},
        {100, 0, 0.5f, 50},
        {-10, 10, 0.26f, -4},  // -10 + 5.2 = -4.8, toward zero
        {0.9f, 10.7f, 0.0f, 0},  // the range is stored truncated
        // the span wraps in 32 bits as the counter's arithmetic does
        {static_cast<float>(INT_MIN), static_cast<float>(INT_MAX), 0.0f, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        VOIntTimer t;
        // The range has to be set first, because animate computes the number from it at once.
        t.setRange(c.min, c.max);
        t.animate(c.rate);
        EXPECT_EQ(t.getInt(), c.shown);
    }
}

}  // namespace
}  // namespace kq::vo
