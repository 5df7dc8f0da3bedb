/*
 * Starts the beam animations from the frame update, once, as soon as the service has a scene.
 */
#include "game/srv/StageLight.h"

#include <string>

#include "engine/core/TimerAnimator.h"
#include "engine/vo/effect/Rotate.h"
#include "game/srv/ServiceKit.h"

namespace game::vn::srv {

void StageLight::update(int64_t dt) {
    vo::Service::update(dt);
    // Without a scene the flag stays false, so the next update tries again.
    if (animation_started || !scene()) return;
    for (std::size_t i = 0; i < light_param.size(); ++i) {
        // Ids count from 1: entry 0 drives "stage-light1". A beam not found here is skipped for
        // good, since the flag is set after the loop.
        const auto beam = kit::child(*this, "stage-light" + std::to_string(i + 1));
        if (!beam) continue;
        const Beam& b = light_param[i];
        animate(1000, 0, {std::make_shared<kq::vo::effect::Rotate>(beam, b.first)});
        const auto sweep = animate(2000, 1000, {std::make_shared<kq::vo::effect::Rotate>(beam, b.second)});
        sweep->loop(kq::core::Animator::Repeat::REVERSED, 2000);
    }
    animation_started = true;
}

}  // namespace game::vn::srv
