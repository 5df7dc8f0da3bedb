/*
 * Declares a service that turns a fixed table of beam angles into looping rotations, with a flag
 * that keeps them from being started twice.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/vo/Service.h"

namespace game::vn::srv {

// The stage lights: once the level runs, six beams ("stage-light" + i) sweep to and fro.
class StageLight : public vo::Service {
public:
    // The angles are in radians; first is used for the opening turn and second for the repeated
    // sweep.
    struct Beam {
        float x;
        float y;
        float first;
        float second;
    };
    static constexpr float PI_6 = 0.5235988f;
    static constexpr float PI_3 = 1.0471976f;
    // In each entry second is minus twice first: 30 degrees, then -60, adds up to -30. Signs
    // alternate between neighbours. The order matters, as the index picks the beam.
    static constexpr std::array<Beam, 6> light_param{{{320, 48, PI_6, -PI_3},
                                                      {380, 52, -PI_6, PI_3},
                                                      {455, 57, PI_6, -PI_3},
                                                      {562, 57, -PI_6, PI_3},
                                                      {647, 52, PI_6, -PI_3},
                                                      {705, 48, -PI_6, PI_3}}};

    StageLight() = default;
    ~StageLight() override = default;

    void update(int64_t dt) override;
    bool isAnimationStarted() const { return animation_started; }

protected:
    bool animation_started = false;
};

}  // namespace game::vn::srv
