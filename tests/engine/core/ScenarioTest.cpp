/*
 * Steps a Scenario by hand through three recording tasks and reads its progress from their finish
 * counters. Steps fills the scenario and stays outside it, sharing the tasks, so the tests can
 * look at them after each update. The cases cover a forward run, a backward run from a chosen
 * step, and a scenario that is empty or not started.
 */
#include "engine/core/Scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/RecordingAnimated.h"

namespace kq::core {
namespace {

using test::RecordingAnimated;

struct Steps {
    std::vector<std::shared_ptr<RecordingAnimated>> items{std::make_shared<RecordingAnimated>(),
                                                          std::make_shared<RecordingAnimated>(),
                                                          std::make_shared<RecordingAnimated>()};
    void addTo(Scenario& s) {
        int64_t time = 0;
        // The increment happens in the argument, so the three steps get the times 100, 200 and
        // 300.
        for (const auto& item : items) s.addTask(time += 100, item);
    }
    std::vector<int> finishes() const {
        std::vector<int> out;
        for (const auto& item : items) out.push_back(item->finishes);
        return out;
    }
};

TEST(Scenario, RunsItsStepsOneAfterAnotherForward) {
    Scenario s(Animator::Repeat::NONE, Animator::Direction::FORWARD);
    Steps steps;
    steps.addTo(s);
    s.start();
    EXPECT_FALSE(s.finished());
    s.update(10);
    // One update of 10 completes a whole step, although the steps lie 100 apart.
    EXPECT_EQ(steps.finishes(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(s.getTask(), 1);
    EXPECT_TRUE(s.started());
    s.update(10);
    s.update(10);
    EXPECT_EQ(steps.finishes(), (std::vector<int>{1, 1, 1}));
    for (const auto& item : steps.items) EXPECT_EQ(item->rates, std::vector<float>{1.0f});
    EXPECT_TRUE(s.finished());
}

TEST(Scenario, BackwardRunsFromTheChosenStepDown) {
    Scenario s(Animator::Repeat::NONE, Animator::Direction::BACKWARD);
    Steps steps;
    steps.addTo(s);
    // Index 2 is the last of the three steps, the one added with time 300.
    s.setTask(2);
    EXPECT_EQ(s.getTime(), 300);  // the step's time
    s.reset();
    s.start();
    s.update(10);
    EXPECT_EQ(steps.finishes(), (std::vector<int>{0, 0, 1}));
    s.update(10);
    s.update(10);
    EXPECT_EQ(steps.finishes(), (std::vector<int>{1, 1, 1}));
    // Going down, the index ends one before the first step.
    EXPECT_EQ(s.getTask(), -1);
    EXPECT_TRUE(s.finished());
}

TEST(Scenario, NotStartedOrEmptyDoesNothing) {
    Scenario s(Animator::Repeat::NONE, Animator::Direction::FORWARD);
    EXPECT_TRUE(s.finished());  // no step at all
    Steps steps;
    steps.addTo(s);
    s.update(10);
    EXPECT_EQ(steps.finishes(), (std::vector<int>{0, 0, 0}));
    s.setTask(7);  // outside: the time stays
    EXPECT_EQ(s.getTime(), 0);
    EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace kq::core
