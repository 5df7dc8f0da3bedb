#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"

namespace kq::core {

// A plain millisecond counter up to a maximum. Without a positive maximum it counts as
// finished at once.
class Timer : public Object, public Updatable, public Timed {
public:
    // No maximum (-1).
    explicit Timer(bool start);
    Timer(int64_t maxTime, bool start);
    Timer(int64_t time, int64_t maxTime, bool start);
    ~Timer() override = default;

    // When started: advances, and stops once finished.
    void update(int64_t dt) override;
    // t >= maxt, or maxt <= 0.
    bool finished() const override;
    bool autokill() const override;
    void setAutokill(bool autokill) override;

    float getRate() const;
    // t = maxt * rate when maxt > 0, else t * rate; truncated.
    void setRate(float rate);
    void reset();
    int64_t getTime() const { return t_; }
    void setTime(int64_t t) { t_ = t; }
    int64_t getMaxTime() const { return maxt_; }
    void setMaxTime(int64_t maxt) { maxt_ = maxt; }
    void start() { started_ = true; }
    void stop() { started_ = false; }
    bool started() const { return started_; }

private:
    bool started_ = false;
    bool autokill_ = true;
    int64_t t_ = 0;
    int64_t maxt_ = -1;
};

}  // namespace kq::core
