#pragma once

#include <memory>

#include "game/vo/Service.h"

namespace kq::core {
class TimerAnimator;
}

namespace game::vn::srv {

// The door guard (level element "guard"): a decor service that plays a short check
// animation whenever a client leaves the queue for the club. No client is ever sent to it.
class Guard : public vo::Service {
public:
    // The end of one check animation (an engine event with the guard as source).
    static constexpr int32_t EVENT_STOP_CHECK = 3;
    static constexpr int64_t CHECK_TIME = 1000;

    Guard() = default;
    ~Guard() override = default;

    // Always false.
    bool assign(const std::shared_ptr<vo::Client>& client) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    using vo::Service::process;

    // The animation "C" for one second (a check already running starts again).
    virtual void startCheckAnimation();
    virtual void stopAnimation();

    const std::shared_ptr<kq::core::TimerAnimator>& getEventTimer() const { return eventTimer; }

protected:
    std::shared_ptr<kq::core::TimerAnimator> eventTimer;
};

using GuardPtr = std::shared_ptr<Guard>;

}  // namespace game::vn::srv
