/*
 * Checks how a sound tied to a place gets its volume. The distance from the place sets a target
 * gain, 1 minus the squared distance over the squared radius and not below 0, and an update closes
 * half the gap between the current gain, which starts at 1, and that target. The looping sound of
 * an audio player then takes on the smoothed gain.
 */
#include "game/envsound/EnvironmentSound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "headless/FakeAudioPlayer.h"
#include "headless/FakeSound.h"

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

// A radius of 0 or less gives a target of 0 even at the place itself, where dividing by the radius
// would be 0 / 0; the gain then halves from 1 to 0.5.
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

TEST(EnvironmentSound, TheLoopingSoundFollowsTheSmoothedGain) {
    const auto audio = kq::test::FakeAudioPlayer::install();
    audio->setAutoReport(true);
    EnvironmentSound s("surf");
    s.initialize(audio);
    ASSERT_TRUE(s.initialized());
    const auto sound = audio->lastSound();
    EXPECT_EQ(sound->name(), "surf");
    EXPECT_EQ(sound->loops(), -1) << "loops without end";
    EXPECT_FLOAT_EQ(sound->gain(), 1.0f);
    EXPECT_TRUE(s.start());
    EXPECT_FALSE(s.start()) << "already playing";

    s.setPlace(0, 0, 100);
    s.updatePos(60, 80);  // at the radius
    s.update();
    EXPECT_FLOAT_EQ(sound->gain(), 0.5f);
    // The squares are 2500 / 10000, so the gain goes from 0.5 to (0.5 + 0.75) / 2 = 0.625.
    s.updatePos(0, 50);  // a quarter of the radius squared: target 0.75
    s.update();
    EXPECT_FLOAT_EQ(sound->gain(), 0.625f);

    EXPECT_TRUE(s.pause());
    EXPECT_FALSE(s.pause()) << "not playing any more";
    EXPECT_TRUE(s.start());
    EXPECT_FLOAT_EQ(sound->gain(), 0.625f) << "starts again at the smoothed gain";
    s.stop();
    EXPECT_FALSE(sound->isPlaying());
    kq::engine::AudioPlayer::Reset();
}

// When the player has no such sound, initialize leaves the object uninitialized; the later calls
// must still work, and the gain is still kept.
TEST(EnvironmentSound, AMissingSoundStaysSilent) {
    const auto audio = kq::test::FakeAudioPlayer::install();
    audio->setMissing("surf");
    EnvironmentSound s("surf");
    s.initialize(audio);
    EXPECT_FALSE(s.initialized());
    EXPECT_FALSE(s.start());
    EXPECT_FALSE(s.pause());
    s.stop();
    s.setPlace(0, 0, 10);
    s.update();
    EXPECT_FLOAT_EQ(s.getLGain(), 1.0f);
    kq::engine::AudioPlayer::Reset();
}

}  // namespace
}  // namespace game::vn::envsound
