/*
 * Checks the draw calls of a filled rectangle and of the progress bar built on the same fill and
 * border attributes. Nodes are created by the factory from a record of 100 by 10 pixels, drawn
 * into a recording renderer, and compared with the expected lines in order. The sizes are
 * absolute, so no screen size has to be set.
 */
#include "engine/vo/VRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/vo/VProgressBar.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using Lines = std::vector<std::string>;

// The drawing calls between the bracket lines.
Lines body(VObject& vo) {
    test::RecordingRender render;
    vo.draw(render, 0, 0);
    Lines out;
    for (const auto& line : render.lines()) {
        // rfind with position 0 tests for a prefix. The save, translate and restore lines fall
        // out, and the order of the rest is kept.
        if (line.rfind("fill", 0) == 0 || line.rfind("draw", 0) == 0 ||
            line.rfind("setColor", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// The given pairs are added after the size, so a test names just the attributes it is about.
xml::Attributes sized(std::initializer_list<std::pair<const char*, const char*>> values) {
    xml::Attributes a;
    a.set("aw", int32_t{100});
    a.set("ah", int32_t{10});
    for (const auto& [name, value] : values) {
        a.set(name, value);
    }
    return a;
}

// The top byte of a colour is its alpha. With 00 the colour is skipped altogether, and its
// setColor call with it. The fill comes first so that the border stays visible on top.
TEST(VRectTest, FillThenBorderWhenTheirAlphaIsSet) {
    struct Case {
        const char* label;
        xml::Attributes a;
        Lines drawn;
    } cases[] = {
        {"fill only", sized({{"fill", "0xff00ff00"}}),
         {"setColor 0xff00ff00", "fillRect 0 0 100 10"}},
        {"both", sized({{"fill", "0x80102030"}, {"border", "0xffff0000"}}),
         {"setColor 0x80102030", "fillRect 0 0 100 10", "setColor 0xffff0000", "drawRect 0 0 100 10"}},
        {"alpha 00 draws nothing", sized({{"fill", "0x00ffffff"}, {"border", "0x00ff0000"}}), {}},
        {"none given", sized({}), {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto rect = xml::VOFactory::Create("rect", c.a, nullptr);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(body(*rect), c.drawn);
    }
}

class VProgressBarTest : public testing::Test {
protected:
    std::shared_ptr<VProgressBar> bar(const char* value) {
        auto a = sized({{"fill", "0xff0000ff"}, {"border", "0xff000000"}});
        // A null value leaves the attribute out, which differs from passing "0": it tests the
        // bar's own starting value.
        if (value != nullptr) {
            a.set("value", value);
        }
        auto made = std::dynamic_pointer_cast<VProgressBar>(xml::VOFactory::Create("progressrect", a, nullptr));
        EXPECT_NE(made, nullptr);
        return made;
    }

    // White background over the full width, then the filled part, then the border. An empty bar
    // still issues its fill, with width 0.
    static Lines drawn(int filled) {
        return {"setColor 0xffffffff", "fillRect 0 0 100 10", "setColor 0xff0000ff",
                "fillRect 0 0 " + std::to_string(filled) + " 10", "setColor 0xff000000",
                "drawRect 0 0 100 10"};
    }
};

// set clamps to the range 0 to 1, so 1.5 is stored as 1 and -2 draws an empty bar. The filled
// width is truncated: 0.255 * 100 = 25.5 gives 25. finish jumps to the full value whatever was set
// before.
TEST_F(VProgressBarTest, FillsToTheValue) {
    const auto b = bar(nullptr);
    EXPECT_EQ(body(*b), drawn(0));
    b->set(0.5f);
    EXPECT_EQ(body(*b), drawn(50));
    b->set(1.0f);
    EXPECT_EQ(body(*b), drawn(100));
    b->set(1.5f);
    EXPECT_FLOAT_EQ(b->getValue(), 1.0f);
    EXPECT_EQ(body(*b), drawn(100));
    b->animate(0.255f);
    EXPECT_EQ(body(*b), drawn(25));
    b->set(-2.0f);
    EXPECT_EQ(body(*b), drawn(0));
    b->finish();
    EXPECT_FLOAT_EQ(b->getValue(), 1.0f);
}

// The element's value is stored as given, but the filled part stays inside the bar.
TEST_F(VProgressBarTest, ElementValueOutsideTheRangeStaysInsideTheBar) {
    const auto over = bar("1.5");
    // Unlike set, init doesn't clamp, so the limit has to be applied again when the width is
    // worked out.
    EXPECT_FLOAT_EQ(over->getValue(), 1.5f);
    EXPECT_EQ(body(*over), drawn(100));
    const auto under = bar("-0.5");
    EXPECT_EQ(body(*under), drawn(0));
}

TEST_F(VProgressBarTest, TransparentBackgroundIsSkipped) {
    const auto b = bar("0.5");
    // A colour with alpha 00 removes the first setColor and fillRect pair and leaves the other two
    // as they were.
    b->setBackground(0);
    EXPECT_EQ(body(*b), (Lines{"setColor 0xff0000ff", "fillRect 0 0 50 10", "setColor 0xff000000",
                               "drawRect 0 0 100 10"}));
}

}  // namespace
}  // namespace kq::vo
