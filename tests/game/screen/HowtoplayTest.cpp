// The rules pages: the arrows turn the pages round in both directions, each page shows its
// frame of the pages picture fading in and its own text only.

#include "game/screen/Howtoplay.h"

#include <string>
#include <vector>

#include "engine/vo/VOAnimation.h"
#include "tests/game/screen/ScreenFixture.h"
#include "headless/FakeImage.h"

namespace game::vn::screen {
namespace {

// Runs the rules screen on its packaged layout, with a fake picture 600 wide, which gives each of
// the six pages 100.
class HowtoplayTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Howtoplay::FILE, "howtoplay.xml");
        env.files->addImage("pages.png", kq::test::FakeImage::create(600, 100));
    }
};

TEST_F(HowtoplayTest, TheArrowsTurnThePagesRound) {
    const auto rules = std::make_shared<Howtoplay>();
    env.manager->switchTo(rules, false, false);
    const auto screens = std::dynamic_pointer_cast<kq::vo::VOAnimation>(rules->getByName("screens"));
    ASSERT_NE(screens, nullptr);
    ASSERT_EQ(screens->getFramesCount(), 6);
    // Each entry continues from the page before it. The turns cross the ends both ways: left from
    // page 0 goes to 5, and right from 5 goes to 0.
    const struct {
        int32_t event;
        int32_t page;
    } turns[] = {{Howtoplay::EVENT_LEFT, 5}, {Howtoplay::EVENT_LEFT, 4}, {Howtoplay::EVENT_RIGHT, 5},
                 {Howtoplay::EVENT_RIGHT, 0}, {Howtoplay::EVENT_RIGHT, 1}, {Howtoplay::EVENT_LEFT, 0}};
    EXPECT_EQ(screens->getFrame(), 0);
    int clicks = 0;
    for (const auto& t : turns) {
        SCOPED_TRACE(t.page);
        raise(*rules, button(*rules, t.event == Howtoplay::EVENT_LEFT ? "left_button" : "right_button"), t.event, false);
        ++clicks;
        // Index and frame change at once with the event; only the alpha takes time, near 0 after
        // one frame and full after a further 600 ms.
        EXPECT_EQ(rules->getIndex(), t.page);
        EXPECT_EQ(screens->getFrame(), t.page);
        step(20);
        EXPECT_LT(screens->getAlpha(), 0.1f) << "the page fades in";
        step(600);
        EXPECT_FLOAT_EQ(screens->getAlpha(), 1.0f);
        for (int32_t page = 0; page < 6; ++page) {
            // The texts of the other pages must not be found by name at all, so being merely
            // invisible would fail here.
            EXPECT_EQ(rules->getByName("t" + std::to_string(page)) != nullptr, page == t.page) << "text " << page;
        }
        EXPECT_EQ(env.sounds("click"), clicks);
    }
}

}  // namespace
}  // namespace game::vn::screen
