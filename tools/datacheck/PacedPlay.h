#pragma once

#include <cstdint>
#include <memory>

#include "headless/QuickPlayer.h"

namespace kq::engine {
class ScreenManager;
}
namespace kq::screen {
class Screen;
}

namespace datacheck {

// A level played to its end by a paced player that plays like a person: one click per pace, in
// the order a person clicks, on what it has seen for its reaction time (half the pace, from
// 0.3 to 1.5 s), and about one action in ten a slip (another guest, another service, a bill
// left for later), drawn from the night's seed; in frames of 40 or 20 ms (every pace of whole 20 ms is kept exactly) with the player given its chance every frame, so no click waits
// longer than a frame past its time. The tutorial hints and trophy announcements are kept shut
// and clicked away at no cost, as the unpaced run does.
class PacedPlay {
public:
    static constexpr int32_t kMistakeEvery = 10;
    PacedPlay(int32_t paceMs, uint64_t seed) : player_(paceMs, person(paceMs, seed)) {}

    // The person a pace stands for: its reaction time and its slips.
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
