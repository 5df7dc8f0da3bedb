/*
 * Plays the guard's timed check animation: startCheckAnimation shows "C" and schedules an event
 * that process answers by returning to "A" through stopAnimation.
 */
#include "game/srv/Guard.h"

#include "engine/core/TimerAnimator.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/screen/Screen.h"

namespace game::vn::srv {

bool Guard::assign(const std::shared_ptr<vo::Client>&) { return false; }

void Guard::startCheckAnimation() {
    clear();
    // The old timer must go first: for a check restarted after 600, it would otherwise end the new
    // one at 1000 instead of 1600.
    if (eventTimer) {
        eventTimer->stop();
        tasks.removeObject(eventTimer.get());
        eventTimer = nullptr;
    }
    eventTimer = schedule(CHECK_TIME, std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_STOP_CHECK));
    // The list was emptied: the picture is made again even when "C" is already the current one.
    anmid.reset();
    setAnimation("C");
}

void Guard::stopAnimation() {
    clear();
    eventTimer = nullptr;
    anmid.reset();
    setAnimation("A");
}

bool Guard::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    const auto source = e->getSource();
    // The guard's own events are settled here, so they never reach the sound below.
    if (std::dynamic_pointer_cast<Guard>(source)) {
        if (e->getID() == EVENT_STOP_CHECK) {
            stopAnimation();
            return true;
        }
        return false;
    }
    if (source) {
        if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
            if (const auto& player = screen->player()) {
                player->play("sound.TimeOut");
            }
        }
    }
    return false;
}

}  // namespace game::vn::srv
