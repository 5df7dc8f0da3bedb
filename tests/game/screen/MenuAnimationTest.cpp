// The main menu's moving backdrop and buttons: the gulls crossing in turn, the wave rolling
// in and out, the logo settling and the buttons sliding in on every focus gain.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VObject.h"
#include "game/screen/Menu.h"
#include "tests/game/GameEnvironment.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

constexpr const char* kMenuFile = R"(<image id="wave" ax="0" ay="0" z="2"/>
<animation id="sea" z="1"/>
<animation id="birds" z="2"/>
<image id="logo" ax="300" ay="124" z="5"/>
<ref.bird class="animation" ax="-60" ay="70" z="3"/>
<ref.bird_r class="animation" ax="1014" ay="70" z="3"/>
<list id="menu-graphics">
  <localestring id="profile_name"/>
  <listbutton id="play" eventid="1" ax="870" ay="198"/>
  <listbutton id="profile" eventid="2" ax="901" ay="267"/>
  <listbutton id="options" eventid="3" ax="901" ay="336"/>
  <listbutton id="awards" eventid="4" ax="901" ay="405"/>
  <listbutton id="howtoplay" eventid="6" ax="901" ay="474"/>
  <listbutton id="credits" eventid="5" ax="901" ay="543"/>
</list>
)";

class MenuAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.initStats();
        env.files->addFile("screen/menu.xml", kMenuFile);
        menu = std::make_shared<Menu>();
        env.manager->switchTo(menu, false, false);
    }
    void step(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            env.manager->update(20);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env.manager);
            }
        }
    }
    // Whether the object is one of the screen's own (top-level) objects.
    bool onScreen(const std::shared_ptr<kq::vo::VObject>& vo) const { return vo && vo->hasParent(menu->getVOList().get()); }
    std::shared_ptr<kq::vo::VObject> get(const std::string& name) const { return menu->getByName(name); }

    kq::test::LogCapture log;
    test::GameEnvironment env;
    std::shared_ptr<Menu> menu;
};

TEST_F(MenuAnimationTest, TheGullsCrossTheScreenInTurnEachStartingWhereTheOtherEnded) {
    const auto left = menu->getBirdLeft();
    const auto right = menu->getBirdRight();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    step(40);
    EXPECT_TRUE(onScreen(left)) << "the first gull sets off at once";
    EXPECT_FALSE(onScreen(right));
    EXPECT_EQ(left->getTime(), 700.0f) << "its wings beat all the while";

    step(4000);
    EXPECT_GT(left->x, -60);
    EXPECT_LT(left->x, -60 + Menu::BIRD_FLIGHT);

    step(4100);
    EXPECT_FALSE(onScreen(left)) << "the gull that arrived leaves";
    ASSERT_TRUE(onScreen(right));
    EXPECT_LE(right->x, -60 + Menu::BIRD_FLIGHT);
    EXPECT_GT(right->x, -60) << "the second starts where the first ended and flies back";

    step(8100);
    EXPECT_TRUE(onScreen(left));
    EXPECT_FALSE(onScreen(right));
    EXPECT_GE(left->x, -60);
    EXPECT_LT(left->x, 100) << "back near the left edge";
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST_F(MenuAnimationTest, TheWaveRollsInAndOutThenStartsOverAtItsOwnDepth) {
    const auto wave = get("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->x, 472);
    EXPECT_EQ(wave->y, 455);
    EXPECT_EQ(wave->getAlpha(), 0.0f);
    step(3000);
    EXPECT_GT(wave->getAlpha(), 0.0f) << "fading in after 2 s";
    step(1020);
    EXPECT_EQ(wave->x, 492);
    EXPECT_EQ(wave->y, 475);
    EXPECT_FLOAT_EQ(wave->getAlpha(), 1.0f);
    step(1500);
    EXPECT_LT(wave->getAlpha(), 1.0f) << "fading out";
    step(600);
    // The roll is over: the wave starts again where it began, at its own depth.
    EXPECT_EQ(wave->x, 472);
    EXPECT_EQ(wave->y, 455);
    EXPECT_EQ(wave->z, 2);
    EXPECT_EQ(wave->getAlpha(), 0.0f);
}

TEST_F(MenuAnimationTest, TheLogoGrowsPastItsSizeAndSettles) {
    const auto logo = get("logo");
    ASSERT_NE(logo, nullptr);
    step(300);
    EXPECT_LT(logo->getAlpha(), 0.5f);
    step(300);
    EXPECT_FLOAT_EQ(logo->getAlpha(), 1.0f);
    EXPECT_EQ(logo->getWidth(), 0) << "an empty picture keeps its size";
}

TEST_F(MenuAnimationTest, TheButtonsSlideInOnEveryFocusGainToTheirColumn) {
    const auto play = get("play");
    const auto options = get("options");
    const auto credits = get("credits");
    ASSERT_NE(play, nullptr);
    // Right after the focus: off to the right, the lower buttons still hidden.
    EXPECT_GT(play->x, Menu::PLAY_X + 100);
    EXPECT_FALSE(options->visible());
    EXPECT_FALSE(credits->visible());
    step(100);
    EXPECT_TRUE(options->visible()) << "after 80 ms";
    EXPECT_FALSE(credits->visible()) << "after 240 ms";
    step(4000);
    EXPECT_NEAR(play->x, Menu::PLAY_X, 3);
    EXPECT_NEAR(options->x, Menu::BUTTON_X, 3);
    EXPECT_NEAR(credits->x, Menu::BUTTON_X, 3);
    EXPECT_TRUE(credits->visible());

    // Twice more: each gain replaces the slide, so the buttons settle as before.
    for (int i = 0; i < 2; ++i) {
        menu->dispatch(std::make_shared<kq::event::FocusEvent>(menu, kq::event::FocusEvent::TYPE::GET));
    }
    EXPECT_GT(play->x, Menu::PLAY_X + 100);
    step(4000);
    EXPECT_NEAR(play->x, Menu::PLAY_X, 3);
    EXPECT_NEAR(options->x, Menu::BUTTON_X, 3);
}

// The quit question asked while the buttons still slide in: the dialog stops the menu's time,
// and the buttons stood where they were halfway (one off the panel, others short of it) for as
// long as the question was open.
TEST_F(MenuAnimationTest, AQuestionAskedWhileTheButtonsSlideInFindsThemInTheirColumn) {
    for (const int64_t after : {0, 100, 300, 1500}) {
        SCOPED_TRACE("asked after " + std::to_string(after) + " ms");
        menu->dispatch(std::make_shared<kq::event::FocusEvent>(menu, kq::event::FocusEvent::TYPE::GET));
        step(after);
        menu->process(std::make_shared<kq::event::KQEvent>(menu, -1));
        // However long the question stays and whatever was still to run of the slide.
        for (int i = 0; i < 2; ++i) {
            for (const char* name : {"play", "profile", "options", "awards", "howtoplay", "credits"}) {
                const auto button = get(name);
                ASSERT_NE(button, nullptr) << name;
                EXPECT_EQ(button->x, std::string_view(name) == "play" ? Menu::PLAY_X : Menu::BUTTON_X) << name;
                EXPECT_TRUE(button->visible()) << name;
            }
            step(1000);
        }
        if (const auto top = env.manager->top(); top && top != menu) top->close();
        step(40);
    }
}

// A first start, no player yet: the dialog asking the first player's name opens over the menu
// at once and stops the menu's time. Behind it the buttons stand in their column and the logo
// at its size (they were left hidden, off the panel and faded out, an empty panel), with no
// player's name above them.
TEST(MenuFirstStart, TheNewPlayerDialogFindsTheMenuComplete) {
    kq::test::LogCapture log;
    test::GameEnvironment env("");
    env.initStats();
    env.files->addFile("screen/menu.xml", kMenuFile);
    ASSERT_EQ(env.storage->getProfile().value_or(""), "");
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    for (int64_t t = 0; t < 2000; t += 20) {
        env.manager->update(20);
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
    }
    ASSERT_NE(env.manager->top(), menu) << "the new-player dialog is open";
    EXPECT_TRUE(menu->getByName("menu-graphics")->visible());
    for (const char* name : {"play", "profile", "options", "awards", "howtoplay", "credits"}) {
        const auto button = menu->getByName(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->x, std::string_view(name) == "play" ? Menu::PLAY_X : Menu::BUTTON_X) << name;
        EXPECT_TRUE(button->visible()) << name;
    }
    EXPECT_FLOAT_EQ(menu->getByName("logo")->getAlpha(), 1.0f);
    EXPECT_FALSE(menu->getByName("profile_name")->visible()) << "no player to name";
}

}  // namespace
}  // namespace game::vn::screen
