/*
 * Draws on small transparent images through Render and checks which pixels changed and to what
 * colour. Most tests use a fixture with a 20 by 20 image: they set state such as colour, clip,
 * alpha or transform, draw, and compare single pixels or the whole painted set with values worked
 * out by hand. Others watch the state itself, through save and restore, a change of the underlying
 * Graphics, reset and dispose. Setup order matters, since reset applies the hints chosen before it
 * and makes the colour transparent.
 */
#include "desktop/core/Render.h"

#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/PixelNear.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/core/Graphics.h"
#include "desktop/core/Image.h"
#include "desktop/core/RenderImage.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Polygon.h"
#include "engine/geom/Rectangle.h"
#include "tests/desktop/core/TestColours.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"

namespace kq::desktop::core {
namespace {

using namespace test_colours;

// Text drawing loads fonts through fontconfig; its caches are released at the end, so that
// the leak checker sees only what the program itself loses.
class FontCaches : public testing::Environment {
public:
    // Runs after the last test. Cairo goes first, because its cached fonts still refer to
    // fontconfig objects that FcFini then frees.
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Registered while statics are initialised, before the tests run; googletest takes ownership of
// the object.
const testing::Environment* const kFontCaches = testing::AddGlobalTestEnvironment(new FontCaches);

using State = kq::core::Render::State;
using Pixels = std::set<std::pair<int, int>>;

using kq::test::near;

// A 20 by 20 transparent image and a context over it, prepared as the back buffer is:
// no antialiasing, fast image filter, reset, then an opaque colour to draw with.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        image_ = RenderImage::CreateImage(20, 20);
        ASSERT_TRUE(image_);
        render_ = image_->createRender();
        render_->setAliasing(false);
        render_->setQuality(false);
        // The two settings above reach the context only with this reset, and the colour must
        // follow it, since reset would make it transparent.
        render_->reset();
        render_->setColor(WHITE);
    }
    void TearDown() override { render_->dispose(); }

    uint32_t px(int x, int y) const { return image_->getRGB(x, y); }
    // The pixels that are not transparent.
    Pixels painted() const {
        // Any value other than zero counts, so even a faint stray pixel enlarges the set and fails
        // an exact comparison.
        Pixels out;
        for (int y = 0; y < image_->getHeight(); ++y) {
            for (int x = 0; x < image_->getWidth(); ++x) {
                if (px(x, y) != 0) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }
    // The expected set for a filled rectangle, with right and bottom edges excluded: box(3, 4, 5,
    // 2) holds x 3 to 7 and y 4 to 5.
    static Pixels box(int x, int y, int w, int h) {
        Pixels out;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                out.insert({i, j});
            }
        }
        return out;
    }

    std::shared_ptr<RenderImage> image_;
    std::shared_ptr<Render> render_;
};

TEST_F(RenderTest, FillRectCoversItsPixelsWithTheExactColour) {
    render_->setColor(0xFF336699);
    render_->fillRect(3, 4, 5, 2);
    EXPECT_EQ(painted(), box(3, 4, 5, 2));
    EXPECT_EQ(px(3, 4), 0xFF336699u);
    // The last pixel inside, 3 + 5 - 1 and 4 + 2 - 1.
    EXPECT_EQ(px(7, 5), 0xFF336699u);

    // A translucent colour lands unpremultiplied.
    render_->setColor(0x80FF0000);
    render_->fillRect(10, 10, 1, 1);
    EXPECT_TRUE(near(0x80FF0000, px(10, 10)));

    // Empty and negative sizes draw nothing.
    render_->fillRect(0, 0, 0, 5);
    render_->fillRect(0, 0, -3, 5);
    // The origin would be hit first if a zero or negative width were drawn, or turned round.
    EXPECT_EQ(px(0, 0), 0u);
}

TEST_F(RenderTest, AlphaBlendsSourceOverAKnownBackground) {
    render_->setColor(BLUE);
    render_->fillRect(0, 0, 20, 20);
    render_->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(render_->getAlpha(), 0.5f);
    render_->setColor(RED);
    render_->fillRect(0, 0, 10, 10);
    // Half red over opaque blue: both channels end near 0x80 and the result stays opaque.
    EXPECT_TRUE(near(0xFF800080, px(2, 2)));
    EXPECT_EQ(px(15, 15), BLUE);

    // The colour's own alpha and the constant alpha multiply: a quarter of red.
    render_->setColor(0x80FF0000);
    // The alphas multiply to about 0.25, so red becomes 0x40 and blue keeps 0xBF. Rounding can
    // happen in more than one step, hence the wider tolerance.
    render_->fillRect(10, 10, 10, 10);
    EXPECT_TRUE(near(0xFF4000BF, px(15, 15), 2));

    // Images take the alpha too.
    auto green = Image::CreateImage(2, 2);
    green->clear(GREEN);
    render_->setAlpha(0.5f);
    render_->drawImage(*green, 10, 0);
    // This pixel lies right of the red block, so the green blends over plain blue.
    EXPECT_TRUE(near(0xFF008080, px(10, 0)));
}

TEST_F(RenderTest, AlphaOutsideTheRangeIsLoggedAndIgnored) {
    test::LogCapture log;
    render_->setAlpha(0.25f);
    render_->setAlpha(1.5f);
    render_->setAlpha(-0.1f);
    // NaN compares false with everything, so a range check that only looks for values too small or
    // too large would let it through.
    render_->setAlpha(std::nanf(""));
    EXPECT_FLOAT_EQ(render_->getAlpha(), 0.25f);
    EXPECT_EQ(log.lines('E').size(), 3u);
}

TEST_F(RenderTest, ClipLimitsDrawing) {
    render_->setClip(2, 3, 4, 5);
    render_->fillRect(0, 0, 20, 20);
    EXPECT_EQ(painted(), box(2, 3, 4, 5));

    // Filled with other numbers first, so that each field has to be overwritten to match.
    geom::Rectangle bounds(99, 99, 99, 99);
    render_->getClip(bounds);
    EXPECT_EQ(bounds.toString(), "Rect[x=2,y=3,width=4,height=5]");

    // In user space: after a translation the same clip reads moved.
    render_->translate(1, 1);
    // The clip stays on its device pixels: device (2, 3) is user (1, 2) once the origin has moved
    // by (1, 1).
    render_->getClip(bounds);
    EXPECT_EQ(bounds.toString(), "Rect[x=1,y=2,width=4,height=5]");
    // A rectangular clip comes back as a Rectangle, in user space like the bounds.
    auto shape = std::dynamic_pointer_cast<geom::Rectangle>(render_->getClip());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->toString(), "Rect[x=1,y=2,width=4,height=5]");
}

TEST_F(RenderTest, ClipIntersectsAndReportsEmptiness) {
    // Null stands for no clip at all, which differs from a clip that is empty.
    EXPECT_EQ(render_->getClip(), nullptr);
    geom::Rectangle bounds(7, 8, 9, 10);
    render_->getClip(bounds);
    // Without a clip only the size is zeroed.
    EXPECT_EQ(bounds.toString(), "Rect[x=7,y=8,width=0,height=0]");

    EXPECT_TRUE(render_->clip(geom::Rectangle(0, 0, 10, 10)));
    // Successive clips intersect: 0 to 10 and 5 to 15 leave 5 to 10 on both axes.
    EXPECT_TRUE(render_->clip(geom::Rectangle(5, 5, 10, 10)));
    render_->getClip(bounds);
    EXPECT_EQ(bounds.toString(), "Rect[x=5,y=5,width=5,height=5]");
    // False tells that nothing is left. The empty clip stays in force, so the fill below draws
    // nothing rather than everything.
    EXPECT_FALSE(render_->clip(geom::Rectangle(12, 12, 3, 3)));
    render_->fillRect(0, 0, 20, 20);
    EXPECT_TRUE(painted().empty());
}

TEST_F(RenderTest, PolygonClipCutsToTheShapeInsideTheRectangle) {
    render_->clipRect(0, 0, 10, 20);
    // The corners are (0, 0), (20, 0) and (0, 20), so a point is inside while x + y stays below
    // 20. (12, 1) is therefore cut off by the rectangle alone, and (8, 15) by the slanted edge
    // alone.
    geom::Polygon triangle({0, 20, 0}, {0, 0, 20}, 3);
    EXPECT_TRUE(render_->clip(triangle));
    render_->fillRect(0, 0, 20, 20);
    EXPECT_NE(px(1, 1), 0u);
    EXPECT_NE(px(9, 1), 0u);
    EXPECT_EQ(px(12, 1), 0u);   // outside the rectangle
    EXPECT_EQ(px(8, 15), 0u);   // outside the triangle
    EXPECT_NE(px(1, 15), 0u);
    auto polygon = std::dynamic_pointer_cast<geom::Polygon>(render_->getClip());
    ASSERT_TRUE(polygon);
    // These are the bounds of the intersection: the triangle by itself would be 20 wide.
    EXPECT_EQ(polygon->getBounds().toString(), "Rect[x=0,y=0,width=10,height=20]");
}

TEST_F(RenderTest, TransformAppliesTheLastStepFirst) {
    render_->translate(10, 0);
    render_->transform(geom::AffineTransform::getScaleInstance(2, 2));
    render_->fillRect(1, 1, 1, 1);
    // The scale is applied first and the translation after it: x = 1 becomes 2, then 12. The other
    // way round it would be (1 + 10) * 2 = 22.
    EXPECT_EQ(painted(), box(12, 2, 2, 2));
    EXPECT_DOUBLE_EQ(render_->getTransform().getTranslateX(), 10);
    EXPECT_DOUBLE_EQ(render_->getTransform().getScaleX(), 2);

    // Replaces the whole transform, so the scale is gone as well.
    render_->translateTo(3, 4);
    EXPECT_TRUE(render_->getTransform().equals(geom::AffineTransform::getTranslateInstance(3, 4)));
    render_->setTransform(geom::AffineTransform());
    render_->reset();
    EXPECT_TRUE(render_->getTransform().isIdentity());
}

TEST_F(RenderTest, TransformWithoutInverseDrawsNothingAndLaterDrawingWorks) {
    test::LogCapture log;
    render_->save(State::TRANSFORM);
    // A scale of zero cannot be inverted. Cairo puts a context that is given such a matrix into an
    // error state for good, so the fill after the restore shows that the context still works.
    render_->transform(geom::AffineTransform::getScaleInstance(0, 1));
    render_->fillRect(0, 0, 5, 5);
    EXPECT_TRUE(painted().empty());
    render_->restore(State::TRANSFORM);
    render_->fillRect(0, 0, 1, 1);
    EXPECT_EQ(painted(), box(0, 0, 1, 1));
    EXPECT_TRUE(log.lines('E').empty());
}

// Each flag brings back exactly its own part and leaves the others as they were changed.
TEST_F(RenderTest, SaveAndRestoreBringBackExactlyTheSavedParts) {
    // The flags to save, and which parts must come back; a part marked false has to keep the value
    // set after the save.
    struct Case {
        int32_t flags;
        bool alpha, color, clip, font, transform;
    };
    const std::vector<Case> cases = {
        {State::ALPHA, true, false, false, false, false},
        {State::COLOR, false, true, false, false, false},
        {State::CLIP, false, false, true, false, false},
        {State::FONT, false, false, false, true, false},
        {State::TRANSFORM, false, false, false, false, true},
        {State::ALPHA | State::TRANSFORM, true, false, false, false, true},
        {State::ALL, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each case gets its own image and context, so nothing left by one flag reaches the next.
        auto image = RenderImage::CreateImage(20, 20);
        auto r = image->createRender();
        Graphics& g = *r->getGraphics();
        r->reset();
        r->setAlpha(0.5f);
        r->setColor(RED);
        r->setClip(0, 0, 10, 10);  // device (0, 0)
        r->translate(2, 0);
        // A font size of 30, far from the size read on the next line, so the two can be told
        // apart.
        cairo_matrix_t big{30, 0, 0, 30, 0, 0};
        const Graphics::Font before = g.getFont();

        r->save(c.flags);
        r->setAlpha(1.0f);
        r->setColor(GREEN);
        // The translation by 2 is already in force, so user (5, 5) is device (7, 5).
        r->setClip(5, 5, 10, 10);  // device (7, 5)
        r->translate(3, 0);
        g.setFont(Graphics::Font(before.face(), big));
        r->restore(c.flags);

        // The restore takes its entry off the stack, whichever flags it had.
        EXPECT_EQ(r->savedCount(), 0u);
        EXPECT_FLOAT_EQ(r->getAlpha(), c.alpha ? 0.5f : 1.0f);
        EXPECT_EQ(g.getColor(), c.color ? RED : GREEN);
        // The clip comes back in device pixels, whatever the transform is now.
        ASSERT_TRUE(g.getClipArea());
        // The first corner of the outline tells the two clips apart without looking at the rest.
        EXPECT_EQ(g.getClipArea()->outline().front(),
                  (c.clip ? ClipArea::Point{0, 0} : ClipArea::Point{7, 5}));
        EXPECT_DOUBLE_EQ(g.getFont().size(), c.font ? before.size() : 30.0);
        // Restored, the offset is the 2 from before the save; otherwise it is 2 + 3 = 5.
        EXPECT_DOUBLE_EQ(r->getTransform().getTranslateX(), c.transform ? 2.0 : 5.0);
        // Render and the Graphics below it both report a transform, and they must agree after the
        // restore.
        EXPECT_DOUBLE_EQ(g.getTransform().getTranslateX(), c.transform ? 2.0 : 5.0);
        r->dispose();
    }
}

TEST_F(RenderTest, NestedPairsRestoreTheirOwnLevels) {
    // A reference taken once: later changes and restores have to show through it, so the transform
    // must be updated in place.
    const geom::AffineTransform& live = render_->getTransform();
    render_->save(State::TRANSFORM | State::ALPHA);
    render_->translate(10, 0);
    render_->setAlpha(0.5f);
    render_->save(State::TRANSFORM);
    render_->translate(0, 7);
    render_->save(State::CLIP | State::TRANSFORM);
    render_->setClip(1, 1, 1, 1);
    render_->translate(1, 1);
    // Undoes only the innermost level. The clip returns to none, while the shift by 7 from the
    // level outside it remains.
    render_->restore(State::CLIP | State::TRANSFORM);
    EXPECT_EQ(render_->getClip(), nullptr);
    EXPECT_DOUBLE_EQ(live.getTranslateY(), 7);
    render_->restore(State::TRANSFORM);
    EXPECT_DOUBLE_EQ(live.getTranslateX(), 10);
    EXPECT_DOUBLE_EQ(live.getTranslateY(), 0);
    // The outermost pair brings back the alpha along with the transform.
    render_->restore(State::TRANSFORM | State::ALPHA);
    EXPECT_TRUE(live.isIdentity());
    EXPECT_FLOAT_EQ(render_->getAlpha(), 1.0f);
    EXPECT_EQ(render_->savedCount(), 0u);
}

TEST_F(RenderTest, UnmatchedRestoreIsLoggedAndLeavesTheStackAlone) {
    test::LogCapture log;
    // Nothing has been saved yet, so there is no entry to restore.
    render_->restore(State::TRANSFORM);
    render_->save(State::ALPHA);
    // The entry on top was saved with other flags. It is kept, so the matching restore further
    // down still finds it.
    render_->restore(State::TRANSFORM);
    EXPECT_EQ(log.lines('E').size(), 2u);
    EXPECT_EQ(render_->savedCount(), 1u);
    render_->restore(State::ALPHA);
    EXPECT_EQ(render_->savedCount(), 0u);
}

TEST_F(RenderTest, ColourRestoreDoesNotLeaveAStaleCache) {
    render_->setColor(RED);
    render_->save(State::COLOR);
    render_->setColor(GREEN);
    // The colour in force is red again here. If a remembered last colour still said green, the
    // next setColor would be skipped and the pixel would come out red.
    render_->restore(State::COLOR);
    render_->setColor(GREEN);
    render_->fillRect(0, 0, 1, 1);
    EXPECT_EQ(px(0, 0), GREEN);

    // A texture replaces the colour; the same colour set again must come back.
    auto texture = std::shared_ptr<kq::core::Image>(Image::CreateImage(1, 1));
    texture->clear(BLUE);
    // The paint changes while the last colour set is still green, so setting green again must not
    // be taken for no change.
    render_->setPaint(texture);
    render_->fillRect(1, 0, 1, 1);
    EXPECT_EQ(px(1, 0), BLUE);
    render_->setColor(GREEN);
    render_->fillRect(2, 0, 1, 1);
    EXPECT_EQ(px(2, 0), GREEN);
    render_->setPaint(texture);
    // The same check through the overload that takes a colour.
    render_->setPaint(GREEN);
    render_->fillRect(3, 0, 1, 1);
    EXPECT_EQ(px(3, 0), GREEN);
}

TEST_F(RenderTest, ANewContextStartsWithFreshCaches) {
    render_->setColor(RED);
    auto other = RenderImage::CreateImage(2, 2);
    auto g = std::make_shared<Graphics>(other->image()->getSurface());
    // The state belongs to the Graphics, so after the swap nothing remembered about the old one
    // holds. Red was the last colour there, and setting it again has to reach the new context.
    render_->setGraphics(g);
    EXPECT_EQ(render_->getGraphics(), g);
    render_->setColor(RED);  // the new context draws white until told otherwise
    render_->fillRect(0, 0, 1, 1);
    EXPECT_EQ(other->getRGB(0, 0), RED);
}

TEST_F(RenderTest, ResetMakesColourAndPaintTransparent) {
    render_->setColor(RED);
    render_->translate(4, 4);
    render_->reset();
    // No colour is set after the reset, so the fill uses a transparent one and leaves no trace.
    render_->fillRect(0, 0, 5, 5);
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(render_->getTransform().isIdentity());
    // The hints come from the flags.
    render_->setAliasing(true);
    render_->setQuality(true);
    // Changing the flags alone does not touch the context; the reset below passes both on.
    EXPECT_FALSE(render_->getGraphics()->getHints().antialias);
    render_->reset();
    EXPECT_TRUE(render_->getGraphics()->getHints().antialias);
    EXPECT_TRUE(render_->getGraphics()->getHints().quality);
}

TEST_F(RenderTest, OutlinesHitThePixelsOfIntegerDrawing) {
    render_->drawRect(2, 3, 4, 2);
    // An outline covers one pixel more than its width and height: 4 by 2 gives a frame of 5 by 3,
    // whose inside is the three pixels erased here.
    Pixels frame = box(2, 3, 5, 3);
    frame.erase({3, 4});
    frame.erase({4, 4});
    frame.erase({5, 4});
    EXPECT_EQ(painted(), frame);

    image_->clear(0);
    render_->drawLine(1, 10, 5, 10);
    // Both ends belong to the line, so x from 1 to 5 makes five pixels.
    EXPECT_EQ(painted(), box(1, 10, 5, 1));

    image_->clear(0);
    render_->drawLine(3, 2, 3, 6);
    EXPECT_EQ(painted(), box(3, 2, 1, 5));

    image_->clear(0);
    render_->drawLine(0, 0, 4, 4);
    EXPECT_EQ(painted(), (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    image_->clear(0);
    // A line whose ends coincide still paints its one pixel.
    render_->drawLine(7, 7, 7, 7);
    EXPECT_EQ(painted(), box(7, 7, 1, 1));

    image_->clear(0);
    render_->drawRect(5, 5, 0, 2);
    // Without width the rectangle shrinks to a vertical line of 2 + 1 pixels.
    EXPECT_EQ(painted(), box(5, 5, 1, 3));

    image_->clear(0);
    geom::Polygon poly({1, 4, 4}, {1, 1, 4}, 3);
    render_->drawPolygon(poly);
    const Pixels outline = painted();
    // (2, 2) lies on the edge from (4, 4) back to (1, 1), which the points do not list: the
    // outline closes itself.
    EXPECT_TRUE(outline.count({1, 1}) && outline.count({4, 1}) && outline.count({4, 4}) &&
                outline.count({2, 2}));
    // This pixel lies outside, below the slanted edge.
    EXPECT_FALSE(outline.count({2, 3}));
}

TEST_F(RenderTest, ArcsRunCounterClockwiseFromThreeOClock) {
    // Start angle 0, extent 90. With y growing downwards, the quarter from three to twelve o'clock
    // is the upper right one, where x is large and y small.
    render_->fillArc(0, 0, 20, 20, 0, 90);
    EXPECT_NE(px(15, 5), 0u);
    EXPECT_EQ(px(5, 5), 0u);
    EXPECT_EQ(px(5, 15), 0u);
    EXPECT_EQ(px(15, 15), 0u);

    image_->clear(0);
    render_->fillArc(0, 0, 20, 20, 90, -90);  // the same quarter, clockwise
    EXPECT_NE(px(15, 5), 0u);
    EXPECT_EQ(px(5, 5), 0u);

    image_->clear(0);
    // Starting at nine o'clock and turning on by 90 degrees leads to six o'clock.
    render_->fillArc(0, 0, 20, 20, 180, 90);  // lower left
    EXPECT_NE(px(5, 15), 0u);
    EXPECT_EQ(px(15, 15), 0u);
    EXPECT_EQ(px(5, 5), 0u);

    image_->clear(0);
    // From the top over the left to the bottom. The outline reaches x = 10 and y = 10, one past
    // the size, as drawRect does.
    render_->drawArc(0, 0, 10, 10, 90, 180);  // the left half of the outline
    EXPECT_NE(px(0, 5), 0u);
    EXPECT_EQ(px(10, 5), 0u);
    EXPECT_NE(px(5, 0), 0u);
    EXPECT_NE(px(5, 10), 0u);
    // The centre stays empty: an open arc gets no lines to the middle and no chord between its
    // ends.
    EXPECT_EQ(px(5, 5), 0u);

    image_->clear(0);
    // An extent beyond 360 degrees still gives the full ellipse, here in a box 20 by 10.
    render_->fillArc(0, 0, 20, 10, 0, 400);  // a full ellipse
    EXPECT_NE(px(1, 5), 0u);
    EXPECT_NE(px(18, 5), 0u);
    EXPECT_EQ(px(10, 15), 0u);
}

TEST_F(RenderTest, FillPolygonUsesTheEvenOddRule) {
    geom::Polygon triangle({0, 10, 0}, {0, 0, 10}, 3);
    render_->fillPolygon(triangle);
    EXPECT_NE(px(2, 2), 0u);
    EXPECT_EQ(px(8, 8), 0u);

    image_->clear(0);
    // A square drawn twice round: its inside is covered twice, so it stays empty.
    geom::Polygon twice({0, 10, 10, 0, 0, 10, 10, 0}, {0, 0, 10, 10, 0, 0, 10, 10}, 8);
    render_->fillPolygon(twice);
    EXPECT_EQ(px(5, 5), 0u);

    image_->clear(0);
    // One closed path: round the outer square, across to the inner one at (2, 2), round it the
    // other way and back. The bridge at y = 2 is walked both ways and encloses nothing. A ray to
    // the left crosses one edge from (1, 5) but two from (5, 5), so only the border is filled.
    geom::Polygon frame({0, 10, 10, 0, 0, 2, 2, 8, 8, 2, 2, 0},
                        {0, 0, 10, 10, 2, 2, 8, 8, 2, 2, 0, 0}, 12);
    render_->fillPolygon(frame);
    EXPECT_NE(px(1, 5), 0u);
    EXPECT_EQ(px(5, 5), 0u);
}

TEST_F(RenderTest, DrawImageFormsPlaceAndScaleTheSource) {
    // 2 by 2: red, green / blue, white.
    const std::vector<uint32_t> four = {RED, GREEN, BLUE, WHITE};
    auto src = Image::CreateImage(four, 2, 2);

    render_->drawImage(*src, 1, 1);
    EXPECT_EQ(px(1, 1), RED);
    EXPECT_EQ(px(2, 2), WHITE);
    EXPECT_EQ(painted(), box(1, 1, 2, 2));

    image_->clear(0);
    // The first four numbers are the corners of the target, the last four those of the source: 8
    // pixels for 2. With the fast filter each source pixel becomes a sharp 4 by 4 block, red up to
    // (7, 7) and green from x = 8.
    render_->drawImage(*src, 4, 4, 12, 12, 0, 0, 2, 2);  // scaled by 4
    EXPECT_EQ(painted(), box(4, 4, 8, 8));
    EXPECT_EQ(px(4, 4), RED);
    EXPECT_EQ(px(7, 7), RED);
    EXPECT_EQ(px(8, 4), GREEN);
    EXPECT_EQ(px(4, 11), BLUE);
    EXPECT_EQ(px(11, 11), WHITE);

    image_->clear(0);
    // With four numbers the image is not stretched: the last two give the size of the part to
    // draw.
    render_->drawImage(*src, 0, 0, 1, 1);  // the top-left part, unscaled
    EXPECT_EQ(painted(), box(0, 0, 1, 1));
    EXPECT_EQ(px(0, 0), RED);

    image_->clear(0);
    // Target position first, then the source part as x, y, width and height.
    render_->drawImage(*src, 5, 6, 1, 0, 1, 2);  // the right column
    EXPECT_EQ(painted(), box(5, 6, 1, 2));
    EXPECT_EQ(px(5, 7), WHITE);

    image_->clear(0);
    render_->drawImage(*src, 3, 3, geom::Rectangle(0, 1, 2, 1));  // the bottom row
    EXPECT_EQ(painted(), box(3, 3, 2, 1));
    EXPECT_EQ(px(3, 3), BLUE);

    image_->clear(0);
    // The target's x runs from 2 down to 0, so source column 0 lands at x = 1 and column 1 at x =
    // 0.
    render_->drawImage(*src, 2, 0, 0, 2, 0, 0, 2, 2);  // mirrored
    EXPECT_EQ(px(0, 0), GREEN);
    EXPECT_EQ(px(1, 0), RED);

    image_->clear(0);
    // The source begins two pixels before the image, so its pixel (0, 0) lands at (2, 2). The area
    // outside paints nothing and the scale stays 1.
    render_->drawImage(*src, 0, 0, 4, 4, -2, -2, 2, 2);  // half off the image
    EXPECT_EQ(painted(), box(2, 2, 2, 2));
}

TEST_F(RenderTest, ImagesOfOtherKindsAreDrawnFromTheirPixels) {
    auto fake = test::FakeImage::create(2, 1);
    fake->setRGB(0, 0, RED);
    fake->setRGB(1, 0, 0x8000FF00);
    // A FakeImage is not one of the desktop images, yet its colours and its partial alpha must
    // arrive as they were set.
    render_->drawImage(*fake, 0, 0);
    EXPECT_EQ(px(0, 0), RED);
    EXPECT_TRUE(near(0x8000FF00, px(1, 0)));
}

TEST_F(RenderTest, TexturePaintRepeatsFromTheOrigin) {
    std::shared_ptr<kq::core::Image> texture =
        Image::CreateImage(std::vector<uint32_t>{RED, BLUE}, 2, 1);
    render_->setPaint(texture);
    // The pattern is anchored at the origin, not at the rectangle: even columns are red and odd
    // ones blue, so a fill starting at x = 1 begins with blue.
    render_->fillRect(1, 0, 4, 2);
    EXPECT_EQ(px(1, 0), BLUE);
    EXPECT_EQ(px(2, 0), RED);
    EXPECT_EQ(px(3, 1), BLUE);
    EXPECT_EQ(px(0, 0), 0u);

    // With alpha the texture blends like a colour.
    render_->setColor(WHITE);
    render_->fillRect(0, 5, 4, 1);
    render_->setPaint(texture);
    render_->setAlpha(0.5f);
    render_->fillRect(0, 5, 4, 1);
    // Half red over the white drawn just before: red stays full, and green and blue drop to about
    // 0x80.
    EXPECT_TRUE(near(0xFFFF8080, px(0, 5)));
}

TEST_F(RenderTest, ClearRectMakesPixelsTransparentInsideTheClip) {
    render_->fillRect(0, 0, 20, 20);
    render_->setClip(0, 0, 10, 20);
    // Clearing must not take this alpha into account, or white would remain at half strength.
    render_->setAlpha(0.5f);
    // Covers x 5 to 14, of which the clip leaves 5 to 9. (9, 14) is the last pixel cleared and
    // (10, 5) the first one spared.
    render_->clearRect(5, 5, 10, 10);
    EXPECT_EQ(px(5, 5), 0u);
    EXPECT_EQ(px(9, 14), 0u);
    EXPECT_EQ(px(10, 5), WHITE);
    EXPECT_EQ(px(4, 5), WHITE);
}

TEST_F(RenderTest, CharsStopAtTheFirstNul) {
    // Runs one piece of text drawing on a fresh image and returns every pixel, so two results are
    // equal only if the same glyphs stand in the same places.
    auto draw = [](const std::function<void(Render&)>& text) {
        auto image = RenderImage::CreateImage(60, 20);
        auto r = image->createRender();
        r->reset();
        r->setColor(WHITE);
        text(*r);
        return image->getRGB(0, 0, 60, 20);
    };
    const auto ab = draw([](Render& r) { r.drawString("ab", 2, 15); });
    // Makes sure that something was drawn; blank images would satisfy the equalities below just as
    // well.
    EXPECT_NE(std::count(ab.begin(), ab.end(), 0u), static_cast<long>(ab.size()));
    // The length 5 carries the NUL and the letters behind it into the string; drawing has to stop
    // before them.
    EXPECT_EQ(draw([](Render& r) { r.drawChars(std::u16string(u"ab\0cd", 5), 2, 15); }), ab);
    // The number after the text limits how many characters are drawn, here two of four.
    EXPECT_EQ(draw([](Render& r) { r.drawChars(u"abcd", 2, 2, 15); }), ab);
    // A count past the end of the text draws what there is.
    EXPECT_EQ(draw([](Render& r) { r.drawChars(u"ab", 9, 2, 15); }), ab);
    EXPECT_NE(draw([](Render& r) { r.drawString("abcd", 2, 15); }), ab);
    const auto a = draw([](Render& r) { r.drawString("a", 2, 15); });
    EXPECT_EQ(draw([](Render& r) { r.drawChar(U'a', 2, 15); }), a);
    // Malformed UTF-8 is drawn, and drawing goes on afterwards.
    test::LogCapture log;
    draw([](Render& r) {
        r.drawString("a\xff\xfe", 2, 15);
        r.drawString("b", 20, 15);
    });
    EXPECT_TRUE(log.lines('E').empty());
}

TEST_F(RenderTest, CreateRenderImageGivesATransparentImage) {
    auto made = render_->createRenderImage(7, 3);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getWidth(), 7);
    EXPECT_EQ(made->getHeight(), 3);
    EXPECT_EQ(made->getRGB(6, 2), 0u);
    auto r = made->getRender();
    r->setColor(RED);
    r->fillRect(0, 0, 7, 3);
    // The context is finished before the pixels are read; they stay in the image.
    r->dispose();
    EXPECT_EQ(made->getRGB(6, 2), RED);

    test::LogCapture log;
    // A negative size gives null and one error, while 0 by 0 below is a valid, empty image.
    EXPECT_EQ(render_->createRenderImage(-1, 3), nullptr);
    EXPECT_EQ(log.lines('E').size(), 1u);
    EXPECT_TRUE(render_->createRenderImage(0, 0));
}

TEST(RenderWithoutContextTest, EveryOperationDoesNothing) {
    // There is no Graphics to draw on or to hold state, so each call has to get by without one.
    Render r(nullptr);
    r.reset();
    r.save();
    r.setColor(RED);
    r.setAlpha(0.5f);
    r.translate(3, 3);
    r.fillRect(0, 0, 1, 1);
    r.drawString("x", 0, 0);
    r.restore();
    // The 0.5 set above is not kept: without a context the alpha reads as its default of 1.
    EXPECT_FLOAT_EQ(r.getAlpha(), 1.0f);
    EXPECT_EQ(r.getClip(), nullptr);
    EXPECT_FALSE(r.clip(geom::Rectangle(0, 0, 1, 1)));
    r.dispose();
    // The pair of save and restore above must not leave an entry behind either.
    EXPECT_EQ(r.savedCount(), 0u);
}

TEST(RenderDisposeTest, ADisposedContextDrawsNothing) {
    auto image = RenderImage::CreateImage(4, 4);
    auto r = image->createRender();
    // Disposed while the image lives on: later calls on the context are ignored, and the image can
    // still be read.
    r->dispose();
    r->setColor(RED);
    r->fillRect(0, 0, 4, 4);
    EXPECT_EQ(image->getRGB(0, 0), 0u);
}

}  // namespace
}  // namespace kq::desktop::core
