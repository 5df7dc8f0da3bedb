/*
 * Checks the base behaviour of a scene node: placement from attributes, alignment, scaling,
 * transforms, alpha, ids and z order, and positions summed through a parent chain. Attribute
 * records go through init, which turns fractions into pixels using the shared screen size, so the
 * fixture sets that size first and clears it afterwards. Drawing is observed through a recording
 * renderer or a journal written by the test box. TreeTest adds a holder, a list and a box for the
 * checks that need parents.
 */
#include "engine/vo/VObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "headless/RecordingRender.h"
#include "support/TestNodes.h"

namespace kq::vo {
namespace {

using test::TestBox;
using test::TestHolder;

class VObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenSize::set(800, 600); }
    void TearDown() override { ScreenSize::set(0, 0); }

    static xml::Attributes record(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        for (const auto& [name, value] : values) {
            a.set(name, value);
        }
        return a;
    }
};

// The attributes are the input; the other fields are the values the node must hold after init.
struct PlacementCase {
    std::vector<std::pair<std::string, std::string>> attributes;
    int32_t x, y, z, w, h;
    float alignX, alignY;
};

TEST_F(VObjectTest, PlacementFromAttributes) {
    // Fractions are rounded to the nearest pixel: x 0.5 is 0.5 * 799 = 399.5 and becomes 400, and
    // x 0.1 is 79.9 and becomes 80. Sizes multiply by the full extent, so w 0.5 is exactly 400.
    const std::vector<PlacementCase> cases = {
        // positions use W - 1 and H - 1, sizes W and H
        {{{"x", "0.5"}, {"y", "0.5"}}, 400, 300, 0, 0, 0, 0, 0},
        {{{"x", "1"}, {"y", "1"}}, 799, 599, 0, 0, 0, 0, 0},
        {{{"w", "0.5"}, {"h", "0.5"}}, 0, 0, 0, 400, 300, 0, 0},
        {{{"w", "1"}, {"h", "1"}}, 0, 0, 0, 800, 600, 0, 0},
        {{{"x", "0.1"}, {"w", "0.1"}}, 80, 0, 0, 80, 0, 0, 0},
        // absolute values win over fractions
        {{{"x", "0.5"}, {"ax", "12"}, {"y", "0.5"}, {"ay", "-3"}}, 12, -3, 0, 0, 0, 0, 0},
        {{{"w", "0.5"}, {"aw", "33"}, {"h", "0.5"}, {"ah", "44"}}, 0, 0, 0, 33, 44, 0, 0},
        {{{"z", "7"}}, 0, 0, 7, 0, 0, 0, 0},
        // the dotted alignment names win over the short ones
        {{{"alignx", "0.25"}, {"align.x", "0.75"}, {"aligny", "1"}}, 0, 0, 0, 0, 0, 0.75f, 1.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PlacementCase& c = cases[i];
        // A new box starts at zero, so a field the record doesn't name is expected to be 0.
        TestBox box;
        box.init(record(c.attributes), nullptr);
        EXPECT_EQ(box.x, c.x) << "case " << i;
        EXPECT_EQ(box.y, c.y) << "case " << i;
        EXPECT_EQ(box.z, c.z) << "case " << i;
        EXPECT_EQ(box.getWidth(), c.w) << "case " << i;
        EXPECT_EQ(box.getHeight(), c.h) << "case " << i;
        EXPECT_FLOAT_EQ(box.getAlign().x, c.alignX) << "case " << i;
        EXPECT_FLOAT_EQ(box.getAlign().y, c.alignY) << "case " << i;
    }
}

// An empty record must not reset anything, which lets code set up a node first and run init on it
// later.
TEST_F(VObjectTest, AbsentAttributesKeepCurrentValues) {
    TestBox box("b", 5, 6, 7, 8, 9);
    box.init(xml::Attributes(), nullptr);
    EXPECT_EQ(box.toString(), "TestBox[x=5,y=6,z=7,w=8,h=9]");
}

// The first five fields are inputs, the last five results. The left edge is x minus the truncated
// product of scaled width and alignment, plus the absolute offset; the right edge is left plus
// width. With x 300, w 100, alignment 0.5 and offset 7 that is 300 - 50 + 7 = 257 and 357.
struct AlignCase {
    int32_t x, w;
    float align;
    int32_t absAlign;
    float scale;
    int32_t width, left, right, at0, atHalf;
};

TEST_F(VObjectTest, AlignmentAndScaling) {
    // xAt measures from the left edge and rounds its share of the width. In the last case the left
    // edge is -12 and half of 25 is 12.5, rounded to 13, which gives 1.
    const std::vector<AlignCase> cases = {
        {300, 100, 0.0f, 0, 1.0f, 100, 300, 400, 300, 350},
        {300, 100, 0.5f, 0, 1.0f, 100, 250, 350, 250, 300},
        {300, 100, 1.0f, 0, 1.0f, 100, 200, 300, 200, 250},
        {300, 100, 0.5f, 0, 2.0f, 200, 200, 400, 200, 300},
        {300, 100, 0.5f, 7, 1.0f, 100, 257, 357, 257, 307},
        // trunc(3 * 0.5 + 0.5) = 2
        {0, 3, 0.0f, 0, 0.5f, 2, 0, 2, 0, 1},
        // trunc(-12.5) toward zero
        {0, 25, 0.5f, 0, 1.0f, 25, -12, 13, -12, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const AlignCase& c = cases[i];
        TestBox box("b", c.x, 0, 0, c.w, 10);
        // The alignment survives the init below because that record carries nothing but align.ax.
        box.setAlign(c.align, 0.0f);
        xml::Attributes a;
        a.set("align.ax", c.absAlign);
        box.init(a, nullptr);
        box.scaleTo(c.scale, 1.0f);
        EXPECT_EQ(box.getWidth(), c.width) << "case " << i;
        EXPECT_EQ(box.getLeft(), c.left) << "case " << i;
        EXPECT_EQ(box.getRight(), c.right) << "case " << i;
        EXPECT_EQ(box.xAt(0.0f), c.at0) << "case " << i;
        EXPECT_EQ(box.xAt(0.5f), c.atHalf) << "case " << i;
    }
}

// An alignment from 0 to 1 leaves the point alone. Beyond that range the excess is moved: 1.5 is
// 0.5 too much, so x shifts by -0.5 * 100 to -40, and -1 shifts y by 1 * 50 to 60.
TEST_F(VObjectTest, NormalizePosOnlyMovesForAlignmentOutsideTheNode) {
    TestBox box("b", 0, 0, 0, 100, 50);
    geom::Point p(10, 10);
    box.setAlign(0.5f, 1.0f);
    box.normalizePos(p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    box.setAlign(1.5f, -1.0f);
    box.normalizePos(p);
    EXPECT_EQ(p.x, -40);
    EXPECT_EQ(p.y, 60);
}

// A node at (10, 20) in a list at (100, 0), the list held by a screen-like holder.
class TreeTest : public VObjectTest {
protected:
    // The base SetUp runs first to give the screen its size; then the chain is linked from the top
    // down.
    void SetUp() override {
        VObjectTest::SetUp();
        holder = std::make_shared<TestHolder>();
        list = std::make_shared<VOList>(100, 0, 3, 0, 0);
        box = std::make_shared<TestBox>("b", 10, 20, 4, 30, 40);
        holder->add(list);
        list->add(box);
    }

    std::shared_ptr<TestHolder> holder;
    std::shared_ptr<VOList> list;
    std::shared_ptr<TestBox> box;
};

// x is 100 + 10 and z is 3 + 4. Given an ancestor, the sum stops below it, so relative to the list
// the box is at its own (10, 20, 4), and relative to itself at 0.
TEST_F(TreeTest, AbsolutePositionSumsTheChainUpToTheScreen) {
    const ZPoint& pos = box->getPos(nullptr);
    EXPECT_EQ(pos.x, 110);
    EXPECT_EQ(pos.y, 20);
    EXPECT_EQ(pos.z, 7);
    const ZPoint& rel = box->getPos(list.get());
    EXPECT_EQ(rel.x, 10);
    EXPECT_EQ(rel.z, 4);
    EXPECT_EQ(box->getPos(box.get()).x, 0);

    // The centre carries the node's own z, not the summed one.
    const ZPoint& c = box->getCenter(nullptr);
    // Half the size is added to the absolute corner: 110 + 15 and 20 + 20.
    EXPECT_EQ(c.x, 125);
    EXPECT_EQ(c.y, 40);
    EXPECT_EQ(c.z, 4);

    const geom::Rectangle& r = box->getRect(nullptr);
    EXPECT_EQ(r.toString(), "Rect[x=110,y=20,width=30,height=40]");
    // The left and top edges belong to the node, the right and bottom ones don't: 110 + 30 = 140
    // is already outside, and (139, 59) is the last pixel inside.
    EXPECT_TRUE(box->hit(110, 20));
    EXPECT_FALSE(box->hit(140, 20));
    EXPECT_TRUE(box->hit(139, 59, 5, 5));
}

// A caller that needs an earlier rectangle has to copy it before asking again, because the next
// call overwrites it. After x becomes 50 the same object reads 100 + 50 = 150.
TEST_F(TreeTest, GettersReuseOneResultObject) {
    const geom::Rectangle* first = &box->getRect(nullptr);
    box->x = 50;
    const geom::Rectangle* second = &box->getRect(nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->x, 150);
    EXPECT_EQ(&box->getTopLeft(), &box->getTopLeft(nullptr));
}

TEST_F(TreeTest, ScreenIsTheHolderAboveTheLists) {
    EXPECT_EQ(box->getScreen(), holder);
    EXPECT_EQ(list->getScreen(), holder);
    // Deleting cuts the box off from its parent, so the walk upwards no longer reaches a screen.
    EXPECT_TRUE(box->deleteVO());
    EXPECT_TRUE(box->deleted());
    EXPECT_EQ(box->getScreen(), nullptr);
    // A list that outlives its holder answers no screen, and nothing dangles.
    holder.reset();
    EXPECT_EQ(list->getScreen(), nullptr);
    // The list was never deleted itself; losing its parent is enough to count as deleted.
    EXPECT_TRUE(list->deleted());
}

// Saves and alphas are the exact lines expected from the renderer, so an extra save fails the test
// as much as a lacking one.
struct PrepareCase {
    float alpha;
    std::vector<std::string> saves;
    std::vector<std::string> alphas;
};

// An opaque node leaves the renderer's alpha alone and saves just the transform. At 0.5 one save
// covers both states. At 0 the drawing stops before any call.
TEST_F(VObjectTest, PrepareSavesOnlyWhatItChanges) {
    const std::vector<PrepareCase> cases = {
        {1.0f, {"save TRANSFORM"}, {}},
        {0.5f, {"save ALPHA|TRANSFORM"}, {"setAlpha 0.5"}},
        {0.0f, {}, {}},
    };
    for (const PrepareCase& c : cases) {
        // A new renderer for each alpha keeps the recorded lines of one case out of the next.
        test::RecordingRender render;
        TestBox box("b", 0, 0, 0, 4, 3);
        box.setAlpha(c.alpha);
        box.draw(render, 10, 20);
        EXPECT_EQ(render.lines("save"), c.saves) << c.alpha;
        EXPECT_EQ(render.lines("setAlpha"), c.alphas) << c.alpha;
        EXPECT_EQ(render.faults(), 0) << c.alpha;
        // Depth 0 means that each save was matched by a restore.
        EXPECT_EQ(render.depth(), 0u) << c.alpha;
        if (c.saves.empty()) {
            EXPECT_TRUE(render.lines().empty()) << "a transparent node draws nothing";
            EXPECT_EQ(box.getPrepStates(), 0);
        } else {
            EXPECT_EQ(render.lines("translate"), (std::vector<std::string>{"translate 10 20"}));
            // The box fills from its own origin because the translate has already moved the
            // renderer to (10, 20).
            EXPECT_EQ(render.lines("fillRect"), (std::vector<std::string>{"fillRect 0 0 4 3"}));
        }
    }
}

// The alignment is taken off the position: 100 - 20 * 0.5 = 90 and 50 - 10 * 1 = 40.
TEST_F(VObjectTest, ShowDrawsAtThePositionPlusTheAlignment) {
    auto journal = test::makeJournal();
    TestBox box("b", 100, 50, 0, 20, 10, journal);
    box.setAlign(0.5f, 1.0f);
    test::RecordingRender render;
    box.show(render);
    EXPECT_EQ(*journal, (std::vector<std::string>{"draw b 90 40"}));
}

// Values are clamped to the range 0 to 1. Visibility follows the alpha, so raising it from 0 to
// 0.5 shows the node again, while hide works without going through setAlpha.
TEST_F(VObjectTest, AlphaClampsAndHidesAtZero) {
    TestBox box("b", 0, 0, 0, 1, 1);
    EXPECT_TRUE(box.setAlpha(1.5f));
    EXPECT_FLOAT_EQ(box.getAlpha(), 1.0f);
    box.setAlpha(-1.0f);
    EXPECT_FLOAT_EQ(box.getAlpha(), 0.0f);
    EXPECT_FALSE(box.visible());
    // NaN fails ordinary comparisons, so it is tried separately; the node has to stay at 0.
    box.setAlpha(std::nanf(""));
    EXPECT_FLOAT_EQ(box.getAlpha(), 0.0f);
    box.setAlpha(0.5f);
    EXPECT_TRUE(box.visible());
    box.hide();
    EXPECT_FALSE(box.visible());
}

// The difference of one holds because no other node is created between the two.
TEST_F(VObjectTest, IdsCountUpAndNameHashesReplaceThem) {
    TestBox a;
    TestBox b;
    EXPECT_EQ(b.getID(), a.getID() + 1);
    a.setID("start");
    EXPECT_TRUE(a.isID("start"));
    EXPECT_EQ(a.getID(), 109757538);  // "start".hashCode() over UTF-16 units
    xml::Attributes rec;
    rec.set("id", "start");
    // The id attribute goes through the same hash as setID, so two nodes with one name share an
    // id. Ids are therefore not unique.
    b.init(rec, nullptr);
    EXPECT_EQ(b.getID(), a.getID());
}

TEST_F(VObjectTest, TransformRebuildsFromScaleAndRotation) {
    TestBox box("b", 0, 0, 0, 10, 20);
    box.rotate(0.1f);
    // rotate adds to the current angle, whereas rotateTo sets it.
    box.rotate(0.1f);
    EXPECT_FLOAT_EQ(box.getRotateAngle(), 0.2f);

    // A shear set on the transform is lost at the next rebuild.
    TestBox sheared("s", 0, 0, 0, 10, 10);
    sheared.shearTo(0.5f, 0.0f);
    EXPECT_DOUBLE_EQ(sheared.getTransform().getShearX(), 0.5);
    // Scaling by 1 changes no size but still triggers the rebuild.
    sheared.scale(1.0f, 1.0f);
    EXPECT_TRUE(sheared.getTransform().isIdentity());

    // Rotation about the anchor, then scaling: (10, 0) turned a quarter about (0, 0) is
    // (0, 10), scaled by (2, 3) is (0, 30).
    TestBox turned("t", 0, 0, 0, 10, 10);
    turned.rotateTo(static_cast<float>(M_PI / 2), 0.0f, 0.0f);
    // The order shows in the result: scaling first would stretch (10, 0) to (20, 0) and the turn
    // would then give (0, 20) instead of (0, 30).
    turned.scaleTo(2.0f, 3.0f);
    const auto p = turned.getTransform().transform(10.0, 0.0);
    // The angle was narrowed to float, so the quarter turn isn't exact and needs a tolerance.
    EXPECT_NEAR(p.x, 0.0, 1e-5);
    EXPECT_NEAR(p.y, 30.0, 1e-5);
}

// Rotation adds and scale multiplies on top of what the node has: 0.5 becomes 1.0 and 2 becomes 4
// on the second run. Calling init twice with one record is therefore not the same as calling it
// once.
TEST_F(VObjectTest, InitRotatesAndScalesAgainOnEachRun) {
    xml::Attributes rec;
    rec.set("aw", int32_t{10});
    rec.set("ah", int32_t{10});
    rec.set("rotate", 0.5f);
    rec.set("scale.x", 2.0f);
    rec.set("shear.x", 0.25f);
    TestBox box;
    box.init(rec, nullptr);
    EXPECT_FLOAT_EQ(box.getRotateAngle(), 0.5f);
    EXPECT_FLOAT_EQ(box.getScale().x, 2.0f);
    box.init(rec, nullptr);
    EXPECT_FLOAT_EQ(box.getRotateAngle(), 1.0f);
    EXPECT_FLOAT_EQ(box.getScale().x, 4.0f);
    // The element's shear survives the rebuild (it is kept in the node, not the transform).
    TestBox shearOnly;
    xml::Attributes s;
    s.set("shear.x", 0.25f);
    shearOnly.init(s, nullptr);
    EXPECT_DOUBLE_EQ(shearOnly.getTransform().getShearX(), 0.25);
}

TEST_F(VObjectTest, ZOrderComparesZOnly) {
    TestBox low("l", 0, 0, -5, 1, 1);
    TestBox high("h", 0, 0, 5, 1, 1);
    EXPECT_LT(low.compareTo(high), 0);
    EXPECT_GT(high.compareTo(low), 0);
    EXPECT_EQ(low.compareTo(low), 0);
    // A plain point has no z to compare, so it is refused with an exception rather than treated as
    // equal.
    geom::Point notZ;
    EXPECT_THROW(low.compareTo(notZ), core::Exception);
    // Extreme keys wrap instead of overflowing.
    TestBox min("m", 0, 0, INT32_MIN, 1, 1);
    // INT32_MIN - 5 wraps to 2147483643, a positive number, so the lowest node compares as higher.
    // The order by z holds while the difference fits in 32 bits.
    EXPECT_EQ(min.compareTo(high), int64_t{INT32_MIN} - 5 + (int64_t{1} << 32));
}

}  // namespace
}  // namespace kq::vo
