// The club's decor as a packaged level shows it: the tree that stands where no game table is
// wished comes with its picture (its looks only set a frame, and the play screen clears the
// tree's children before it picks one: the tree was never seen).

#include <gtest/gtest.h>

#include <memory>

#include "engine/vo/VOAnimation.h"
#include "game/screen/Play.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "tests/game/support/PackagedFloor.h"

namespace game::vn::screen {
namespace {

class ClubTree : public test::PackagedFloor {};

TEST_P(ClubTree, TheTreeShowsItsPictureOnTheScreen) {
    const auto play = openLevel(GetParam());
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    frames(100);
    std::shared_ptr<vo::Service> tree;
    for (const auto& s : play->getScene()->getServices()) {
        if (s->getName() == "tree") tree = s;
    }
    ASSERT_NE(tree, nullptr) << "a night without a game table has its tree";
    const auto pic = std::dynamic_pointer_cast<kq::vo::VOAnimation>(tree->getByName("pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getFrame(), 1) << "the stone planter of a beach night";
    const auto r = tree->getAbsRect(nullptr);
    EXPECT_GT(r.width, 100);
    EXPECT_GT(r.height, 100);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, 1024);
}

INSTANTIATE_TEST_SUITE_P(BeachNights, ClubTree, ::testing::Values(1, 4, 10));

}  // namespace
}  // namespace game::vn::screen
