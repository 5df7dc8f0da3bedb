#include "game/vo/Hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/screen/Screen.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/locale/Locale.h"
#include "engine/engine/LocaleManager.h"
#include "engine/vo/VOParticles.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/ZPoint.h"
#include "engine/xml/Attributes.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Spring2.h"
#include "tests/game/GameEnvironment.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"

namespace game::vn::vo {
namespace {

using ::game::vn::stats::StatsManager;

// A screen whose content the test loads.
class HudScreen : public kq::screen::Screen {
public:
    using Screen::init;
    void init() override {}
};

// The level parameters (goal 100, expert 200, master 300; chains of 4, 6, 9 clicks; two chains
// in the progression) and a HUD definition with every part the HUD looks up.
std::string hudFile(const std::string& params) {
    return R"(<param level.goal="100" level.expert="200" level.master="300"
 progression.tips.a1="10" progression.tips.d="2" progression.clicks.b1="4" progression.clicks.q="1.5"
 progression.length="2" progression.overtips="5" score.increment.ms="1000"/>
<param )" + params + R"(/>
<ref.hud>
  <list id="score"><int id="value"/></list>
  <list id="progress"><int id="tips" ax="100" ay="20"/><slider id="bar" aw="100"/></list>
  <list id="goal"><int id="value"/><localestring id="label"/></list>
  <list id="chain"><rect id="gained" visible="false"/><rect id="failed" visible="false"/></list>
  <list id="swap" x="1187"><animation id="anim" src="swap.png" cols="3"/></list>
  <rect id="clock"/><rect id="arrow"/>
  <rect id="goal-blinker-complete" visible="false"/>
  <rect id="goal-blinker-silver" visible="false"/>
  <rect id="goal-blinker-gold" visible="false"/>
</ref.hud>
<ref.effect-1s class="rect"/>
<ref.hud-sign class="localestring" id="hud-sign" y="0.9"/>
<ref.dot class="image" src="swap.png"/>
<ref.trail_fx class="particles" id="trail_fx" item="dot" time="1000" ttl="600" capacity="40" count="40"/>
<ref.gear-alarm1 class="rect" id="gear-alarm1"/><ref.gear-alarm2 class="rect"/><ref.gear-alarm3 class="rect"/>
)";
}

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.files->addImage("swap.png", kq::test::FakeImage::create(30, 10));
        env.initStats();
    }

    // A HUD on a started screen, made from the definition with extra level parameters.
    std::shared_ptr<Hud> make(const std::string& params = R"(level.time="60")") {
        env.files->addFile("hud.xml", hudFile(params));
        screen = std::make_shared<HudScreen>();
        env.manager->switchTo(screen, false, false);
        EXPECT_TRUE(screen->load("hud.xml"));
        auto hud = std::make_shared<Hud>();
        screen->add(hud);
        hud->init(*screen->getDataRes()->getRefData("hud"), screen->getDataRes());
        return hud;
    }

    // Runs the screen for `ms` in steps of `step`.
    void run(int64_t ms, int64_t step = 20) {
        for (int64_t t = 0; t < ms; t += step) {
            screen->update(step);
        }
    }

    std::shared_ptr<kq::vo::VObject> part(const std::shared_ptr<Hud>& hud, const std::string& group,
                                          const std::string& name) {
        const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(hud->getByName(group));
        return list ? list->getByName(name) : nullptr;
    }

    test::GameEnvironment env;
    std::shared_ptr<HudScreen> screen;
};

TEST_F(HudTest, InitReadsTheLevelFiguresAndShowsTheFirstTarget) {
    const auto hud = make();
    EXPECT_EQ(hud->getGoalScore(), 100);
    EXPECT_EQ(hud->getExpertScore(), 200);
    EXPECT_EQ(hud->getMasterScore(), 300);
    EXPECT_EQ(hud->getLevelTime(), 60);
    EXPECT_EQ(hud->getGoal(), 100);
    // ceil(10 % of 100).
    EXPECT_EQ(hud->getTips(), 10);
    EXPECT_EQ(hud->getSwapLevel(), 0);
    // No ship levels: the swap control is hidden and disabled.
    EXPECT_TRUE(hud->isSwapHidden());
    EXPECT_FALSE(hud->getByName("swap")->visible());
}

TEST_F(HudTest, GradesFollowTheThresholds) {
    const auto hud = make();
    struct Case {
        int32_t add;
        int32_t grade;
    };
    // 99 -> none, 100 -> goal, 250 -> expert, 300 -> master.
    for (const Case c : {Case{99, 0}, Case{1, 1}, Case{150, 2}, Case{50, 3}, Case{1000, 3}}) {
        hud->incScore1(c.add);
        EXPECT_EQ(hud->isLevelDone(), c.grade) << "score " << hud->getScore();
    }
}

TEST_F(HudTest, ThresholdStepsPlayTheirSoundsAndMoveTheTarget) {
    const auto hud = make();
    hud->incScore1(150);
    EXPECT_EQ(env.sounds("sound.Goal"), 1);
    EXPECT_EQ(hud->getGoal(), 200);
    EXPECT_TRUE(hud->getByName("goal-blinker-complete")->visible());
    hud->incScore1(10);
    EXPECT_EQ(env.sounds("sound.Goal"), 1) << "the goal step runs once";

    hud->incScore1(90);
    EXPECT_EQ(env.sounds("sound.Expert"), 1);
    EXPECT_EQ(hud->getGoal(), 300);
    EXPECT_FALSE(hud->getByName("goal-blinker-complete")->visible());
    EXPECT_TRUE(hud->getByName("goal-blinker-silver")->visible());

    hud->incScore1(50);
    EXPECT_EQ(env.sounds("sound.Master"), 1);
    EXPECT_TRUE(hud->isMasterReached());
    EXPECT_TRUE(hud->getByName("goal-blinker-gold")->visible());
    EXPECT_FALSE(hud->getByName("goal-blinker-silver")->visible());

    // Later points: no effect comes back, neither the master's nor the expert's, and the
    // master threshold keeps its value (the grade stays master).
    for (int i = 0; i < 5; ++i) {
        hud->incScore1(1);
        run(20);
    }
    EXPECT_EQ(env.sounds("sound.Master"), 1);
    EXPECT_EQ(env.sounds("sound.Expert"), 1);
    EXPECT_EQ(hud->getMasterScore(), 300);
    EXPECT_EQ(hud->getGoal(), 300);
    EXPECT_FALSE(hud->getByName("goal-blinker-silver")->visible());
    EXPECT_EQ(hud->isLevelDone(), Hud::Award::GOLD);
}

TEST_F(HudTest, AJumpPastMasterTakesOnlyTheMasterStep) {
    const auto hud = make();
    hud->incScore1(400);
    EXPECT_EQ(env.sounds("sound.Master"), 1);
    EXPECT_EQ(env.sounds("sound.Goal"), 0);
    EXPECT_EQ(env.sounds("sound.Expert"), 0);
    EXPECT_TRUE(hud->getByName("goal-blinker-gold")->visible());
    EXPECT_FALSE(hud->getByName("goal-blinker-complete")->visible());
}

TEST_F(HudTest, TheCounterRunsBookingsUpAtTheirPace) {
    const auto hud = make();
    hud->incScore(0);
    hud->incScore(-5);
    EXPECT_TRUE(hud->isScoreIncremented());
    EXPECT_EQ(hud->getScoreIncrementDt(), 0);

    hud->incScore(10);
    EXPECT_EQ(hud->getScoreIncrementDt(), 101);  // min(1000 / 10 + 1, 300)
    hud->incScore(10);
    EXPECT_EQ(hud->getScoreIncrement(), 20);
    EXPECT_EQ(hud->getScoreIncrementDt(), 51);  // 1000 / 20 + 1
    EXPECT_EQ(hud->getEndScore(), 20);
    EXPECT_FALSE(hud->isScoreIncremented());

    screen->update(16);  // 16 / 51 + 1 = 1 point
    EXPECT_EQ(hud->getScore(), 1);
    screen->update(200);  // 200 / 51 + 1 = 4 points
    EXPECT_EQ(hud->getScore(), 5);
    EXPECT_EQ(hud->getEndScore(), 20);
    run(2000);
    EXPECT_EQ(hud->getScore(), 20);
    EXPECT_TRUE(hud->isScoreIncremented());

    // A slow booking is capped at 300 ms a point.
    const auto slow = make(R"(level.time="60" score.increment.ms="100000")");
    slow->incScore(1);
    EXPECT_EQ(slow->getScoreIncrementDt(), 300);
}

TEST_F(HudTest, HugeSumsCountUpWithinSecondsAndTheScoreStopsAtTheIntLimit) {
    // Sums of billions (a long night of huge bills) count up within a few increment times,
    // and the score and its end stop at the int limit instead of wrapping into a debt.
    struct Case {
        int32_t first;
        int32_t second;
        int32_t end;
    };
    const Case cases[] = {{2'000'000'000, 0, 2'000'000'000},
                          {2'000'000'000, 2'000'000'000, INT32_MAX},
                          {INT32_MAX, INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        const auto hud = make();
        hud->incScore(c.first);
        if (c.second > 0) hud->incScore(c.second);
        EXPECT_EQ(hud->getEndScore(), c.end);
        int frames = 0;
        while (!hud->isScoreIncremented() && frames < 1000) {
            screen->update(16);
            ++frames;
        }
        EXPECT_TRUE(hud->isScoreIncremented()) << c.first;
        EXPECT_LE(frames * 16, 4 * 1000 + 2 * 16) << c.first;  // four increment times of 1000 ms
        EXPECT_EQ(hud->getScore(), c.end);
        hud->incScore1(INT32_MAX);
        EXPECT_EQ(hud->getScore(), INT32_MAX);
    }
}

// Every sum the booking's own pace counts within a few seconds counts at that pace, frame by
// frame: min(time / pending + 1, 300) ms a point and min(frame / that + 1, pending) points a
// frame (500 points booked for 1000 ms count 11 a frame of 30 ms, not faster).
TEST_F(HudTest, ASumCountsAtTheBookingsPace) {
    struct Case {
        int32_t points;
        int32_t bookingMs;
        int64_t frameMs;
        int32_t perPoint;  // ms a point
        int32_t perFrame;  // points of the first frame
    };
    const Case cases[] = {{500, 1000, 30, 3, 11},   {500, 1000, 40, 3, 14},     {10, 1000, 16, 101, 1},
                          {999, 1000, 16, 2, 9},    {2500, 1000, 16, 1, 17},    {3000, 1000, 40, 1, 41},
                          {30, 10000, 16, 300, 1},  {9000, 10000, 40, 2, 21},   {1, 1, 16, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, booking " + std::to_string(c.bookingMs) + " ms, frames of " +
                     std::to_string(c.frameMs) + " ms");
        const auto hud = make(R"(level.time="60" score.increment.ms=")" + std::to_string(c.bookingMs) + R"(")");
        hud->incScore(c.points);
        EXPECT_EQ(hud->getScoreIncrementDt(), c.perPoint);
        screen->update(c.frameMs);
        EXPECT_EQ(hud->getScore(), c.perFrame);
        int64_t counted = c.frameMs;
        while (!hud->isScoreIncremented() && counted < 60000) {
            const int32_t before = hud->getScore();
            screen->update(c.frameMs);
            counted += c.frameMs;
            EXPECT_EQ(hud->getScore() - before,
                      std::min<int64_t>(c.frameMs / c.perPoint + 1, c.points - before));
        }
        EXPECT_EQ(hud->getScore(), c.points);
    }
}

// Only a sum of more points than that pace counts within the longer of the booking time and
// three seconds (about a point a millisecond) is counted faster: within that time, to the exact
// sum. The end of a night waits for the counter.
TEST_F(HudTest, AHugeSumCountsWithinAFewSeconds) {
    struct Case {
        int32_t points;
        int32_t bookingMs;
        int64_t frameMs;
    };
    const Case cases[] = {{3001, 1000, 16},   {50000, 1000, 16},      {50000, 1000, 40},  {400000, 1000, 100},
                          {2147483647, 1000, 16}, {10001, 10000, 16}, {2147483647, 10000, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, booking " + std::to_string(c.bookingMs) + " ms, frames of " +
                     std::to_string(c.frameMs) + " ms");
        const auto hud = make(R"(level.time="60" score.increment.ms=")" + std::to_string(c.bookingMs) + R"(")");
        hud->incScore(c.points);
        int64_t counted = 0;
        while (!hud->isScoreIncremented() && counted < 60000) {
            screen->update(c.frameMs);
            counted += c.frameMs;
        }
        EXPECT_EQ(hud->getScore(), c.points);
        const int64_t bound = std::max<int64_t>(c.bookingMs, Hud::kLongestCountMs) + c.frameMs;
        EXPECT_LE(counted, bound);
    }
}

// The booking time is one range, the level limits': a level's 10000 ms is counted with as
// given (a point every 300 ms for 30 points), and a time outside the range is named in a
// warning with the value the HUD counts with instead.
TEST_F(HudTest, TheBookingTimeKeepsTheLevelLimitsRange) {
    struct Case {
        const char* ms;
        int32_t used;
        bool warned;
    };
    for (const Case& c : {Case{"10000", 10000, false}, Case{"1", 1, false}, Case{"20000", 10000, true},
                          Case{"0", 1, true}, Case{"-5", 1, true}}) {
        SCOPED_TRACE(c.ms);
        kq::test::LogCapture log;
        const auto hud = make(std::string(R"(level.time="60" score.increment.ms=")") + c.ms + "\"");
        hud->incScore(30);
        EXPECT_EQ(hud->getScoreIncrementDt(), std::min(c.used / 30 + 1, 300));
        const std::string warning =
            std::string("score.increment.ms=") + c.ms + " outside 1..10000, " + std::to_string(c.used) + " used";
        EXPECT_EQ(log.text().find(warning) != std::string::npos, c.warned) << log.text();
        hud->incScore(1);
        run(20000);
        EXPECT_EQ(hud->getScore(), 31);
    }
}

TEST_F(HudTest, ChainsFillByClicksAndPayGrowingTips) {
    const auto hud = make();
    const int32_t tipsX = part(hud, "progress", "tips")->x;
    // Chain 1: 4 clicks (step 0.25), each bar animation 250 ms.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hud->advanceProgress(), 0);
        run(300);
    }
    EXPECT_NEAR(hud->getProgress(), 0.75f, 1e-5f);
    EXPECT_EQ(hud->advanceProgress(), 10);
    EXPECT_EQ(hud->getChain(), 2);
    run(1300);  // done event, the flight of the tips
    EXPECT_NE(hud->getByName("trail_fx"), nullptr) << "the trail follows the flight";
    run(1000);
    EXPECT_EQ(env.sounds("sound.ClickerOk"), 1);
    EXPECT_EQ(hud->getEndScore(), 10);
    // The next amount: 10 % x 2^1 of the shown target 100.
    EXPECT_EQ(hud->getTips(), 20);
    EXPECT_NEAR(hud->getProgress(), 0.0f, 1e-5f);
    // The tips counter is back home.
    EXPECT_EQ(part(hud, "progress", "tips")->x, tipsX);

    // Chain 2: 6 clicks.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hud->advanceProgress(), 0);
        run(200);
    }
    EXPECT_EQ(hud->advanceProgress(), 20);
    EXPECT_EQ(hud->getChain(), 3);
    // Beyond the progression's length the flight starts at once, with the full sound.
    EXPECT_EQ(env.sounds("sound.ClickerFullOk"), 1);
    run(1500);
    EXPECT_EQ(hud->getEndScore(), 30);
    // max(1, 5 % of 100).
    EXPECT_EQ(hud->getTips(), 5);
}

// Past the progression's length every click on the full bar pays and sends the amount flying;
// a click during a flight starts another from where the number is. Once all have landed the
// number is back in its coin and every amount is booked.
TEST_F(HudTest, OverlappingFlightsAllLandAndTheAmountGoesHome) {
    for (const int64_t gap : {0, 20, 390, 500, 980, 1000, 1020}) {
        SCOPED_TRACE("clicks " + std::to_string(gap) + " ms apart");
        const auto hud = make(R"(level.time="600" progression.length="1" progression.clicks.b1="1")");
        const auto tips = part(hud, "progress", "tips");
        const int32_t homeX = tips->x;
        const int32_t homeY = tips->y;
        int32_t paid = 0;
        for (int i = 0; i < 4; ++i) {
            paid += hud->advanceProgress();
            run(gap);
        }
        run(3000);
        EXPECT_EQ(hud->getChainsInFlight(), 0);
        EXPECT_EQ(hud->getEndScore(), paid);
        EXPECT_EQ(tips->x, homeX);
        EXPECT_EQ(tips->y, homeY);
    }
}

TEST_F(HudTest, DropProgressResetsTheChain) {
    const auto hud = make();
    hud->dropProgress();
    EXPECT_EQ(env.sounds("sound.ClickerFail"), 0) << "an empty bar fails silently";
    EXPECT_FALSE(part(hud, "chain", "failed")->visible());

    hud->advanceProgress();
    run(300);
    hud->dropProgress();
    EXPECT_EQ(env.sounds("sound.ClickerFail"), 1);
    EXPECT_TRUE(part(hud, "chain", "failed")->visible());
    EXPECT_EQ(hud->getChain(), 1);
    EXPECT_EQ(hud->getTips(), 10);
    run(300);
    EXPECT_NEAR(hud->getProgress(), 0.0f, 1e-5f);
}

// A wrong click while an amount flies resets the chain, but the flying number still shows what
// it pays; once it has landed the badge shows the new chain's first amount.
TEST_F(HudTest, AChainDroppedDuringAFlightKeepsTheFlyingAmount) {
    const auto hud = make();
    for (int i = 0; i < 4; ++i) {
        hud->advanceProgress();
        run(300);
    }
    run(2500);
    ASSERT_EQ(hud->getEndScore(), 10);
    for (int i = 0; i < 5; ++i) {
        hud->advanceProgress();
        run(200);
    }
    ASSERT_EQ(hud->advanceProgress(), 20) << "the second chain's amount flies at once";
    run(300);
    ASSERT_EQ(hud->getChainsInFlight(), 1);
    hud->dropProgress();
    EXPECT_EQ(hud->getTips(), 20) << "the flying number changed its value";
    run(1500);
    EXPECT_EQ(hud->getChainsInFlight(), 0);
    EXPECT_EQ(hud->getEndScore(), 30);
    EXPECT_EQ(hud->getTips(), 10) << "the new chain's first amount";
    EXPECT_EQ(hud->getChain(), 1);
}

TEST_F(HudTest, NoClicksPerChainMakesAnInfiniteStepWithoutHarm) {
    const auto hud = make(R"(level.time="60" progression.clicks.b1="0")");
    EXPECT_EQ(hud->advanceProgress(), 10);
    EXPECT_EQ(hud->getChain(), 2);
    run(100);
    const float p = hud->getProgress();
    EXPECT_FALSE(std::isnan(p));
    EXPECT_LE(p, 1.0f);
    hud->dropProgress();
    EXPECT_EQ(hud->getChain(), 1);
}

TEST_F(HudTest, TheClockWarnsAndRingsTheEnd) {
    const auto hud = make(R"(level.time="5")");
    const int32_t clockX = hud->getByName("clock")->x;
    run(2900);
    EXPECT_EQ(env.sounds("sound.Clock"), 0);
    run(200);
    EXPECT_EQ(env.sounds("sound.Clock"), 1);
    run(2000);
    EXPECT_EQ(env.sounds("sound.BreakBell"), 1);
    EXPECT_NE(hud->getByName("gear-alarm1"), nullptr);
    run(100);
    EXPECT_NE(hud->getByName("clock")->x, clockX) << "the clock shakes";
    run(2500);
    // The shake ends where it began; the queue is sent home and counted.
    EXPECT_EQ(hud->getByName("clock")->x, clockX);
    EXPECT_EQ(StatsManager::getValue("stats", "club_finish"), 1.0f);

    // A level of 2 s or less has no warning.
    const auto shortLevel = make(R"(level.time="2")");
    (void)shortLevel;
    run(3000);
    EXPECT_EQ(env.sounds("sound.Clock"), 1);
    EXPECT_EQ(env.sounds("sound.BreakBell"), 2);
}

TEST_F(HudTest, SwapLevelsShowTheirStateAndSlideTheButton) {
    StatsManager::set("stats", "bonus.ship-levels", 1.0f);
    env.storage->put("play", "level", "56");
    const auto hud = make();
    EXPECT_FALSE(hud->isSwapHidden());
    const auto anim = std::dynamic_pointer_cast<kq::vo::VOAnimation>(part(hud, "swap", "anim"));
    ASSERT_NE(anim, nullptr);

    hud->setSwapLevel(5);
    EXPECT_EQ(anim->getFrame(), 2);
    EXPECT_EQ(env.sounds("sound.SwapSound"), 1);
    EXPECT_EQ(StatsManager::getValue("stats", "swap"), 1.0f);
    hud->setSwapLevel(1);
    EXPECT_EQ(anim->getFrame(), 0);
    EXPECT_EQ(env.sounds("sound.SwapSound"), 1) << "already shown";
    run(3000);
    EXPECT_NEAR(hud->getByName("swap")->x, 982, 2);

    hud->setSwapLevel(0);
    run(3000);
    EXPECT_NEAR(hud->getByName("swap")->x, 1187, 2);
    EXPECT_EQ(StatsManager::getValue("stats", "swap"), 1.0f);
}

TEST_F(HudTest, TheSwapControlNeedsTheShipLevels) {
    struct Case {
        float bonus, gold;
        const char* level;  // nullptr: none stored
        bool hidden;
    };
    const Case cases[] = {{0, 5, "55", true},     {1, 3, nullptr, false}, {1, 2, "55", false},
                          {1, 2, "57", false},    {1, 2, "54", true},     {1, 2, nullptr, true}};
    for (const auto& c : cases) {
        env.storage->setProfile(std::to_string(c.bonus) + std::to_string(c.gold) + (c.level ? c.level : "-"));
        StatsManager::set("stats", "bonus.ship-levels", c.bonus);
        StatsManager::set("stats", "ship_levels_on_gold", c.gold);
        if (c.level != nullptr) {
            env.storage->put("play", "level", c.level);
        }
        const auto hud = make();
        EXPECT_EQ(hud->isSwapHidden(), c.hidden) << c.bonus << " " << c.gold << " " << (c.level ? c.level : "-");
        EXPECT_EQ(hud->getByName("swap")->visible(), !c.hidden);
    }
}

TEST_F(HudTest, LaterChainsShowTheChainSign) {
    const auto hud = make(R"(level.time="60" progression.length="3")");
    // Chain 1 completes: its sign counts one chain.
    for (int i = 0; i < 4; ++i) {
        hud->advanceProgress();
        run(300);
    }
    run(1000);
    const auto first = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(screen->getByName("hud-sign"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName().value_or(""), "hud.sign1");
    // The full bar drains over a second; the sign goes.
    run(2500);
    EXPECT_TRUE(first->deleted());
    EXPECT_NEAR(hud->getProgress(), 0.0f, 1e-5f);
    // Chain 2 (6 clicks) completes: the sign for one completed chain before it.
    for (int i = 0; i < 6; ++i) {
        hud->advanceProgress();
        run(200);
    }
    run(1200);
    const auto sign = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(screen->getByName("hud-sign"));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getName().value_or(""), "hud.sign2");
    ASSERT_NE(hud->getHudSignSpring(), nullptr);
    // It slides up to 300, then fades and goes.
    run(1500);
    EXPECT_EQ(hud->getHudSignSpring(), nullptr);
    run(800);
    EXPECT_TRUE(sign->deleted());
    EXPECT_EQ(screen->getByName("hud-sign"), nullptr);
}

TEST_F(HudTest, ChainsPastTheLastSignTextShowTheLastOne) {
    // A language with the signs of one and two completed chains only.
    auto language = std::make_shared<kq::locale::Locale>("xx", std::nullopt, std::nullopt, std::nullopt);
    language->set("hud.sign1", "One", std::nullopt);
    language->set("hud.sign2", "Two", std::nullopt);
    kq::engine::LocaleManager::add(language);
    kq::engine::LocaleManager::setLocale(language, false);
    const auto hud = make(R"(level.time="600" progression.length="6" progression.clicks.q="1")");
    std::vector<std::string> shown;
    for (int chain = 1; chain <= 5; ++chain) {
        for (int i = 0; i < 4; ++i) {
            hud->advanceProgress();
            run(300);
        }
        run(1000);
        const auto sign = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(screen->getByName("hud-sign"));
        shown.push_back(sign ? sign->getName().value_or("") : "-");
        run(2500);
    }
    kq::engine::LocaleManager::Reset();
    EXPECT_EQ(shown, (std::vector<std::string>{"hud.sign1", "hud.sign2", "hud.sign2", "hud.sign2", "hud.sign2"}));
}

TEST_F(HudTest, TheTrailFollowsItsArc) {
    kq::vo::VOParticles emitter;
    Hud::TrailController trail;
    trail.update(emitter, 0.0f);
    EXPECT_EQ(emitter.x, 350);
    EXPECT_EQ(emitter.y, 15);
    trail.update(emitter, 0.5f);
    EXPECT_EQ(emitter.x, 655);
    EXPECT_EQ(emitter.y, 46);  // 35 - 20 cos(0.7 pi)
    trail.update(emitter, 1.0f);
    EXPECT_EQ(emitter.x, 960);
    EXPECT_EQ(emitter.y, 41);
    kq::vo::VOParticles::Item item;
    EXPECT_FALSE(trail.update(item)) << "the particles move as the emitter moves them";
}

// The flying tips' trail is steered by the trail controller: while it emits (its 40 particles
// last 600 ms here) its emitter runs along the arc from its left end towards its right one.
TEST_F(HudTest, TheFlyingTipsTrailRunsAlongTheArc) {
    const auto hud = make(R"(level.time="600" progression.length="1" progression.clicks.b1="1")");
    hud->advanceProgress();
    const auto trail = std::dynamic_pointer_cast<kq::vo::VOParticles>(hud->getByName("trail_fx"));
    ASSERT_NE(trail, nullptr);
    int32_t lastX = 349;
    for (int step = 1; step <= 5; ++step) {
        run(100);
        SCOPED_TRACE(std::to_string(step * 100) + " ms into the flight");
        EXPECT_GT(trail->x, lastX) << "on its way right";
        lastX = trail->x;
        const double t = (trail->x - 350.0) / 610.0;
        ASSERT_GE(t, 0.0);
        ASSERT_LE(t, 1.0);
        EXPECT_NEAR(trail->y, 35.0 - 20.0 * std::cos(t * std::acos(-1.0) * 1.4), 1.5) << "on the arc";
    }
    EXPECT_GT(lastX, 600) << "half way along the arc";
}

TEST(Spring2Test, StepsTowardsItsTargetAndSettles) {
    auto holder = std::make_shared<kq::vo::VOList>();
    auto object = std::make_shared<kq::vo::VOList>(0, 0, 0, 10, 10);
    holder->add(object);
    Spring2 spring(object, 100, 0.009f, 0.8f, 10.0f, Spring2::AxesX);
    spring.update(16);
    // lambda = (100 x 0.8 / h^2) / (cfm / h + 1/m), v = 0.1 lambda h, x = v h, h = 0.016.
    EXPECT_EQ(object->x, 12);
    spring.update(0);
    EXPECT_EQ(object->x, 12) << "no time, no step";
    for (int i = 0; i < 200; ++i) {
        spring.update(16);
    }
    EXPECT_NEAR(object->x, 100, 1);
    EXPECT_EQ(object->y, 0);
    EXPECT_FALSE(spring.finished());
    object->deleteVO();
    EXPECT_TRUE(spring.finished()) << "a spring on a deleted object ends";

    auto sign = std::make_shared<kq::vo::VOList>(0, 500, 0, 10, 10);
    holder->add(sign);
    Spring2 down(sign, 300, 0.009f, 0.8f, 10.0f, Spring2::AxesY);
    for (int i = 0; i < 200; ++i) {
        down.update(16);
    }
    EXPECT_NEAR(sign->y, 300, 1);
}

}  // namespace
}  // namespace game::vn::vo
