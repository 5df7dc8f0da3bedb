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

// A level played to its end by a paced player that plays as a person (QuickPlayer's Person):
// about one click per pace, on what it has noticed, its reactions, choices and misses drawn from
// the night's seed and the pace; in frames of 40 or 20 ms with the player given its chance every
// frame, so no click waits longer than a frame past its time. The tutorial hints and trophy announcements are kept shut
// and clicked away at no cost, as the unpaced run does.
class PacedPlay {
public:
    PacedPlay(int32_t paceMs, uint64_t seed) : player_(paceMs, person(paceMs, seed)) {}

    // The person a pace stands for: the seed of its draws.
    static game::vn::test::QuickPlayer::Person person(int32_t paceMs, uint64_t seed);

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
