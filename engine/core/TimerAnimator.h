#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"

namespace kq::core {

// An animator driven by time: each update advances the time by the frame step (scaled by
// the speed), and the time becomes the rate by the repeat mode and the direction. Times are
// single-precision milliseconds; a negative time is a delay that is still running.
class TimerAnimator : public Animator, public Updatable, public Timed {
public:
    // No duration yet (setMaxTime gives one); the element factory makes animators this way.
    TimerAnimator();
    explicit TimerAnimator(float time);
    TimerAnimator(float time, int32_t repeat);
    TimerAnimator(float time, int32_t repeat, int32_t direction);
    // Adds the tasks in order and starts.
    TimerAnimator(float time, const std::vector<std::shared_ptr<Animated>>& tasks);
    TimerAnimator(float time, const std::vector<std::shared_ptr<Animated>>& tasks, bool start);
    ~TimerAnimator() override = default;

    bool autokill() const override;
    void setAutokill(bool autokill) override;
    // The duration of one run, truncated to whole milliseconds.
    virtual int64_t getLoopTime() const;
    // 1.0 for real time, else the slow-motion factor 0..1.
    virtual float getSpeed() const;
    // The current time, truncated to whole milliseconds.
    virtual int64_t getTime() const;
    // reset() then start().
    virtual void restart();
    // The rate stays 0, and the tasks are not animated at all, until d ms have passed.
    virtual void setDelay(float d);
    // The duration of one run. The current time is rescaled to keep its fraction of the run
    // (truncated to whole milliseconds); the delay is not.
    virtual void setMaxTime(float time);
    virtual void setRate(float rate);
    // 0..1 slows down (0 freezes); above 1 or not a number means real time.
    virtual void setSpeed(float speed);
    virtual void setTime(float ms);
    virtual bool started() const;
    void update(int64_t dt) override;

    // Only when started: stops, sets the finished flag, gives the tasks a last rate of 1.0,
    // finishes them and fires the event.
    void finish() override;
    // The flag, or NONE past its run (strictly), or past repCount runs (strictly).
    bool finished() const override;
    float getRate() const override;
    // Back to the start of the delay.
    void reset() override;
    // "autokill" (default: current) and "start" (default false) only.
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;

protected:
    bool autokill_ = true;
    float t_ = 0.0f;
    // -delay.
    float mint_ = 0.0f;
    float maxt_ = -1.0f;
    // 1 / maxt.
    float fmaxt_ = -1.0f;
    // Negative: real time.
    float speed_ = -1.0f;
};

}  // namespace kq::core
