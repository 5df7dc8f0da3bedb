/*
 * Holds the tasks, repeat settings and started/finished flags of an animation, and passes progress
 * and the end on to the tasks when updateTasks() and finishTasks() are called.
 */
#include "engine/core/Animator.h"

#include <utility>

#include "engine/core/EventProxy.h"
#include "engine/core/Log.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::core {

Animator::Animator() = default;

void Animator::addTask(std::shared_ptr<Animated> task) {
    if (!task) {
        Log::error(this, "null task adding");
        return;
    }
    tasks_.add(std::move(task));
}

void Animator::finish() {
    stop();
    finished_ = true;
    // Fired last, so a handler sees finished() as true and may call start() again without its
    // flags being overwritten. The tasks are not told here; that takes finishTasks().
    fireEvent();
}

void Animator::finishTasks() {
    // By index, re-reading the size: a task may change the list while it finishes.
    for (int32_t i = 0; i < tasks_.size(); ++i) {
        if (const auto task = tasks_.get(i)) task->finish();
    }
}

bool Animator::finished() const { return finished_; }

bool Animator::fireEvent() {
    const auto parent = parent_.lock();
    if (!event_ || !parent) return false;
    auto* proxy = dynamic_cast<EventProxy*>(parent.get());
    // False when no event is set, the parent is gone or it is no EventProxy; otherwise the answer
    // of dispatch().
    return proxy != nullptr && proxy->dispatch(event_);
}

std::shared_ptr<kq::event::Event> Animator::getEvent() const { return event_; }

kq::util::Vector<Animated>& Animator::getTasks() { return tasks_; }

void Animator::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>&) {
    if (a.hasValue("eventid")) {
        event_ = std::make_shared<kq::event::KQEvent>(weak_from_this(), a.get("eventid", int32_t{0}), -1);
    }
    setDirection(a.get("dir", direction_));
    setRepeat(a.get("repeat", repeat_));
    // Read after "repeat" because loop() also sets the mode to CYCLE, so "loops" wins when both
    // are given. Absent attributes keep the current values.
    if (a.hasValue("loops")) loop(a.get("loops", repCount_));
    // Last, so that the animation starts fully configured.
    if (a.get("start", false)) start();
}

void Animator::loop(int32_t count) { loop(Repeat::CYCLE, count); }

void Animator::loop(int32_t repeat, int32_t count) {
    repeat_ = repeat;
    repCount_ = count;
}

void Animator::setDirection(int32_t direction) { direction_ = direction; }

void Animator::setEvent(std::shared_ptr<kq::event::Event> event) { event_ = std::move(event); }

void Animator::setRepeat(int32_t repeat) { repeat_ = repeat; }

void Animator::start() {
    started_ = true;
    finished_ = false;
}

void Animator::stop() { started_ = false; }

void Animator::updateTasks(float rate) {
    for (int32_t i = 0; i < tasks_.size(); ++i) {
        if (const auto task = tasks_.get(i)) task->animate(rate);
    }
}

}  // namespace kq::core
