/*
 * Counts time upward while started, and update stops the counter once the maximum is reached;
 * setting the time or rate changes only t_ and leaves started_ alone.
 */
#include "engine/core/Timer.h"

#include "engine/util/Numbers.h"

namespace kq::core {

Timer::Timer(bool start) : Timer(0, -1, start) {}

Timer::Timer(int64_t maxTime, bool start) : Timer(0, maxTime, start) {}

Timer::Timer(int64_t time, int64_t maxTime, bool start) : started_(start), t_(time), maxt_(maxTime) {}

void Timer::update(int64_t dt) {
    if (!started_) return;
    // Wrapping, never undefined.
    t_ = static_cast<int64_t>(static_cast<uint64_t>(t_) + static_cast<uint64_t>(dt));
    if (finished()) stop();
}

bool Timer::finished() const { return t_ >= maxt_ || maxt_ <= 0; }

bool Timer::autokill() const { return autokill_; }

void Timer::setAutokill(bool autokill) { autokill_ = autokill; }

float Timer::getRate() const { return static_cast<float>(t_) / static_cast<float>(maxt_); }

void Timer::setRate(float rate) {
    // A maximum of 200 and a rate of 0.25 give a time of 50. Without a positive maximum the
    // current time is scaled instead.
    const float base = static_cast<float>(maxt_ > 0 ? maxt_ : t_);
    t_ = kq::util::Numbers::toLong(base * rate);
}

void Timer::reset() { t_ = 0; }

}  // namespace kq::core
