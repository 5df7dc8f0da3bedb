/*
 * Tests that drive the guard by hand in a level loaded with no starting clients and the spawner
 * stopped. One restarts its check animation midway and steps the level clock to see which end
 * counts. The other passes events straight to process and counts the sound played, since the
 * return value is false each time.
 */
#include "game/srv/Guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/event/KQEvent.h"
#include "tests/game/support/LevelFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::LevelFixture;

class GuardTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        load(variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\""));
        scene->stopSpawner();
    }
    void loadEmpty() {}
};

TEST_F(GuardTest, TheGuardChecksForOneSecondAndNeverServes) {
    loadEmpty();
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->assign(makeClient()));
    guard->startCheckAnimation();
    EXPECT_EQ(guard->getAnimationID().value_or(""), "guard-0-C");
    step(600);
    // Restarting at 600 ms moves the end from 1000 to 1600 ms: the check is still running at 1200
    // ms and over at 1700 ms.
    guard->startCheckAnimation();
    EXPECT_EQ(guard->getAnimationID().value_or(""), "guard-0-C");
    step(600);
    EXPECT_EQ(guard->getAnimationID().value_or(""), "guard-0-C") << "the first check's end was dropped";
    step(500);
    EXPECT_EQ(guard->getAnimationID().value_or(""), "guard-0-A");
}

TEST_F(GuardTest, TheGuardPlaysTimeOutForEventsOfOthers) {
    loadEmpty();
    clearSounds();
    EXPECT_FALSE(guard->process(std::make_shared<kq::event::KQEvent>(service("bar"), 3)));
    EXPECT_EQ(played("sound.TimeOut"), 1);
    EXPECT_FALSE(guard->process(std::make_shared<kq::event::KQEvent>(kq::core::ObjectWeak{}, 3)));
    EXPECT_EQ(played("sound.TimeOut"), 1) << "no source, no sound";
    EXPECT_FALSE(guard->process(std::make_shared<kq::event::KQEvent>(guard, 9)));
    EXPECT_EQ(played("sound.TimeOut"), 1);
}

}  // namespace
}  // namespace game::vn::srv
