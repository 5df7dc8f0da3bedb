/*
 * Advances TimerAnimator with fixed time steps and checks the rates it hands to its tasks and what
 * happens when the run ends. Rig bundles an animator with a recording task, a recording parent and
 * an event, so one run shows the rates, the finish calls and the dispatched events together. Most
 * expectations follow from time divided by duration, shaped by repeat mode, direction, delay and
 * speed. The remaining tests call the setters directly and pin down rounding, clamping and the
 * lifetime of the parent.
 */
#include "engine/core/TimerAnimator.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/event/KQEvent.h"
#include "tests/support/RecordingAnimated.h"
#include "tests/support/RecordingEventProxy.h"

namespace kq::core {
namespace {

using A = Animator;
using test::RecordingAnimated;
using test::RecordingEventProxy;

// An animator with one recording task, a recording parent and a completion event.
struct Rig {
    std::shared_ptr<TimerAnimator> animator;
    std::shared_ptr<RecordingAnimated> task = std::make_shared<RecordingAnimated>();
    std::shared_ptr<RecordingEventProxy> parent = std::make_shared<RecordingEventProxy>();

    // The animator must already be held by a shared_ptr, because the event built here takes it as
    // an argument.
    explicit Rig(std::shared_ptr<TimerAnimator> a) : animator(std::move(a)) {
        animator->addTask(task);
        animator->setParent(parent);
        animator->setEvent(std::make_shared<event::KQEvent>(animator, 77));
    }
    void run(int steps, int64_t dt) {
        for (int i = 0; i < steps; ++i) animator->update(dt);
    }
};

void expectRates(const std::vector<float>& got, const std::vector<float>& want) {
    // A fatal assertion leaves this helper at once, which keeps the loop below from indexing past
    // the end of got when the lengths differ.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "step " << i;
}

TEST(TimerAnimator, RatesPerRepeatModeAndDirection) {
    struct Case {
        const char* name;
        float time;
        int32_t repeat;
        int32_t direction;
        int32_t loops;  // -1: no limit
        int steps;
        int64_t dt;
        std::vector<float> rates;  // what the task received, the finishing 1.0 included
        bool finishes;
    };
    // In the first case t = 1000 gives 1.0 without ending the run; the fifth update passes the end
    // and adds the finishing 1.0, and the sixth finds the animator stopped. With CYCLE the rate
    // wraps, so t = 400 of 400 gives 0.0, and three runs end at 1200, passed by the 13th update.
    // With REVERSED each sweep counts as a run: two runs of 400 end at 800 with rate 0.0, and t =
    // 1000 finishes with 1.0.
    const Case cases[] = {
        {"none forward", 1000, A::Repeat::NONE, A::Direction::FORWARD, -1, 6, 250,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, true},
        {"none backward ends on a full rate", 1000, A::Repeat::NONE, A::Direction::BACKWARD, -1, 5, 250,
         {0.75f, 0.5f, 0.25f, 0.0f, 1.0f}, true},
        {"cycle three runs", 400, A::Repeat::CYCLE, A::Direction::FORWARD, 3, 14, 100,
         {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 1.0f}, true},
        {"cycle backward endless", 400, A::Repeat::CYCLE, A::Direction::BACKWARD, -1, 5, 100,
         {0.75f, 0.5f, 0.25f, 1.0f, 0.75f}, false},
        {"reversed ping-pong endless", 400, A::Repeat::REVERSED, A::Direction::FORWARD, -1, 9, 100,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}, false},
        {"reversed two runs", 400, A::Repeat::REVERSED, A::Direction::FORWARD, 2, 9, 200,
         {0.5f, 1.0f, 0.5f, 0.0f, 1.0f}, true},
        {"unknown repeat clamps like none", 100, 9, A::Direction::FORWARD, -1, 3, 60,
         {0.6f, 1.0f, 1.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(std::make_shared<TimerAnimator>(c.time, c.repeat, c.direction));
        // Without a limit loop() is not called, so these cases also cover what the constructor
        // alone sets up.
        if (c.loops != -1) rig.animator->loop(c.repeat, c.loops);
        rig.animator->start();
        rig.run(c.steps, c.dt);
        expectRates(rig.task->rates, c.rates);
        EXPECT_EQ(rig.animator->finished(), c.finishes);
        EXPECT_EQ(rig.task->finishes, c.finishes ? 1 : 0);
        // The parent hears of the end once, and not at all while the animator is still running.
        EXPECT_EQ(rig.parent->count(), c.finishes ? 1u : 0u);
    }
}

TEST(TimerAnimator, FinishGivesLastRateThenFinishesTasksThenFiresOnce) {
    Rig rig(std::make_shared<TimerAnimator>(1000.0f));
    rig.animator->start();
    rig.run(4, 250);  // t = 1000: not yet past the run
    EXPECT_FALSE(rig.animator->finished());
    EXPECT_EQ(rig.parent->count(), 0u);
    // t = 1250 is past the duration of 1000, and this is what ends the run.
    rig.run(1, 250);
    EXPECT_TRUE(rig.animator->finished());
    EXPECT_FALSE(rig.animator->started());
    // Four regular rates plus the finishing one had arrived when the task's finish() was called.
    EXPECT_EQ(rig.task->ratesAtFinish, 5u);  // the last 1.0 came before finish()
    ASSERT_EQ(rig.parent->count(), 1u);
    EXPECT_EQ(rig.parent->events()[0], rig.animator->getEvent());
    // Stopped: later updates and finishes change nothing.
    rig.run(3, 250);
    rig.animator->finish();
    EXPECT_EQ(rig.task->rates.size(), 5u);
    EXPECT_EQ(rig.task->finishes, 1);
    EXPECT_EQ(rig.parent->count(), 1u);
    EXPECT_TRUE(rig.animator->finished() && rig.animator->autokill());
}

TEST(TimerAnimator, FinishBeforeStartDoesNothing) {
    Rig rig(std::make_shared<TimerAnimator>(1000.0f));
    rig.animator->finish();
    // Even a step far past the duration has no effect on an animator that was not started.
    rig.animator->update(5000);
    EXPECT_FALSE(rig.animator->finished());
    EXPECT_TRUE(rig.task->rates.empty());
    EXPECT_EQ(rig.task->finishes, 0);
    EXPECT_EQ(rig.parent->count(), 0u);
}

TEST(TimerAnimator, DelayLeavesTheTasksAloneThenRisesFromZero) {
    Rig rig(std::make_shared<TimerAnimator>(1000.0f));
    rig.animator->setDelay(200);
    rig.animator->start();
    // The delay is kept as negative time, so the run proper begins when the time reaches 0.
    EXPECT_EQ(rig.animator->getTime(), -200);
    rig.run(1, 100);
    EXPECT_TRUE(rig.task->rates.empty());
    // The time goes from -100 to 0, 100 and 200, which over 1000 gives the three rates.
    rig.run(3, 100);
    expectRates(rig.task->rates, {0.0f, 0.1f, 0.2f});
    // restart begins again from the delay.
    rig.animator->restart();
    EXPECT_EQ(rig.animator->getTime(), -200);
    // -200 + 150 = -50 is still within the delay, so no fourth rate arrives.
    rig.run(1, 150);
    EXPECT_EQ(rig.task->rates.size(), 3u);
}

TEST(TimerAnimator, SpeedScalesFreezesOrFallsBackToRealTime) {
    struct Case {
        float speed;
        float stored;
        std::vector<float> rates;
    };
    // Speed multiplies the time step: 250 * 0.5 = 125, and 125 / 1000 = 0.125. Zero is a valid
    // speed that holds the time at 0 while the task still gets a rate per update. The values 2.0,
    // NaN and -3.0 are stored as 1.0.
    const Case cases[] = {
        {0.5f, 0.5f, {0.125f, 0.25f, 0.375f}},
        {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {2.0f, 1.0f, {0.25f, 0.5f, 0.75f}},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, {0.25f, 0.5f, 0.75f}},
        {-3.0f, 1.0f, {0.25f, 0.5f, 0.75f}},
        {1.0f, 1.0f, {0.25f, 0.5f, 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Rig rig(std::make_shared<TimerAnimator>(1000.0f));
        rig.animator->setSpeed(c.speed);
        EXPECT_FLOAT_EQ(rig.animator->getSpeed(), c.stored);
        rig.animator->start();
        rig.run(3, 250);
        expectRates(rig.task->rates, c.rates);
    }
}

TEST(TimerAnimator, SetMaxTimeKeepsTheFractionOfTheRunInWholeMilliseconds) {
    TimerAnimator a(1000.0f);
    a.setTime(300);
    // The time is rescaled with the duration, 300 * 2000 / 1000 = 600, so the rate stays 0.3.
    a.setMaxTime(2000);
    EXPECT_EQ(a.getTime(), 600);
    EXPECT_EQ(a.getLoopTime(), 2000);
    EXPECT_FLOAT_EQ(a.getRate(), 0.3f);

    // Truncated toward zero.
    TimerAnimator b(3.0f);
    b.setTime(2);
    b.setMaxTime(4);  // 2 * 4 / 3 = 2.67
    EXPECT_EQ(b.getTime(), 2);
    // The duration is 4 by now, set by the call above, hence the divisor 4 in the next example.
    b.setTime(-2);
    b.setMaxTime(5);  // -2 * 5 / 4 = -2.5
    EXPECT_EQ(b.getTime(), -2);

    // The delay itself is not rescaled: reset goes back to it.
    TimerAnimator c(1000.0f);
    c.setDelay(200);
    c.setMaxTime(500);
    // The running time is rescaled like any other, -200 * 500 / 1000 = -100.
    EXPECT_EQ(c.getTime(), -100);
    c.reset();
    EXPECT_EQ(c.getTime(), -200);
}

TEST(TimerAnimator, SetMaxTimeComputesInSinglePrecision) {
    // 4097 * 4099 = 16793603 is not a float: it rounds to 16793604 before the division, so
    // the time lands on 4099, where exact arithmetic would truncate to 4098.
    TimerAnimator a(4097.0f);
    a.setTime(4097);
    a.setMaxTime(4099);
    EXPECT_EQ(a.getTime(), 4099);
}

TEST(TimerAnimator, RateAndTimeSetters) {
    TimerAnimator a(800.0f);
    a.setRate(0.25f);
    // 0.25 of the duration 800.
    EXPECT_EQ(a.getTime(), 200);
    a.setTime(1000);
    EXPECT_FLOAT_EQ(a.getRate(), 1.0f);  // clamped
    a.setTime(-5);
    EXPECT_FLOAT_EQ(a.getRate(), 0.0f);
    // A zero duration: the rate is 1 as soon as the time is positive.
    TimerAnimator zero(0.0f);
    zero.setTime(1);
    EXPECT_FLOAT_EQ(zero.getRate(), 1.0f);
    // Without a duration the loop time reads -1.
    EXPECT_EQ(TimerAnimator().getLoopTime(), -1);
}

TEST(TimerAnimator, ConstructorWithTasksAddsInOrderAndStarts) {
    auto first = std::make_shared<RecordingAnimated>();
    auto second = std::make_shared<RecordingAnimated>();
    TimerAnimator started(100.0f, {first, second});
    EXPECT_TRUE(started.started());
    ASSERT_EQ(started.getTasks().size(), 2);
    EXPECT_EQ(started.getTasks().get(0), first);
    EXPECT_EQ(started.getTasks().get(1), second);
    // The third argument turns off the start that the constructor otherwise performs by itself.
    TimerAnimator idle(100.0f, {first}, false);
    EXPECT_FALSE(idle.started());
}

TEST(TimerAnimator, AutokillCanBeCleared) {
    Rig rig(std::make_shared<TimerAnimator>(10.0f));
    rig.animator->setAutokill(false);
    rig.animator->start();
    // Two steps are needed: t = 10 only reaches the duration, t = 20 passes it.
    rig.run(2, 10);
    EXPECT_TRUE(rig.animator->finished());
    EXPECT_FALSE(rig.animator->autokill());
}

TEST(TimerAnimator, EventNeedsAProxyParentThatIsStillAlive) {
    auto animator = std::make_shared<TimerAnimator>(10.0f);
    animator->setEvent(std::make_shared<event::KQEvent>(animator, 1));
    EXPECT_FALSE(animator->fireEvent());  // no parent
    // The local keeps this object alive, so the refusal below comes from its type and not from an
    // expired link.
    const auto plain = std::make_shared<Object>();
    animator->setParent(plain);
    EXPECT_FALSE(animator->fireEvent());  // not an event proxy
    {
        // This block holds the only lasting reference to the parent, so the parent dies at the
        // closing brace.
        auto parent = std::make_shared<RecordingEventProxy>();
        animator->setParent(parent);
        EXPECT_TRUE(animator->fireEvent());
    }
    // The parent is gone: nothing dangles, nothing is sent.
    EXPECT_EQ(animator->getParent(), nullptr);
    EXPECT_FALSE(animator->fireEvent());
    animator->start();
    // 20 is past the duration of 10, so the run ends and the event has nowhere to go; the animator
    // must still reach its finished state.
    EXPECT_NO_THROW(animator->update(20));
    EXPECT_TRUE(animator->finished());
}

}  // namespace
}  // namespace kq::core
