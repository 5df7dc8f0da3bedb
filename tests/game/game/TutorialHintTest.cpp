// The tutorial hint: its placement and arrows, the arrow on the client that wishes the
// service, the closing one second after the first click, and each trigger shown once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/TimerAnimator.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VObject.h"
#include "shell/stats/Stats.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Trigger.h"
#include "tests/game/vo/ClubFloor.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::game {
namespace {

using stats::StatsManager;
using test::ClubFloor;
using test::WishClient;

// Frames, messages and every arrow kind, all hidden at first.
constexpr const char* kHintFile = R"(<list id="frame" visible="false"/><localetext id="msg" visible="false"/>
<list id="frame_top" visible="false"/><localetext id="msg_top" visible="false"/>
<list id="arrow-vert" visible="false"/><list id="arrow-diag-left-u" visible="false"/>
<list id="arrow-diag-left-d" visible="false"/><list id="arrow-diag-right-u" visible="false"/>
<list id="arrow-diag-right-d" visible="false"/>)";

// Two tutorials that each wait until no hint is open.
constexpr const char* kWaitingTutorials = R"(<trigger name="tut_bar" condition="first_wish_bar>=1 hint_opened=0"/>
<trigger name="tut_pay" condition="wish_pay>=1 hint_opened=0"/>)";

class TutorialHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        kq::screen::ScreenXMLParser::install();
        floor.files->addFile("screen/tutorial-hint.xml", kHintFile);
        floor.manager->switchTo(floor.screen, false, false);
        floor.manager->update(10);
    }

    void TearDown() override { kq::screen::Screen::setBuilder(nullptr); }

    // A hint read from the fixture file, not on the stack.
    std::shared_ptr<TutorialHint> makeHint() {
        auto hint = std::make_shared<TutorialHint>();
        hint->init(std::make_shared<kq::engine::DataRes>());
        hint->init();
        return hint;
    }

    // A trigger of that name whose element had these attributes.
    static std::shared_ptr<kq::game::stats::Trigger> trigger(const std::string& name,
                                                           const std::vector<std::pair<std::string, std::string>>& attrs) {
        kq::xml::Attributes a;
        a.set("name", name);
        for (const auto& [k, v] : attrs) {
            a.set(k, v);
        }
        auto t = std::make_shared<kq::game::stats::Trigger>(name, StatsManager::getRoot());
        t->init(a, nullptr);
        return t;
    }

    std::shared_ptr<TutorialHint> shownHint() const {
        return std::dynamic_pointer_cast<TutorialHint>(floor.manager->top());
    }

    // Reads a tutorial file (the set "tutorial") holding these trigger elements.
    void loadTutorials(const std::string& triggers) {
        floor.files->addFile("screen/tutorial.xml", "<init storage=\"tutorial\"/>\n" + triggers);
        ASSERT_NE(StatsManager::load("tutorial.xml", nullptr), nullptr);
    }

    // The hint on top after `ms` of frames (null when none is).
    std::shared_ptr<TutorialHint> hintAfter(int64_t ms) {
        frames(ms);
        return shownHint();
    }

    // The waiting tutorials read once the bar is first wished: the bar's hint, shown.
    std::shared_ptr<TutorialHint> firstWaitingHint() {
        StatsManager::set("stats", "first_wish_bar", 1.0f);
        StatsManager::set("stats", "hint_opened", 0.0f);
        loadTutorials(kWaitingTutorials);
        return hintAfter(120);
    }

    void click(const std::shared_ptr<TutorialHint>& hint, bool consumed) {
        auto e = std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1);
        EXPECT_EQ(hint->dispatch(e), consumed);
    }

    void frames(int64_t ms, int64_t dt = 20) {
        for (int64_t t = 0; t < ms; t += dt) {
            floor.manager->update(dt);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(floor.manager);
            }
        }
    }

    ClubFloor floor;
};

TEST_F(TutorialHintTest, PlacementPicksTheFrameAndTheMessageAndTheArrowTypes) {
    const struct {
        const char* placement;  // null: not given
        const char* used;
        const char* unused;
    } cases[] = {{nullptr, "", "_top"}, {"bottom", "", "_top"}, {"TOP", "_top", ""}, {"top", "_top", ""}, {"side", "", "_top"}};
    const auto hint = makeHint();
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> attrs;
        if (c.placement) {
            attrs.emplace_back("placement", c.placement);
        }
        hint->set_trigger(trigger("tut_cafe", attrs));
        const std::string label = c.placement ? c.placement : "(none)";
        const auto frame = hint->getByName(std::string("frame") + c.used);
        const auto msg = hint->getByName(std::string("msg") + c.used);
        ASSERT_TRUE(frame && msg);
        EXPECT_TRUE(frame->visible()) << label;
        EXPECT_TRUE(msg->visible()) << label;
        EXPECT_EQ(frame->getAlpha(), 1.0f);
        EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOLocaleText>(msg)->getName().value_or(""), "tut_cafe");
        EXPECT_FALSE(hint->getByName(std::string("frame") + c.unused)->visible()) << label;
        EXPECT_FALSE(hint->getByName(std::string("msg") + c.unused)->visible()) << label;
    }

    const struct {
        int32_t type;
        const char* name;
    } arrows[] = {{1, "arrow-diag-left-u"}, {2, "arrow-diag-left-d"}, {3, "arrow-diag-right-u"},
                  {4, "arrow-diag-right-d"}, {5, "arrow-vert"}, {-1, "arrow-vert"}, {99, "arrow-vert"}};
    for (const auto& a : arrows) {
        EXPECT_EQ(TutorialHint::arrowName(a.type), a.name) << a.type;
        EXPECT_EQ(hint->get_arrow(a.type), hint->getByName(a.name));
    }

    // Arrow 1 of type 3 at (300, 200) bobs down, arrow 2 of type 7 at (40, 50) bobs right.
    hint->set_trigger(trigger("tut_cafe", {{"arrow1_type", "3"}, {"arrow1_x", "300"}, {"arrow1_y", "200"},
                                           {"arrow1_time", "400"}, {"arrow2_type", "7"}, {"arrow2_x", "40"},
                                           {"arrow2_y", "50"}}));
    const auto a1 = hint->getByName("arrow-diag-right-u");
    const auto a2 = hint->getByName("arrow-vert");
    EXPECT_EQ(hint->getArrow(1), a1);
    EXPECT_EQ(hint->getArrow(2), a2);
    EXPECT_TRUE(a1->visible() && a2->visible());
    EXPECT_EQ(a1->x, 300);
    EXPECT_EQ(a1->y, 200);
    EXPECT_EQ(a2->x, 40);
    EXPECT_EQ(a2->y, 50);
    ASSERT_NE(hint->getArrowAnimation(1), nullptr);
    ASSERT_NE(hint->getArrowAnimation(2), nullptr);
    EXPECT_EQ(hint->getArrowAnimation(1)->getRepeat(), kq::core::Animator::Repeat::REVERSED);
    EXPECT_EQ(hint->getArrowAnimation(1)->getRepCount(), -1);
    hint->start();
    hint->update(400);  // one bob of arrow 1, 40 % of arrow 2's 1000 ms
    EXPECT_EQ(a1->y, 210);
    EXPECT_EQ(a1->x, 300);
    EXPECT_EQ(a2->x, 44);
    EXPECT_EQ(a2->y, 50);
    hint->update(400);  // and back
    EXPECT_EQ(a1->y, 200);

    // A hint without arrows hides the previous ones and stops their bobbing.
    hint->set_trigger(trigger("tut_cafe", {{"arrow1_type", "0"}}));
    EXPECT_FALSE(a1->visible());
    EXPECT_FALSE(a2->visible());
    EXPECT_EQ(hint->getArrowAnimation(1), nullptr);
    EXPECT_EQ(hint->getArrow(2), nullptr);
    EXPECT_TRUE(hint->getTasks()->isEmpty());
}

TEST_F(TutorialHintTest, TheArrowPointsAtTheFirstClientWhoseWishEndsTheTriggersName) {
    const struct {
        const char* trigger;
        const char* will;
        bool match;
    } cases[] = {{"tut_bar", "bar", true},         {"tut_bar", "", false},           {"tut_bar", "tut_bar_x", false},
                 {"tut_rentexit", "rent", false},   {"tut_rent", "rentexit", false},  {"tut_rentexit", "rentexit", true},
                 {"bar", "tut_bar", false},         {"tut_pay", "pay", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialHint::matches(c.trigger, c.will), c.match) << c.trigger << " / " << c.will;
    }

    floor.service("bar", 6, 0, "A");
    auto cafe = floor.client<WishClient>(0, 0);
    auto first = floor.client<WishClient>(1, 2);
    auto second = floor.client<WishClient>(3, 1);
    for (const auto& c : {cafe, first, second}) {
        c->showBaloon();
    }
    cafe->wish("cafe");
    first->wish("bar");
    second->wish("bar");
    ASSERT_NE(first->getBaloon(), nullptr);
    const kq::geom::Rectangle r = first->getBaloon()->getAbsRect(nullptr);
    const kq::geom::Rectangle other = second->getBaloon()->getAbsRect(nullptr);
    ASSERT_NE(r.x, other.x) << "the two bar clients stand apart";

    const auto hint = makeHint();
    hint->set_trigger(trigger("tut_bar", {{"arrow1_type", "5"}, {"arrow1_x", "900"}, {"arrow1_y", "700"},
                                          {"arrow2_type", "4"}, {"arrow2_x", "600"}, {"arrow2_y", "100"}}));
    const auto arrow = hint->getArrow(1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x, r.x + r.width / 2);
    EXPECT_EQ(arrow->y, r.y);
    // Arrow 2 stays where the trigger puts it.
    EXPECT_EQ(hint->getArrow(2)->x, 600);
    EXPECT_EQ(hint->getArrow(2)->y, 100);

    // Nobody wishes darts: the arrow stays at the trigger's place.
    hint->set_trigger(trigger("tut_darts", {{"arrow1_type", "5"}, {"arrow1_x", "900"}, {"arrow1_y", "700"}}));
    EXPECT_EQ(hint->getArrow(1)->x, 900);
    EXPECT_EQ(hint->getArrow(1)->y, 700);
}

TEST_F(TutorialHintTest, ATutorialTriggerShowsItsHintOnceAndItClosesASecondAfterTheFirstClick) {
    StatsManager::set("stats", "first_wish_bar", 0.0f);
    StatsManager::set("stats", "hint_opened", 0.0f);
    ASSERT_NO_FATAL_FAILURE(
        loadTutorials(R"(<trigger name="tut_bar" condition="first_wish_bar>=1" arrow1_type="5" arrow1_time="500"/>)"));
    frames(200);
    EXPECT_EQ(floor.manager->top(), floor.screen) << "not yet wished";

    StatsManager::set("stats", "first_wish_bar", 1.0f);
    const auto hint = hintAfter(120);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint, StatsManager::getTutorialHint());
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_bar");
    EXPECT_FALSE(hint->modal());
    EXPECT_TRUE(floor.screen->paused()) << "the screen underneath waits";
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 1.0f);
    EXPECT_NE(hint->getArrowAnimation(1), nullptr);

    click(hint, true);
    EXPECT_TRUE(hint->isClosing());
    EXPECT_FALSE(floor.screen->paused()) << "the game runs on while the hint fades";
    EXPECT_EQ(hint->getArrowAnimation(1), nullptr);
    EXPECT_FALSE(hint->getArrow(1));
    EXPECT_FALSE(hint->getByName("arrow-vert")->visible());
    frames(500);
    // A second click does nothing more: it is not the hint's, and the closing keeps its time.
    click(hint, false);
    EXPECT_GT(hint->getByName("frame")->getAlpha(), 0.0f);
    EXPECT_LT(hint->getByName("frame")->getAlpha(), 1.0f);
    frames(460);
    EXPECT_FALSE(hint->closed()) << "still fading 960 ms after the click";
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 1.0f);
    frames(60);
    EXPECT_TRUE(hint->closed());
    EXPECT_FALSE(hint->isClosing());
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 0.0f);
    frames(20);
    EXPECT_EQ(floor.manager->top(), floor.screen);

    // Fired once: later cycles and a new run with the saved profile show nothing.
    frames(500);
    EXPECT_EQ(floor.manager->top(), floor.screen);
    StatsManager::save();
    EXPECT_EQ(floor.storage->read("tutorial", "tut_bar").value_or(""), "1.0");
    StatsManager::reload();
    StatsManager::set("stats", "first_wish_bar", 1.0f);
    frames(500);
    EXPECT_EQ(floor.manager->top(), floor.screen);
}

TEST_F(TutorialHintTest, ATutorialFiringWhileAHintIsShownWaitsForIt) {
    StatsManager::set("stats", "first_wish_bar", 1.0f);
    StatsManager::set("stats", "wish_pay", 1.0f);
    ASSERT_NO_FATAL_FAILURE(loadTutorials(
        R"(<trigger name="tut_bar" condition="first_wish_bar>=1"/><trigger name="tut_pay" condition="wish_pay>=1"/>)"));
    const auto hint = hintAfter(120);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_bar");
    EXPECT_EQ(StatsManager::get("tutorial", "tut_pay")->value, 0.0f) << "armed again";
    frames(300);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_bar") << "the shown hint stays";
    click(hint, true);
    frames(1200);
    ASSERT_EQ(shownHint(), hint);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_pay");
    EXPECT_EQ(StatsManager::get("tutorial", "tut_pay")->value, 1.0f);
}

TEST_F(TutorialHintTest, AHintClosedWithTheScreensUnderItLetsTheNextOneCome) {
    const auto hint = firstWaitingHint();
    ASSERT_NE(hint, nullptr);
    click(hint, true);
    frames(200);
    // The game leaves the level while the hint fades: the stack goes, and with it the hint.
    floor.manager->clear();
    EXPECT_TRUE(hint->closed());
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 0.0f);

    // The next hint, opened within the second, is not closed by the first one's timer.
    floor.manager->switchTo(floor.screen, false, false);
    StatsManager::set("stats", "wish_pay", 1.0f);
    frames(120);
    ASSERT_EQ(shownHint(), hint);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_pay");
    frames(1500);
    EXPECT_FALSE(hint->closed()) << "open until clicked";
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 1.0f);
}

TEST_F(TutorialHintTest, ATutorialWaitingForTheHintToCloseOpensOverTheGameNotOverTheClosedHint) {
    // The second trigger's condition comes true in the very frame the first hint closes (its
    // "hint_opened" back to 0), while the closed hint is still the top screen.
    const auto hint = firstWaitingHint();
    ASSERT_NE(hint, nullptr);
    StatsManager::set("stats", "wish_pay", 1.0f);
    click(hint, true);
    for (int i = 0; i < 100 && !hint->closed(); ++i) {
        frames(10, 10);
    }
    frames(200, 10);
    ASSERT_EQ(shownHint(), hint);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_pay");
    EXPECT_EQ(hint->getParent(), floor.screen) << "shown over the game";
    EXPECT_TRUE(floor.screen->paused());
}

TEST_F(TutorialHintTest, TheNextHintShowsWholeHoweverTheLastOneClosed) {
    // The one hint object shows the next trigger: nothing of the last one's fade-out may go on
    // fading the new one, whether the fade ran out or the game left the level during it.
    // Frames of 30 ms (the game's) end the closing's second before its fade's last step.
    const struct {
        const char* what;
        int64_t dt;
        bool leaveDuringFade;
    } cases[] = {{"faded out and closed, 20 ms frames", 20, false},
                 {"faded out and closed, 30 ms frames", 30, false},
                 {"faded out and closed, 45 ms frames", 45, false},
                 {"closed by leaving the level while fading", 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatsManager::reload();
        const auto hint = firstWaitingHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getTrigger()->getName(), "tut_bar");
        click(hint, true);
        if (c.leaveDuringFade) {
            frames(300);
            floor.manager->clear();
            floor.manager->switchTo(floor.screen, false, false);
        }
        StatsManager::set("stats", "wish_pay", 1.0f);
        frames(1200, c.dt);
        ASSERT_EQ(shownHint(), hint);
        EXPECT_EQ(hint->getTrigger()->getName(), "tut_pay");
        for (int i = 0; i < 10; ++i) {
            frames(100);
            EXPECT_EQ(hint->getByName("frame")->getAlpha(), 1.0f) << (i + 1) * 100 << " ms after it opened";
            EXPECT_EQ(hint->getByName("msg")->getAlpha(), 1.0f) << (i + 1) * 100 << " ms after it opened";
        }
        click(hint, true);
        frames(1200);
        StatsManager::set("stats", "wish_pay", 0.0f);
    }
}

TEST_F(TutorialHintTest, WithoutAScreenTheTriggerWaits) {
    floor.manager->clear();
    floor.files->addFile("screen/tutorial.xml", R"(<trigger name="tut_bar" condition="first_wish_bar>=1"/>)");
    StatsManager::set("stats", "first_wish_bar", 1.0f);
    const auto set = StatsManager::load("tutorial.xml", nullptr);
    ASSERT_NE(set, nullptr);
    set->update(100);
    EXPECT_EQ(set->lookup("tut_bar")->value, 0.0f);
    EXPECT_EQ(ClubFloor::stat("hint_opened"), 0.0f);
}

}  // namespace
}  // namespace game::vn::game
