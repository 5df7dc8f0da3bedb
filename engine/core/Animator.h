#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "engine/util/Vector.h"
#include "engine/xml/XMLObject.h"

namespace kq::event {
class Event;
}

namespace kq::core {

// A timed change: turns its progress into a rate from 0 to 1, hands the rate to its animated
// tasks in list order, and at the end finishes them and raises its completion event to its
// parent at once (not through the queue).
class Animator : public Object, public kq::xml::XMLObject {
public:
    struct Direction {
        static constexpr int32_t FORWARD = 1;
        static constexpr int32_t BACKWARD = 2;
    };
    struct Repeat {
        static constexpr int32_t NONE = 1;
        static constexpr int32_t CYCLE = 2;
        // Ping-pong: up during even runs, down during odd ones.
        static constexpr int32_t REVERSED = 3;
    };

    Animator();
    ~Animator() override = default;

    // Appends a task; a null task is logged as an error ("null task adding") and not added.
    virtual void addTask(std::shared_ptr<Animated> task);
    // Stops, sets the finished flag and fires the event.
    virtual void finish();
    // finish() of every task in list order.
    virtual void finishTasks();
    virtual bool finished() const;
    // The parent's dispatch(event) when both are set and the parent is an event proxy;
    // otherwise false.
    virtual bool fireEvent();
    virtual std::shared_ptr<kq::event::Event> getEvent() const;
    virtual float getRate() const = 0;
    virtual kq::util::Vector<Animated>& getTasks();
    // "eventid" present: a KQEvent(this, eventid, -1) as completion event; "dir" and
    // "repeat" (default: current); "loops" present: loop(loops); "start" (default false).
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // loop(CYCLE, count).
    virtual void loop(int32_t count);
    virtual void loop(int32_t repeat, int32_t count);
    virtual void reset() = 0;
    virtual void setDirection(int32_t direction);
    virtual void setEvent(std::shared_ptr<kq::event::Event> event);
    virtual void setRepeat(int32_t repeat);
    // Running again: started, not finished.
    virtual void start();
    // Pauses without finishing.
    virtual void stop();
    // animate(rate) of every task in list order.
    virtual void updateTasks(float rate);

    // Who receives the completion event: set by the creator (a screen or a list). Held
    // weakly: the parent owns the animator, not the other way round.
    void setParent(ObjectWeak parent) { parent_ = std::move(parent); }
    ObjectPtr getParent() const { return parent_.lock(); }

    int32_t getDirection() const { return direction_; }
    int32_t getRepeat() const { return repeat_; }
    // Number of runs; -1 means no limit.
    int32_t getRepCount() const { return repCount_; }

protected:
    int32_t direction_ = Direction::FORWARD;
    int32_t repeat_ = Repeat::NONE;
    int32_t repCount_ = -1;
    kq::util::Vector<Animated> tasks_;
    std::shared_ptr<kq::event::Event> event_;
    ObjectWeak parent_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace kq::core
