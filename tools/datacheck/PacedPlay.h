#pragma once

#include <cstdint>
#include <memory>

#include "tests/game/support/QuickPlayer.h"

namespace kq::engine {
class ScreenManager;
}
namespace kq::screen {
class Screen;
}

namespace datacheck {

// A level played to its end by a paced quick player (one click per pace, in the order a person
// clicks), in frames of 40 or 20 ms (every pace of whole 20 ms is kept exactly) with the player given its chance every frame, so no click waits
// longer than a frame past its time. The tutorial hints and trophy announcements are kept shut
// and clicked away at no cost, as the unpaced run does.
class PacedPlay {
public:
    explicit PacedPlay(int32_t paceMs) : player_(paceMs) {}

    // Plays until the level ends or `limitMs` of game time have passed; answers the game time
    // played.
    int64_t play(const std::shared_ptr<kq::engine::ScreenManager>& manager, const std::shared_ptr<kq::screen::Screen>& screen,
                 const std::shared_ptr<game::vn::vo::Scene>& scene, const std::shared_ptr<game::vn::vo::Hud>& hud,
                 int64_t limitMs);

    const game::vn::test::QuickPlayer& player() const { return player_; }

private:
    game::vn::test::QuickPlayer player_;
};

}  // namespace datacheck
