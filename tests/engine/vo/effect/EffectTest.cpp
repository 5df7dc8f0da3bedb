/*
 * Checks the effects that change a visual object as a rate runs from 0 to 1. Most tests build an
 * effect on a small box, call animate with chosen rates and read the box back, so no clock is
 * involved; one drives an effect through a timer animator instead. Some effects compute an
 * absolute value from the rate, while others add only the change since the last rate and so depend
 * on the order of calls and on reset. The last test makes effects by name through the task
 * factory, where the target arrives later.
 */
#include "engine/vo/effect/Effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TimerAnimator.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VOList.h"
#include "engine/vo/effect/Blink.h"
#include "engine/vo/effect/Burst.h"
#include "engine/vo/effect/Enabler.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Move.h"
#include "engine/vo/effect/MovePath.h"
#include "engine/vo/effect/Rotate.h"
#include "engine/vo/effect/Scale.h"
#include "engine/vo/effect/Shift.h"
#include "engine/vo/effect/Stater.h"
#include "engine/vo/effect/SubAnimator.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/TaskFactory.h"
#include "headless/LogCapture.h"
#include "support/TestNodes.h"

namespace kq::vo::effect {
namespace {

using test::LogCapture;
using test::TestBox;
using test::TestButton;

// A box that counts the moves it is given.
class MovingBox : public TestBox {
public:
    MovingBox(int32_t px, int32_t py, int32_t pz) : TestBox("box", px, py, pz, 10, 10) {}
    using TestBox::move;
    // Counts before forwarding, so a test can tell a skipped move from a move to the same place.
    void move(int32_t px, int32_t py, int32_t pz) override {
        ++moves;
        TestBox::move(px, py, pz);
    }
    int moves = 0;
};

// A visual object with an interaction state of its own.
class StateBox : public TestBox, public ivo::Stateable {
public:
    int32_t getState() const override { return state; }
    // Accepts every value, so the recorded state is exactly what the effect last asked for.
    bool setState(int32_t s) override {
        state = s;
        return true;
    }
    int32_t state = 0;
};

std::shared_ptr<MovingBox> box(int32_t px = 0, int32_t py = 0, int32_t pz = 0) {
    return std::make_shared<MovingBox>(px, py, pz);
}

std::string pos(const VObject& o) {
    return std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.z);
}

TEST(EffectTest, FadeRunsBetweenItsAlphas) {
    auto target = box();
    target->setAlpha(0.3f);
    // Both alphas are given, so the target's 0.3 plays no part: 0.2 + 0.8 * 0.5 = 0.6.
    Fade fade(target, 0.2f, 1.0f);
    fade.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.6f);
    fade.animate(1.0f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 1.0f);

    target->setAlpha(0.8f);
    Fade fromNow(target, 0.0f);  // from the current alpha
    // A quarter of the way from 0.8 to 0 leaves 0.8 * 0.75 = 0.6.
    fromNow.animate(0.25f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.6f);
}

TEST(EffectTest, BlinkRampsAwayAndBack) {
    struct Case {
        int32_t count;
        bool hidden;
        float rate;
        float alpha;
    };
    // Start alpha 0.8 in every case.
    const Case cases[] = {
        {1, false, 0.25f, 0.4f}, {1, false, 0.5f, 0.0f}, {1, false, 0.75f, 0.4f}, {1, false, 1.0f, 0.8f},
        {2, false, 1.0f, 0.0f},  {1, true, 0.5f, 0.8f},  {1, true, 1.0f, 0.0f},   {2, true, 1.0f, 0.8f},
    };
    // With count 1 the alpha ends where it began, with count 2 at the opposite end; the hidden
    // flag swaps the two ends. Each case needs a fresh target, because the effect takes its full
    // alpha from the 0.8 set before construction.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.hidden ? " hidden " : " ") + std::to_string(c.rate));
        auto target = box();
        target->setAlpha(0.8f);
        Blink blink(target, c.count, c.hidden);
        blink.animate(c.rate);
        EXPECT_NEAR(target->getAlpha(), c.alpha, 1e-6f);
    }
    auto target = box();
    target->setAlpha(0.8f);
    // The defaults match the row with count 1 and no hidden flag, which reaches 0 half way.
    Blink once(target);
    once.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.0f);
}

TEST(EffectTest, FlyCutsTowardZeroAndMovesOnlyOnChange) {
    auto target = box();
    Fly fly(target, ZPoint(10, -10, 0));
    // The raw position is 5.5, -5.5. Cutting toward zero gives 5, -5, where rounding down would
    // give -6 for y.
    fly.animate(0.55f);
    EXPECT_EQ(pos(*target), "5,-5,0");
    EXPECT_EQ(target->moves, 1);
    fly.animate(0.56f);  // still 5, -5
    EXPECT_EQ(target->moves, 1);
    fly.animate(1.0f);
    EXPECT_EQ(pos(*target), "10,-10,0");

    // With a start point given, the target's own position is ignored, and z runs downward from 10
    // to 5.
    Fly given(target, ZPoint(0, 0, 10), ZPoint(20, 0, 0));
    given.animate(0.5f);
    EXPECT_EQ(pos(*target), "10,0,5");
}

TEST(EffectTest, MoveGoesByTheDeltaFromWhereTheTargetWas) {
    auto target = box(3, 4, 1);
    Move move(target, 10, -2, 4);
    target->move(100, 100, 100);  // the start point was taken at construction
    // Half of the delta 10, -2, 4 is added to the start 3, 4, 1, which gives 8, 3, 3 whatever the
    // move to 100 did.
    move.animate(0.5f);
    EXPECT_EQ(pos(*target), "8,3,3");
    move.animate(1.0f);
    EXPECT_EQ(pos(*target), "13,2,5");
}

TEST(EffectTest, MovePathRunsOverThePoints) {
    auto target = box();
    MovePath path(target, {ZPoint(0, 0, 0), ZPoint(10, 0, 0), ZPoint(10, 20, 4)});
    // Each of the two segments takes half of the rate, whatever its length. So 0.25 is the middle
    // of the first, and 0.75 the middle of the second, although that one is longer.
    path.animate(0.25f);
    EXPECT_EQ(pos(*target), "5,0,0");
    path.animate(0.75f);
    EXPECT_EQ(pos(*target), "10,10,2");
    path.animate(1.0f);
    EXPECT_EQ(pos(*target), "10,20,4");
    const int moves = target->moves;
    path.animate(1.0f);  // moves every time
    EXPECT_EQ(target->moves, moves + 1);
}

TEST(EffectTest, MovePathChecksItsInputs) {
    LogCapture log;
    auto target = box(7, 7, 7);
    MovePath empty(target, {});
    EXPECT_EQ(log.lines('E').size() > 0, true);
    // A path without points has nowhere to go, so the target keeps its place.
    empty.animate(0.5f);
    EXPECT_EQ(pos(*target), "7,7,7");

    log.clear();
    MovePath path(target, {ZPoint(0, 0, 0), ZPoint(10, 0, 0)});
    path.animate(1.5f);  // clamped to the last point
    EXPECT_EQ(pos(*target), "10,0,0");
    // A rate below 0 is clamped to the first point. It is the second bad rate of this effect, so
    // it adds no line to the log.
    path.animate(-0.5f);
    EXPECT_EQ(pos(*target), "0,0,0");
    EXPECT_EQ(log.lines('E').size(), 1u);  // once per effect
    EXPECT_NE(log.text().find("path rate out of 0..1: 1.5"), std::string::npos);

    MovePath single(target, {ZPoint(4, 5, 6)});
    // One point leaves no segment to interpolate over, so any rate gives that point.
    single.animate(0.3f);
    EXPECT_EQ(pos(*target), "4,5,6");
}

TEST(EffectTest, ShiftCarriesTheRemainderAndKeepsOtherMoves) {
    auto target = box();
    Shift shift(target, 1, 0, 0);
    std::vector<int32_t> xs;
    // The exact offsets are 0.4, 0.8 and 1.0, and whole pixels go to the nearest: 0, 1, 1.
    // Dropping the fraction at each step would lose the pixel altogether, as no single step
    // reaches 1.
    for (float r : {0.4f, 0.8f, 1.0f}) {
        shift.animate(r);
        xs.push_back(target->x);
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 1}));

    // Relative to wherever something else puts the target meanwhile.
    auto other = box();
    Shift right(other, 10, -4, 2);
    right.animate(0.5f);
    EXPECT_EQ(pos(*other), "5,-2,1");
    other->move(100, 100, 0);
    // Only the second half of the delta, 5, -2, 1, is added to the new place 100, 100, 0.
    right.animate(1.0f);
    EXPECT_EQ(pos(*other), "105,98,1");

    // The -1 stands for no rate yet and is not used as a distance: the next step counts from 0, so
    // 0.5 adds 5 to x and not 15.
    right.reset();
    right.animate(0.5f);  // a fresh run from the last rate -1
    EXPECT_EQ(pos(*other), "110,96,2");

    // The destination becomes a delta from where the target stands, here 10, 0, 0 from 110, 96, 2.
    // The reset lets the full rate count from 0 again instead of from 0.5.
    right.setDest(120, 96, 2);
    right.reset();
    right.animate(1.0f);
    EXPECT_EQ(pos(*other), "120,96,2");
}

TEST(EffectTest, ScaleEasesWhenDynamic) {
    struct Case {
        bool dynamic;
        bool forward;
        float scale;
    };
    // At rate 0.5 the plain case is linear. The dynamic ones match a square: 0.5 * 0.5 = 0.25
    // forward, and 1 - 0.25 = 0.75 the other way.
    const Case cases[] = {{false, true, 1.5f}, {true, true, 1.25f}, {true, false, 1.75f}};
    for (const auto& c : cases) {
        auto target = box();
        Scale scale(target, 1.0f, 2.0f, c.dynamic, c.forward);
        scale.animate(0.5f);
        EXPECT_FLOAT_EQ(target->getScale().x, c.scale);
        EXPECT_FLOAT_EQ(target->getScale().y, c.scale);
    }
    auto target = box();
    Scale scale(target, 1.0f, 2.0f);
    // A null target keeps the present one while the range changes: 2 + 2 * 0.25 = 2.5.
    scale.SetScale(nullptr, 2.0f, 4.0f, true, true);
    scale.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getScale().x, 2.5f);
}

TEST(EffectTest, RotateAddsOnlyTheTurnSinceTheLastRate) {
    auto target = box();
    target->rotateTo(0.5f);
    Rotate rotate(target, 1.0f);
    // The turn is added to the angle the target already has: 0.5 + 0.25, then the remaining 0.75
    // up to 1.5.
    rotate.animate(0.25f);
    EXPECT_FLOAT_EQ(target->getRotateAngle(), 0.75f);
    rotate.animate(1.0f);
    EXPECT_FLOAT_EQ(target->getRotateAngle(), 1.5f);
    rotate.reset();
    // After the reset half a turn amount is added again, 1.5 + 0.5, and the earlier turn is not
    // taken back.
    rotate.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getRotateAngle(), 2.0f);
}

TEST(EffectTest, HiderAndEnablerSwitchAtTheLastRate) {
    auto target = box();
    Hider hider(target);
    // Nothing changes until the rate is exactly at its end, so even 0.999 leaves the target
    // visible.
    hider.animate(0.999f);
    EXPECT_TRUE(target->visible());
    hider.animate(1.0f);
    EXPECT_FALSE(target->visible());
    Hider shower(target, false, true);
    shower.animate(1.0f);
    EXPECT_TRUE(target->visible());

    auto button = std::make_shared<TestButton>("b", 0, 0, 0, 10, 10);
    Enabler enabler(button);
    enabler.animate(0.5f);
    EXPECT_TRUE(button->enabled());
    enabler.animate(1.0f);
    EXPECT_FALSE(button->enabled());
    Enabler back(button, true);  // from the current (disabled) state
    back.animate(0.9f);
    EXPECT_FALSE(button->enabled());
    back.animate(1.0f);
    EXPECT_TRUE(button->enabled());

    LogCapture log;
    // The wrong kind of target is logged when it is set; the animate call after it must get by
    // without failing.
    back.setSource(box());  // not interactive
    EXPECT_EQ(log.lines('E').size(), 1u);
    back.animate(1.0f);
}

TEST(EffectTest, StaterFollowsTheDirection) {
    auto target = std::make_shared<StateBox>();
    Stater stater(target, 1, 3);
    std::vector<int32_t> states;
    for (float r : {0.25f, 0.5f, 1.0f, 0.5f, 0.25f, 0.5f, 1.0f}) {
        stater.animate(r);
        states.push_back(target->state);
    }
    // While the rate rises the state is 1 until the end, where it becomes 3. Falling back to 0.5
    // and 0.25 leaves 3, and the next rise from 0.25 to 0.5 starts again at 1.
    EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 3, 3, 3, 1, 3}));

    target->state = 2;
    // With one state given, the start state is the one the target has at construction, so the 2
    // must be set before.
    Stater fromNow(target, 0);
    fromNow.animate(0.5f);
    EXPECT_EQ(target->state, 2);

    LogCapture log;
    Stater stateless(box(), 1, 2);  // no interaction state: logged, left alone
    EXPECT_EQ(log.lines('E').size(), 1u);
    stateless.animate(1.0f);
}

TEST(EffectTest, KillerDeletesOnFinishAndTheTargetStaysUsable) {
    auto list = std::make_shared<VOList>();
    auto target = box();
    list->add(target);
    auto killer = std::make_shared<Killer>(target);
    Fade fade(target, 0.0f);
    // Reaching the last rate is not enough; the target is deleted by finish.
    killer->animate(1.0f);
    EXPECT_FALSE(target->deleted());
    killer->finish();
    EXPECT_TRUE(killer->finished());
    EXPECT_TRUE(target->deleted());
    // The list lets go of a deleted object on its next update, not at the moment of deletion.
    list->update(10);
    EXPECT_EQ(list->size(), 0);
    // Another effect still holds the object.
    list.reset();
    fade.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.5f);
}

TEST(EffectTest, SubAnimatorMapsTheRateAndLeavesItsSourceRunning) {
    auto target = box();
    auto fade = std::make_shared<Fade>(target, 0.0f, 1.0f);
    SubAnimator sub(fade, 0.2f, 0.6f);
    // The middle of 0.2 to 0.6 is 0.4, and the source fade from 0 to 1 turns that rate into the
    // same alpha.
    sub.animate(0.5f);
    EXPECT_FLOAT_EQ(target->getAlpha(), 0.4f);
    // Finishing the part does not finish the source.
    sub.finish();
    EXPECT_TRUE(sub.finished());
    EXPECT_FALSE(fade->finished());
}

TEST(EffectTest, EffectsFinishOnceThroughTheirAnimator) {
    auto target = box();
    auto fly = std::make_shared<Fly>(target, ZPoint(0, 0, 0), ZPoint(100, 0, 0));
    core::TimerAnimator animator(1000.0f, {fly});
    animator.update(300);
    EXPECT_EQ(target->x, 30);
    // 300 + 800 passes the 1000 of the animator, so the rate stops at 1 and the effect is finished
    // in the same update.
    animator.update(800);
    EXPECT_EQ(target->x, 100);
    EXPECT_TRUE(fly->finished());
    EXPECT_TRUE(fly->autokill());
    xml::Attributes a;
    a.set("autokill", false);
    fly->init(a, nullptr);
    EXPECT_FALSE(fly->autokill());
}

// Makes a task by name and checks its kind; a null result fails the cast too and so gives false.
// Effects are also run through animate and finish without a target, while kinds outside the Effect
// hierarchy are checked by type alone.
template <class T>
bool made(std::string_view name) {
    xml::Attributes a;
    a.set("autokill", "false");
    const auto task = xml::TaskFactory::Create(name, a, nullptr);
    auto typed = std::dynamic_pointer_cast<T>(task);
    if (!typed) return false;
    if constexpr (std::is_base_of_v<Effect, T>) {
        if (typed->autokill()) return false;  // configured from the record
        typed->animate(0.5f);                 // without a target: does nothing
        typed->finish();
    }
    return true;
}

TEST(EffectTest, TaskFactoryNamesMakeTheirKinds) {
    xml::TaskFactory::Init();
    EXPECT_TRUE(made<Blink>("blink"));
    // Upper case on purpose: names are found in any case.
    EXPECT_TRUE(made<Burst>("BURST"));
    EXPECT_TRUE(made<Enabler>("enable"));
    EXPECT_TRUE(made<Fade>("fade"));
    EXPECT_TRUE(made<Fly>("fly"));
    EXPECT_TRUE(made<Hider>("hide"));
    EXPECT_TRUE(made<Killer>("kill"));
    EXPECT_TRUE(made<Move>("move"));
    EXPECT_TRUE(made<MovePath>("path"));
    EXPECT_TRUE(made<Rotate>("rotate"));
    EXPECT_TRUE(made<Shift>("shift"));
    EXPECT_TRUE(made<Stater>("state"));
    EXPECT_TRUE(made<SubAnimator>("subanimate"));
    EXPECT_TRUE(made<core::TimerAnimator>("animate"));
    // Goes by the factory's own list, so a built-in name without a maker fails here even if no
    // line above mentions it.
    for (auto name : xml::TaskFactory::BUILTIN_NAMES) EXPECT_TRUE(xml::TaskFactory::get(name)) << name;

    // A factory-made effect acts once it has a target.
    auto fade = std::dynamic_pointer_cast<Fade>(xml::TaskFactory::Create("fade", xml::Attributes(), nullptr));
    ASSERT_NE(fade, nullptr);
    auto target = box();
    target->setAlpha(0.2f);
    fade->setSource(target);
    fade->animate(0.5f);
    // The target's 0.2 is not taken as the start: without alphas in the record the fade is already
    // at 1 half way.
    EXPECT_FLOAT_EQ(target->getAlpha(), 1.0f);
}

}  // namespace
}  // namespace kq::vo::effect
