#include "game/envsound/EnvironmentSound.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::vn::envsound {
namespace {

TEST(EnvironmentSound, GainFallsWithDistanceAndFollowsByHalves) {
    EnvironmentSound s("sea");
    EXPECT_FALSE(s.initialized());
    s.setPlace(100, 100, 10);
    s.updatePos(100, 100);
    s.update();
    EXPECT_FLOAT_EQ(s.getLGain(), 1.0f) << "at the place the target is the full gain";
    s.updatePos(110, 100);
    s.update();
    EXPECT_FLOAT_EQ(s.getLGain(), 0.5f) << "at the radius the target is 0, half the way there";
    s.update();
    EXPECT_FLOAT_EQ(s.getLGain(), 0.25f);
    s.updatePos(500, 500);
    s.update();
    EXPECT_FLOAT_EQ(s.getLGain(), 0.125f) << "beyond the radius no negative gain";
}

TEST(EnvironmentSound, NoRadiusIsSilenceNotNaN) {
    for (int r : {0, -4}) {
        EnvironmentSound s("sea");
        s.setPlace(5, 5, r);
        s.updatePos(5, 5);
        s.update();
        EXPECT_FALSE(std::isnan(s.getLGain()));
        EXPECT_FLOAT_EQ(s.getLGain(), 0.5f);
        EXPECT_FALSE(s.start()) << "no sound to start";
    }
}

}  // namespace
}  // namespace game::vn::envsound
