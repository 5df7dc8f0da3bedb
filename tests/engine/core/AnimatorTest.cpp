/*
 * Checks how animators take settings from attributes, report a null task and finish. Small local
 * subclasses fill in the pure parts of the base, so that its own init and finish run and not those
 * of the timer animator. Recording helpers show what reaches a task and a parent, and the error
 * stream is swapped for a string while its text is checked.
 */
#include "engine/core/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "tests/support/RecordingAnimated.h"
#include "tests/support/RecordingEventProxy.h"

namespace kq::core {
namespace {

using A = Animator;

// Collects the error lines while a test runs.
class ErrorCapture {
public:
    // The old stream is saved in the initialiser list, before the body installs the new one; in
    // the other order the capture would save itself.
    ErrorCapture() : saved_(Log::getStream(Log::ERROR)) { Log::setStream(Log::ERROR, captured_); }
    // Runs also when an ASSERT leaves the test early, so later tests get the real stream back.
    ~ErrorCapture() { Log::setStream(Log::ERROR, saved_); }
    std::string text() const { return captured_->str(); }

private:
    Log::Stream saved_;
    std::shared_ptr<std::ostringstream> captured_ = std::make_shared<std::ostringstream>();
};

TEST(Animator, NullTaskIsReportedWithTheStackAndNotAdded) {
    ErrorCapture errors;
    TimerAnimator a(100.0f);
    a.addTask(nullptr);
    EXPECT_EQ(a.getTasks().size(), 0);
    const std::string text = errors.text();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(text.rfind("[E] : TimerAnimator : ", 0), 0u) << text;
    EXPECT_NE(text.find("null task adding"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\tat "), std::string::npos) << text;
}

TEST(Animator, InitReadsEventDirectionRepeatLoopsAndStart) {
    // A plain animator configured by the base: the timer animator replaces init.
    struct Plain : Animator {
        float getRate() const override { return 0.0f; }
        void reset() override {}
    };
    auto a = std::make_shared<Plain>();
    xml::Attributes attrs;
    attrs.set("eventid", int32_t{42});
    attrs.set("dir", int32_t{A::Direction::BACKWARD});
    attrs.set("loops", int32_t{3});
    attrs.set("start", true);
    a->init(attrs, nullptr);
    const auto event = std::dynamic_pointer_cast<event::KQEvent>(a->getEvent());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getID(), 42);
    // The attributes carry only the event's id, and the other number stays at -1.
    EXPECT_EQ(event->getVoID(), -1);
    EXPECT_EQ(event->getSource(), a);
    EXPECT_EQ(a->getDirection(), A::Direction::BACKWARD);
    EXPECT_EQ(a->getRepeat(), A::Repeat::CYCLE);  // loops implies cycling
    EXPECT_EQ(a->getRepCount(), 3);

    // Absent attributes keep the current values.
    auto b = std::make_shared<Plain>();
    // Set to something other than the default, so that an init which resets the value would be
    // noticed.
    b->setRepeat(A::Repeat::REVERSED);
    xml::Attributes none;
    b->init(none, nullptr);
    EXPECT_EQ(b->getEvent(), nullptr);
    EXPECT_EQ(b->getRepeat(), A::Repeat::REVERSED);
    EXPECT_EQ(b->getRepCount(), -1);
    EXPECT_EQ(b->getDirection(), A::Direction::FORWARD);
}

TEST(Animator, TimerAnimatorInitReadsOnlyAutokillAndStart) {
    auto a = std::make_shared<TimerAnimator>(100.0f);
    xml::Attributes attrs;
    attrs.set("autokill", false);
    attrs.set("start", true);
    // This and "repeat" are given on purpose: the timer animator's init has to pass over both.
    attrs.set("eventid", int32_t{5});
    attrs.set("repeat", int32_t{A::Repeat::CYCLE});
    a->init(attrs, nullptr);
    EXPECT_FALSE(a->autokill());
    EXPECT_TRUE(a->started());
    EXPECT_EQ(a->getEvent(), nullptr);
    EXPECT_EQ(a->getRepeat(), A::Repeat::NONE);
}

TEST(Animator, BaseFinishFiresWithoutTouchingTasks) {
    struct Plain : Animator {
        float getRate() const override { return 0.0f; }
        void reset() override {}
    };
    auto a = std::make_shared<Plain>();
    auto task = std::make_shared<test::RecordingAnimated>();
    auto parent = std::make_shared<test::RecordingEventProxy>();
    a->addTask(task);
    a->setParent(parent);
    a->setEvent(std::make_shared<event::KQEvent>(a, 9));
    a->start();
    a->finish();
    EXPECT_TRUE(a->finished());
    // Zero finishes and no rates show that the base leaves its tasks alone, while the parent gets
    // exactly one event.
    EXPECT_EQ(task->finishes, 0);
    EXPECT_TRUE(task->rates.empty());
    EXPECT_EQ(parent->count(), 1u);
    // Starting again clears the finished state.
    a->start();
    EXPECT_FALSE(a->finished());
}

}  // namespace
}  // namespace kq::core
