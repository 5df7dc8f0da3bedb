/*
 * Plays animated steps one after another: update advances the shared time, sends the rate to the
 * current step, and on its end has finishTask close the step, pick the neighbour by direction and
 * rewind.
 */
#include "engine/core/Scenario.h"

namespace kq::core {

Scenario::Scenario(int32_t repeat, int32_t direction) : TimerAnimator(0.0f, repeat, direction) {}

void Scenario::addTask(int64_t time, std::shared_ptr<Animated> item) {
    if (!item) {
        TimerAnimator::addTask(nullptr);
        return;
    }
    TimerAnimator::addTask(std::make_shared<Task>(time, std::move(item)));
}

void Scenario::setTask(int32_t i) {
    task_ = i;
    if (!validTask()) return;
    // A step that was added as a plain animated item has no start time and leaves t_ as it was.
    if (const auto step = std::dynamic_pointer_cast<Task>(tasks_.get(task_))) {
        t_ = static_cast<float>(step->time);
    }
}

void Scenario::updateTask(float rate) {
    if (!validTask()) return;
    if (const auto step = tasks_.get(task_)) step->animate(rate);
}

void Scenario::finishTask() {
    if (validTask()) {
        if (const auto step = tasks_.get(task_)) step->finish();
    }
    setTask(direction_ == Direction::BACKWARD ? task_ - 1 : task_ + 1);
    if (!finished()) {
        // reset replaces the time setTask has just taken from the step, so the new step begins
        // from the delay.
        reset();
        start();
    }
}

bool Scenario::finished() const { return finished_ || !validTask(); }

void Scenario::update(int64_t dt) {
    if (!started_) return;
    t_ += static_cast<float>(dt);
    const bool done = finished_ || (repeat_ == Repeat::NONE && t_ > maxt_) ||
                      (repCount_ != -1 && t_ > maxt_ * static_cast<float>(repCount_));
    if (done) {
        updateTask(1.0f);
        finishTask();
    } else if (t_ >= 0.0f) {
        updateTask(getRate());
    }
}

}  // namespace kq::core
