/*
 * Checks how an 800 x 600 game picture is fitted into targets of other sizes, how points and
 * painting follow that fit, and how an edit field is opened over it. The fixture builds a new
 * Screens per test on the shared screen manager. setSize works out the scale and the offsets that
 * the translations and paint then use, so those tests call it first. The edit test needs no size:
 * a factory hands Screens a stub field, which records how it was opened and closed.
 */
#include "desktop/app/Screens.h"

#include <gtest/gtest.h>

#include "desktop/app/EditOverlay.h"
#include "desktop/core/Graphics.h"
#include "engine/engine/ScreenManager.h"
#include "engine/ivo/VOEditBox.h"

namespace kq::desktop::app {
namespace {

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = kq::engine::ScreenManager::getInstance();
        // The expected scales and offsets below are worked out from this game area, so changing it
        // means recalculating the table.
        kq::engine::ScreenManager::setScreenSize(800, 600);
        screens = std::make_shared<Screens>(manager);
    }
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<Screens> screens;
};

struct FitCase {
    const char* name;
    int32_t w, h;
    // Applies to the vertical scale alone: for 1280 x 768 with 0.96 the width scale is 4/3 and the
    // height scale 4/3 * 0.96 = 1.28, so 600 * 1.28 fills the 768 rows.
    float hrate;
    // Half of what the scaled picture leaves free: 600 * 1.6 = 960 of 1024 rows gives 32. A larger
    // target of the same shape keeps scale 1, so 1024 x 768 has (1024 - 800) / 2 = 112.
    int32_t dx, dy;
    double sx, sy;
};

TEST_F(ScreensTest, FitsTheGameIntoEachTargetShape) {
    const FitCase cases[] = {
        {"window 1:1", 800, 600, 1.0f, 0, 0, 1.0, 1.0},
        {"letterbox", 1280, 1024, 1.0f, 0, 32, 1.6, 1.6},
        {"pillarbox", 1280, 720, 1.0f, 160, 0, 1.2, 1.2},
        {"own size on a wider desktop", 800, 600, 0.9375f, 0, 19, 1.0, 0.9375},
        {"pillarbox with pixel aspect", 1280, 768, 0.96f, 106, 0, 4.0 / 3.0, 1.28},
        {"same shape, larger", 1024, 768, 1.0f, 112, 84, 1.0, 1.0},
        // A smaller target of the same shape is scaled down instead of cut at negative offsets.
        {"same shape, smaller", 640, 480, 1.0f, 0, 0, 0.8, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens->setSize(c.w, c.h, c.hrate);
        EXPECT_EQ(screens->getDX(), c.dx);
        EXPECT_EQ(screens->getDY(), c.dy);
        EXPECT_NEAR(screens->xform().getScaleX(), c.sx, 1e-4);
        EXPECT_NEAR(screens->xform().getScaleY(), c.sy, 1e-4);
        // The 800 x 600 game area, scaled, lies inside the target and is centred in it (the
        // offsets are whole pixels).
        const double drawnW = 800 * screens->xform().getScaleX();
        const double drawnH = 600 * screens->xform().getScaleY();
        EXPECT_LE(screens->getDX() + drawnW, c.w + 0.5);
        EXPECT_LE(screens->getDY() + drawnH, c.h + 0.5);
        // Two margins and the picture should make up the target; the slack of 2 is for offsets cut
        // to whole pixels, as 2 * 106 + 1066.67 = 1278.67 against 1280.
        EXPECT_NEAR(2 * screens->getDX() + drawnW, c.w, 2.0);
        EXPECT_NEAR(2 * screens->getDY() + drawnH, c.h, 2.0);
    }
}

TEST_F(ScreensTest, MapsTargetPixelsBackToGamePoints) {
    screens->setSize(800, 600, 1.0f);
    auto p = screens->btranslate(10, 20);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    screens->setSize(1280, 1024, 1.0f);
    // Takes off the top margin of 32, then divides by the scale: 160 / 1.6 = 100 on both axes.
    // translate below goes the other way.
    p = screens->btranslate(160, 32 + 160);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f);
    const auto q = screens->translate(100, 100);
    EXPECT_FLOAT_EQ(q.x, 160.0f);
    EXPECT_FLOAT_EQ(q.y, 192.0f);
    EXPECT_TRUE(screens->correctHints());
}

TEST_F(ScreensTest, PaintFillsTheMarginsAndShowsTheBuffer) {
    screens->setSize(1280, 1024, 1.0f);
    ASSERT_TRUE(screens->redraw());
    auto target = core::Surface::create(1280, 1024);
    auto g = std::make_shared<core::Graphics>(target);
    // Green first, so a pixel that paint leaves alone can be told from a margin it paints black.
    g->setColor(0xFF00FF00);
    g->fillRect(0, 0, 1280, 1024);
    screens->paint(g);
    g->dispose();
    target.flush();
    // 32 rows on top and 33 at the bottom (from row 991) are margin (black); the game area between is the
    // cleared (transparent) buffer drawn over the green.
    EXPECT_EQ(target.row(31)[640], 0xFF000000u);
    EXPECT_EQ(target.row(32)[640], 0xFF00FF00u);
    EXPECT_EQ(target.row(990)[640], 0xFF00FF00u);
    EXPECT_EQ(target.row(991)[640], 0xFF000000u);
}

class StubField : public EditOverlay {
public:
    explicit StubField(BoxPtr box) : box_(std::move(box)) {}
    BoxPtr getBox() const override { return box_; }
    bool isActive() const override { return active; }
    void activate() override { active = true; }
    void deactivate(bool keep, bool notify) override {
        active = false;
        kept = keep;
        notified = notify;
    }
    void paint(core::Graphics&) override {}
    bool handleEvent(const SDL_Event&) override { return false; }
    bool covers(int32_t, int32_t) const override { return false; }
    bool active = false;
    // Both flags start as the opposite of what the edit test expects, so neither check can pass
    // unless deactivate was called.
    bool kept = false;
    bool notified = true;

private:
    BoxPtr box_;
};

TEST_F(ScreensTest, EditOpensOneFieldPerBoxAndClosesTheOldOneQuietly) {
    EXPECT_FALSE(screens->edit(nullptr));  // no field can be made without a factory
    int made = 0;
    screens->setEditFactory([&](const EditOverlay::BoxPtr& box, const geom::AffineTransform&) {
        ++made;
        return std::make_shared<StubField>(box);
    });
    auto boxA = std::make_shared<ivo::VOEditBox>();
    auto boxB = std::make_shared<ivo::VOEditBox>();
    ASSERT_TRUE(screens->edit(boxA));
    auto first = std::dynamic_pointer_cast<StubField>(screens->getEdit());
    ASSERT_TRUE(first && first->active);
    // The same box again succeeds with the field already open; the factory is not asked a second
    // time.
    EXPECT_TRUE(screens->edit(boxA));
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(screens->edit(boxB));
    EXPECT_EQ(made, 2);
    // The test's own pointer keeps the replaced field alive to be looked at: closed with its text
    // kept and without notifying.
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(first->kept);
    EXPECT_FALSE(first->notified);
}

}  // namespace
}  // namespace kq::desktop::app
