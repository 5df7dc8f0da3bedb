#include "tools/datacheck/PacedPlay.h"

#include <algorithm>

#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/Screen.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Scene.h"

namespace datacheck {

game::vn::test::QuickPlayer::Person PacedPlay::person(int32_t paceMs, uint64_t seed) {
    // The draws differ by pace, so two paces of one night do not react and miss in step.
    return {seed * 1000003u + static_cast<uint64_t>(paceMs)};
}

int64_t PacedPlay::play(const std::shared_ptr<kq::engine::ScreenManager>& manager, const std::shared_ptr<kq::screen::Screen>& screen,
                        const std::shared_ptr<game::vn::vo::Scene>& scene,
                        const std::shared_ptr<game::vn::vo::Hud>& hud, int64_t limitMs) {
    // Frames of 40 ms, or of 20 ms for a pace that is no whole number of 40 ms: a click comes
    // within a frame of its time.
    const int64_t frame = player_.pace() % 40 == 0 ? 40 : 20;
    int64_t played = 0;
    for (; played < limitMs && !scene->isLevelEnded(); played += frame) {
        if (game::vn::stats::StatsManager::get("stats", "hint_opened")) {
            game::vn::stats::StatsManager::set("stats", "hint_opened", 1.0f);
        }
        if (const auto top = manager->top(); top && top != screen) {
            top->dispatch(std::make_shared<kq::event::MouseEvent>(top, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
        } else {
            player_.act(scene, hud, played);
        }
        manager->update(frame);
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(manager);
    }
    return played;
}

}  // namespace datacheck
