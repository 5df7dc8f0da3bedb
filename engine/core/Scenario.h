#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "engine/core/TimerAnimator.h"

namespace kq::core {

// A sequence of animated steps: one step runs at a time; when it ends it is finished and
// the next one (or, backward, the previous one) begins.
class Scenario : public TimerAnimator {
public:
    // One step: a start time and the animated item it forwards to.
    class Task : public Object, public Animated {
    public:
        Task(int64_t time, std::shared_ptr<Animated> item) : time(time), item(std::move(item)) {}

        void animate(float rate) override {
            if (item) item->animate(rate);
        }
        void finish() override {
            if (item) item->finish();
        }

        int64_t time;
        std::shared_ptr<Animated> item;
    };

    Scenario(int32_t repeat, int32_t direction);
    ~Scenario() override = default;

    using Animator::addTask;
    // Appends a step; a null item is refused as a null task.
    virtual void addTask(int64_t time, std::shared_ptr<Animated> item);
    // The current step; a valid index also sets the time to that step's time.
    virtual void setTask(int32_t i);
    int32_t getTask() const { return task_; }
    // animate(rate) of the current step, if any.
    virtual void updateTask(float rate);
    // Finishes the current step, moves to the next (FORWARD) or previous (BACKWARD) one and,
    // unless that ends the scenario, starts again from the delay.
    virtual void finishTask();

    // The flag, or the current step outside the list.
    bool finished() const override;
    // Advances by dt (the speed is not applied) and animates or finishes the current step.
    void update(int64_t dt) override;

protected:
    bool validTask() const { return task_ >= 0 && task_ < tasks_.size(); }

    int32_t task_ = 0;
};

}  // namespace kq::core
