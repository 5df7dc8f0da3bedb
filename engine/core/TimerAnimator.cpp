/*
 * Turns elapsed time into a rate and feeds it to a list of tasks. update advances t_, then either
 * ends the run through finish or, once the delay is over, passes getRate to the tasks. mint_ holds
 * the start time, negative when there is a delay, and fmaxt_ is the reciprocal of maxt_, so the
 * length has to change through setMaxTime.
 */
#include "engine/core/TimerAnimator.h"

#include <cmath>

#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace kq::core {

TimerAnimator::TimerAnimator() = default;

TimerAnimator::TimerAnimator(float time) { setMaxTime(time); }

TimerAnimator::TimerAnimator(float time, int32_t repeat) : TimerAnimator(time) { setRepeat(repeat); }

TimerAnimator::TimerAnimator(float time, int32_t repeat, int32_t direction) : TimerAnimator(time, repeat) {
    setDirection(direction);
}

TimerAnimator::TimerAnimator(float time, const std::vector<std::shared_ptr<Animated>>& tasks)
    : TimerAnimator(time, tasks, true) {}

TimerAnimator::TimerAnimator(float time, const std::vector<std::shared_ptr<Animated>>& tasks, bool start)
    : TimerAnimator(time) {
    for (const auto& task : tasks) addTask(task);
    if (start) this->start();
}

bool TimerAnimator::autokill() const { return autokill_; }

void TimerAnimator::setAutokill(bool autokill) { autokill_ = autokill; }

int64_t TimerAnimator::getLoopTime() const { return kq::util::Numbers::toLong(maxt_); }

float TimerAnimator::getSpeed() const { return speed_ < 0.0f ? 1.0f : speed_; }

int64_t TimerAnimator::getTime() const { return kq::util::Numbers::toLong(t_); }

void TimerAnimator::restart() {
    reset();
    start();
}

void TimerAnimator::setDelay(float d) {
    // A delay of 500 starts the time at -500, and reset returns there.
    mint_ = -d;
    t_ = mint_;
}

void TimerAnimator::setMaxTime(float time) {
    // Keeps the progress when the length changes: time 50 of 100 becomes 100 of 200. A zero old
    // length has no progress to scale.
    if (maxt_ != 0.0f) t_ = std::trunc(t_ * time / maxt_);
    maxt_ = time;
    fmaxt_ = 1.0f / time;
}

void TimerAnimator::setRate(float rate) { t_ = rate * maxt_; }

// -1 marks normal speed: update then adds dt unscaled and getSpeed reports 1.
void TimerAnimator::setSpeed(float speed) { speed_ = (speed > 1.0f || std::isnan(speed)) ? -1.0f : speed; }

void TimerAnimator::setTime(float ms) { t_ = ms; }

bool TimerAnimator::started() const { return started_; }

void TimerAnimator::update(int64_t dt) {
    if (!started_) return;
    if (speed_ >= 0.0f) {
        t_ += static_cast<float>(dt) * speed_;
    } else {
        t_ += static_cast<float>(dt);
    }
    if (finished()) {
        finish();
        return;
    }
    // While the delay runs the tasks are not touched at all.
    if (t_ >= 0.0f) updateTasks(getRate());
}

void TimerAnimator::finish() {
    if (!started_) return;
    // Stopping first makes a nested call to finish from a task or listener return at the started_
    // check.
    stop();
    finished_ = true;
    // A last full rate, also for backward and ping-pong runs.
    updateTasks(1.0f);
    finishTasks();
    fireEvent();
}

bool TimerAnimator::finished() const {
    if (finished_) return true;
    if (repeat_ == Repeat::NONE && t_ > maxt_) return true;
    // -1 means no limit. With length 100 and count 3 the run ends past 300, not at 300.
    return repCount_ != -1 && t_ > maxt_ * static_cast<float>(repCount_);
}

float TimerAnimator::getRate() const {
    const float r0 = fmaxt_ * t_;
    float r;
    switch (repeat_) {
        case Repeat::CYCLE:
            r = std::fmod(t_, maxt_) * fmaxt_;
            break;
        case Repeat::REVERSED: {
            // Odd passes run down: r0 of 1.25 gives n 1 and f 0.25, so the rate is 0.75.
            const int32_t n = kq::util::Numbers::toInt(r0);
            const float f = r0 - static_cast<float>(n);
            r = n % 2 == 0 ? f : 1.0f - f;
            break;
        }
        default:
            // Clamped; a NaN passes through.
            r = r0 < 0.0f ? 0.0f : (r0 > 1.0f ? 1.0f : r0);
            break;
    }
    if (direction_ == Direction::BACKWARD) r = 1.0f - r;
    return r;
}

void TimerAnimator::reset() { t_ = mint_; }

void TimerAnimator::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>&) {
    setAutokill(a.get("autokill", autokill_));
    if (a.get("start", false)) start();
}

}  // namespace kq::core
