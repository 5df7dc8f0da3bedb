/*
 * Checks a text object by its measured size, the font it picks and the calls it makes on a
 * recording render. The fake fonts have a fixed width per character unit, so each expected width
 * is a simple product, and different fonts show up as different widths. Attributes given as
 * fractions are resolved against a global screen size that the fixture sets before each test and
 * clears afterwards. Drawing goes through a cached image, so the tests look in two places: the
 * render for the image being made and placed, and the image's own renders for the text painted
 * into it.
 */
#include "engine/vo/VOString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeFont.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestFonts.h"

namespace kq::vo {
namespace {

using test::FakeFont;
using test::FakeImage;
using test::RecordingRender;

class VOStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fractions in attributes are taken of this size: a width of 0.25 is 200 pixels and an x
        // of 0.5 is 400. It has to be set before any object is initialised.
        ScreenSize::set(800, 600);
        for (int i = 0; i < 5; ++i) {
            // f0..f4: 10, 11, 12, 13, 14 pixels per unit, so the font in use shows in the width.
            fonts_.add("f" + std::to_string(i), 10 + i, 20);
        }
    }
    void TearDown() override { ScreenSize::set(0, 0); }

    static xml::Attributes record(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        for (const auto& [name, value] : values) a.set(name, value);
        return a;
    }
    // The lines drawn into the object's cached image, over all its renders.
    static std::vector<std::string> cacheLines(const VOString& s, const std::string& prefix) {
        // Stays empty when there is no cached image or it is not a fake one, so a missing image
        // shows up as missing lines.
        std::vector<std::string> out;
        const auto image = std::dynamic_pointer_cast<FakeImage>(s.getCache());
        if (!image) return out;
        for (const auto& r : image->renders()) {
            for (const auto& line : r->lines(prefix)) out.push_back(line);
        }
        return out;
    }
    static std::string fontName(const VOString& s) {
        const auto f = std::dynamic_pointer_cast<FakeFont>(s.getFont());
        return f ? f->name() : "none";
    }

    test::LogCapture log_;
    test::TestFonts fonts_;
};

TEST_F(VOStringTest, DrawsThroughItsCachedImageAndRedrawsOnlyWhenMarked) {
    auto s = std::make_shared<VOString>(10, 20, 0);
    s->setFont(fonts_.add("plain", 10, 20));
    s->set("Hello");
    // Five units of 10 pixels.
    EXPECT_EQ(s->getWidth(), 50);
    EXPECT_EQ(s->getHeight(), 20);

    RecordingRender render;
    s->draw(render, 10, 20);
    EXPECT_EQ(render.lines("createRenderImage"), std::vector<std::string>{"createRenderImage 50 20"});
    EXPECT_EQ(render.lines("drawImage").size(), 1u);
    EXPECT_EQ(render.faults(), 0);
    EXPECT_EQ(render.depth(), 0u);
    EXPECT_EQ(cacheLines(*s, "drawString"), std::vector<std::string>{"drawString Hello 0 0"});
    // The image is cleared before use over the whole text area, so what an earlier text left in a
    // reused image does not show through.
    EXPECT_EQ(cacheLines(*s, "clearRect"), std::vector<std::string>{"clearRect 0 0 50 20"});

    // Unchanged: the image is drawn again but not repainted.
    render.clearLines();
    s->draw(render, 10, 20);
    EXPECT_TRUE(render.lines("createRenderImage").empty());
    EXPECT_EQ(render.lines("drawImage").size(), 1u);
    EXPECT_EQ(cacheLines(*s, "drawString").size(), 1u);

    // A shorter text reuses the image; a longer one makes a larger one.
    const auto first = s->getCache();
    // 20 pixels wide, so it fits into the existing image of 50.
    s->set("Hi");
    s->draw(render, 10, 20);
    EXPECT_EQ(s->getCache(), first);
    EXPECT_EQ(cacheLines(*s, "drawString").back(), "drawString Hi 0 0");
    s->set("Hello world");
    render.clearLines();
    s->draw(render, 10, 20);
    EXPECT_EQ(render.lines("createRenderImage"), std::vector<std::string>{"createRenderImage 110 20"});
    EXPECT_NE(s->getCache(), first);
    // The new image has its own list of renders. The lines for "Hello" and "Hi" went to the old
    // image and are no longer seen here.
    EXPECT_EQ(cacheLines(*s, "drawString"), std::vector<std::string>{"drawString Hello world 0 0"});
}

// A render that cannot make an image as large as the text (a font of size 100,000 or an
// outline of a million pixels): it logs the refusal; asked again every frame, that was an error
// line a frame. The size is asked for once and the text drawn without the image.
TEST_F(VOStringTest, AnImageTheRenderCannotMakeIsNotAskedForEveryFrame) {
    class Refusing : public RecordingRender {
    public:
        using RecordingRender::createRenderImage;
        std::shared_ptr<image::RenderImage> createRenderImage(int w, int h) override {
            // Called just to record the request; its image is thrown away and null is returned, as
            // from a render that refuses.
            RecordingRender::createRenderImage(w, h);
            return nullptr;
        }
    };
    auto s = std::make_shared<VOString>(10, 20, 0);
    s->setFont(fonts_.add("huge", 10, 20));
    s->set("Hello");
    Refusing render;
    // Five frames give one request and five direct drawings of the text, so the refusal is
    // remembered from one frame to the next.
    for (int frame = 0; frame < 5; ++frame) s->draw(render, 10, 20);
    EXPECT_EQ(render.lines("createRenderImage"), std::vector<std::string>{"createRenderImage 50 20"});
    EXPECT_EQ(render.lines("drawString"), std::vector<std::string>(5, "drawString Hello 0 0"));
    EXPECT_EQ(render.depth(), 0u);
    EXPECT_EQ(s->getCache(), nullptr);
    // Another size is asked for again.
    s->set("Hello world");
    // The text now needs 110 pixels instead of 50, and a refusal holds for the size that was
    // refused.
    s->draw(render, 10, 20);
    EXPECT_EQ(render.lines("createRenderImage").size(), 2u);
}

TEST_F(VOStringTest, NothingIsDrawnWithoutFontOrText) {
    RecordingRender render;
    VOString noFont;
    noFont.set("Hello");
    noFont.draw(render, 0, 0);
    VOString noText;
    // A font is set here and below, so the text is the one thing lacking in these two cases.
    noText.setFont(fonts_.system());
    noText.set(std::nullopt);
    noText.draw(render, 0, 0);
    VOString empty;
    empty.setFont(fonts_.system());
    empty.set("");
    empty.draw(render, 0, 0);
    // Without a prefix all recorded lines are compared: not even a save or a translate may be left
    // behind.
    EXPECT_TRUE(render.lines().empty()) << render.text();
}

TEST_F(VOStringTest, AlignmentPlacesTheLine) {
    struct Case {
        float align;
        std::string translate;
    };
    // The line starts at x minus the alignment times the width: 100 - 0.5 * 50 = 75, and 100 - 1.0
    // * 50 = 50. The vertical alignment is 0, so y stays 40.
    const std::vector<Case> cases = {
        {0.0f, "translate 100 40"}, {0.5f, "translate 75 40"}, {1.0f, "translate 50 40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        VOString s(100, 40, 0);
        s.setFont(fonts_.system());
        s.set("Hello");  // 50 wide
        s.setAlign(c.align, 0.0f);
        RecordingRender render;
        // show() places the object at its own position, while draw() is handed one by the caller.
        s.show(render);
        EXPECT_EQ(render.lines("translate"), std::vector<std::string>{c.translate});
    }
}

TEST_F(VOStringTest, MaximumWidthCutsWholeCharactersAndKeepsTheText) {
    struct Case {
        std::string label;
        std::string text;
        std::string wmax;  // fraction of 800 pixels
        std::string drawn;
        int32_t width;
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";  // 260 pixels
    // The two dots count towards the limit: 18 letters and ".." make 20 units, or 200 pixels. The
    // last case allows 0.01875 * 800 = 15 pixels, less than the 20 of the dots alone, and they are
    // drawn all the same.
    const std::vector<Case> cases = {
        {"26 characters into 200 pixels", alphabet, "0.25", "abcdefghijklmnopqr..", 200},
        {"a text that fits is kept", "abc", "0.25", "abc", 30},
        // "ab😀.." would be 60 wide; a cut between the two units would give 50
        {"an astral character is not split", "ab\xF0\x9F\x98\x80" "cd", "0.0625", "ab..", 40},
        {"not one character fits", "abc", "0.01875", "..", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VOString s;
        s.init(record({{"font", "f0"}, {"value", c.text}, {"w.max", c.wmax}}), nullptr);
        EXPECT_EQ(s.getDrawStr(), c.drawn);
        // The full text is kept beside the shortened one, so cutting loses nothing.
        EXPECT_EQ(s.getString(), c.text);
        // The width is that of the text as drawn, not the limit: "ab.." is 40 wide where 50 are
        // allowed.
        EXPECT_EQ(s.getWidth(), c.width);
        EXPECT_EQ(s.getHeight(), 20);
    }
}

TEST_F(VOStringTest, MinimumWidthWidensTheObjectWithTheTextAtItsLeft) {
    VOString s;
    s.init(record({{"font", "f0"}, {"value", "Hi"}, {"w.min", "0.25"}}), nullptr);
    // The minimum is 0.25 * 800 = 200 pixels, against 20 for the text alone. The cached image gets
    // the full width too.
    EXPECT_EQ(s.getWidth(), 200);
    EXPECT_EQ(s.getMinWidth(), 200);
    RecordingRender render;
    s.draw(render, 0, 0);
    EXPECT_EQ(render.lines("createRenderImage"), std::vector<std::string>{"createRenderImage 200 20"});
    EXPECT_EQ(cacheLines(s, "drawString"), std::vector<std::string>{"drawString Hi 0 0"});
}

TEST_F(VOStringTest, WidthsCountUtf16Units) {
    VOString s;
    s.setFont(fonts_.system());
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape before it.
    s.set("a\xF0\x9F\x98\x80" "b");  // four units
    // The emoji lies outside the basic plane and takes two UTF-16 units, though it is one
    // character and four bytes of UTF-8.
    EXPECT_EQ(s.getWidth(), 40);
}

TEST_F(VOStringTest, FontPerStateFollowsTheDefaultMapping) {
    // expected[n-1][state]: the font index used with n names
    const std::vector<std::vector<int>> expected = {
        {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    for (int n = 1; n <= 5; ++n) {
        std::string names;
        // Builds a list separated by spaces, such as "f0 f1 f2" for three names.
        for (int i = 0; i < n; ++i) names += (i ? " f" : "f") + std::to_string(i);
        for (int state = 0; state < 4; ++state) {
            SCOPED_TRACE(names + " state " + std::to_string(state));
            VOString s;
            s.setFonts(VOString::Text(names));
            ASSERT_TRUE(s.setFont(state));
            EXPECT_EQ(fontName(s), "f" + std::to_string(expected[n - 1][state]));
        }
    }
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text();
}

TEST_F(VOStringTest, StateChangesTheFontAndTheSize) {
    VOString s;
    s.set("abc");
    s.setFonts(VOString::Text("f0 f1"));
    // A new object is in state 1, which with two names means the first font.
    EXPECT_EQ(s.getState(), 1);
    EXPECT_EQ(fontName(s), "f0");
    EXPECT_EQ(s.getWidth(), 30);

    EXPECT_TRUE(s.setState(2));
    EXPECT_EQ(s.getState(), 2);
    EXPECT_EQ(fontName(s), "f1");
    // Three units at the 11 pixels of f1: a change of state also measures the text again.
    EXPECT_EQ(s.getWidth(), 33);
    // The return value tells whether anything changed, not whether the state is valid.
    EXPECT_FALSE(s.setState(2)) << "the same state again";

    // Valid states are 0 to 3, so 4 is the first one beyond the end.
    for (const int bad : {4, -1, 1000}) {
        SCOPED_TRACE(bad);
        // Cleared for each value, so each one has to produce its own error line.
        log_.clear();
        EXPECT_FALSE(s.setState(bad));
        EXPECT_EQ(s.getState(), 2);
        EXPECT_EQ(fontName(s), "f1");
        EXPECT_FALSE(log_.lines('E').empty()) << "an unknown state is reported";
    }

    VOString noList;
    // A font set directly serves for drawing, but state changes look in the list of names.
    noList.setFont(fonts_.system());
    EXPECT_FALSE(noList.setState(2)) << "without a font list no state has a font";
    EXPECT_EQ(noList.getState(), 1);
}

TEST_F(VOStringTest, UnknownFontNameKeepsTheCurrentFont) {
    VOString s;
    s.setFonts(VOString::Text("f0"));
    s.set("abc");
    log_.clear();
    s.setFonts(VOString::Text("missing"));
    EXPECT_EQ(fontName(s), "f0");
    // Still three units at the 10 pixels of f0, so neither the font nor the size was lost.
    EXPECT_EQ(s.getWidth(), 30);
    EXPECT_FALSE(log_.lines('E').empty());
}

TEST_F(VOStringTest, ParametersReplaceHigherNumbersFirst) {
    VOString::Params ten;
    for (int i = 1; i <= 10; ++i) ten.push_back("p" + std::to_string(i));
    struct Case {
        std::string text;
        VOString::Params params;
        std::string result;
    };
    // In "#2" with the parameters "x" and "#1", the second goes in first and leaves "#1", which
    // the step for the first parameter then turns into "x". In "#10" with two parameters no number
    // 10 is looked for, so "#1" becomes "a" and the 0 stays.
    const std::vector<Case> cases = {
        {"#10 and #1", ten, "p10 and p1"},
        {"#1#1-#2", {"a", "b"}, "aa-b"},
        {"#10", {"a", "b"}, "a0"},              // two parameters: #1 followed by 0
        {"#3 stays", {"a"}, "#3 stays"},        // no third parameter
        {"#2", {"x", "#1"}, "x"},               // a lower number still sees inserted text
        {"no placeholders", {"a"}, "no placeholders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VOString s;
        s.parse(c.text, c.params);
        EXPECT_EQ(s.getString(), c.result);
    }

    VOString s;
    s.set("#1 of #2");
    // The parameters go into a text that was set earlier.
    s.setParams({"3", "5"});
    EXPECT_EQ(s.getString(), "3 of 5");

    VOString both;
    // Sets fonts, text and parameters in one call; the result is four units in f0, the font of the
    // starting state.
    both.set(VOString::Text("f0 f1"), VOString::Text("x=#1"), {"42"});
    EXPECT_EQ(both.getString(), "x=42");
    EXPECT_EQ(fontName(both), "f0");
    EXPECT_EQ(both.getWidth(), 40);
}

TEST_F(VOStringTest, ElementNameMakesAConfiguredString) {
    const auto made = xml::VOFactory::Create(
        "STRING", record({{"font", "f0 f1"}, {"value", "Hello"}, {"x", "0.5"}}), nullptr);
    // The factory returns a general visual object, so the cast gives null if the name led to
    // another kind.
    const auto s = std::dynamic_pointer_cast<VOString>(made);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "Hello");
    // Half of the 800 pixel screen.
    EXPECT_EQ(s->x, 400);
    EXPECT_EQ(fontName(*s), "f0");
    EXPECT_EQ(s->getWidth(), 50);
}

}  // namespace
}  // namespace kq::vo
