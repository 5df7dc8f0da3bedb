#include "game/vo/Scene.h"

#include <gtest/gtest.h>

#include "engine/xml/Attributes.h"
#include "game/grid/Grid.h"
#include "tests/game/support/LevelFixture.h"

namespace game::vn::vo {
namespace {

using ::game::vn::test::LevelFixture;

class SceneTest : public LevelFixture {};

TEST_F(SceneTest, FixtureLevelLoads) {
    loadFixture();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(scene->getServicesString(), "bar dance");
    EXPECT_EQ(scene->getCashdeskCell().x, 7.0f);
    EXPECT_EQ(scene->getCashdeskCell().y, 6.0f);
    EXPECT_FLOAT_EQ(line->getAddJoy(), 0.2f);
    step(200);
    EXPECT_EQ(Client::CountClients(), 2);
    EXPECT_EQ(scene->getClientCount(), 2);
}

}  // namespace
}  // namespace game::vn::vo
