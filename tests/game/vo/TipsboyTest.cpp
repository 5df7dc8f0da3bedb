/*
 * Drives the tips boy through a loaded club scene and checks what he books. One test spawns him,
 * gives him two bills on grid cells and steps the game until each pair's booked flag is set, then
 * compares the scene's tip statistics with the HUD's end score. The other shrinks the floor so
 * that his home cell is missing and expects no boy at all.
 */
#include "game/vo/Tipsboy.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/srv/ClubFixture.h"

namespace game::vn::vo {
namespace {

using ::game::vn::test::ClubFixture;

class TipsboyTest : public ClubFixture {
protected:
    // Both objects join the scene before they are paired. The value is what booking adds to the
    // statistics: 4, then 4 + 3 = 7.
    std::shared_ptr<Scene::BillPair> bill(int value) {
        auto b = std::make_shared<kq::vo::VOList>();
        auto s = std::make_shared<kq::vo::VOList>();
        scene->add(b);
        scene->add(s);
        return std::make_shared<Scene::BillPair>(b, s, value);
    }
};

TEST_F(TipsboyTest, HeServesTwoTargetsInARowAndBooksEachOnce) {
    loadClub();
    auto boy = Tipsboy::spawn(scene);
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(Client::CountClients(), 0) << "not a client of the club";
    EXPECT_FLOAT_EQ(boy->cell().x, 16.0f);
    EXPECT_FLOAT_EQ(boy->cell().y, 5.0f);
    auto first = bill(4);
    auto second = bill(3);
    boy->addTarget(grid::Cell(12.0f, 5.0f), first);
    boy->addTarget(grid::Cell(12.0f, 6.0f), second);
    EXPECT_TRUE(boy->isMovingToTarget());
    EXPECT_EQ(boy->pendingTargets(), 1u) << "the second waits";
    // Drops the sounds heard so far, so the count of 2 further down covers the two bookings alone.
    clearSounds();
    ASSERT_TRUE(stepUntil([&] { return first->booked; }, 3000));
    EXPECT_TRUE(boy->isMovingToTarget()) << "straight on to the second target, not home";
    EXPECT_EQ(boy->pendingTargets(), 0u);
    EXPECT_EQ(scene->statsTipsReceived, 4);
    EXPECT_TRUE(first->bill->deleted());
    ASSERT_TRUE(stepUntil([&] { return second->booked; }, 3000));
    EXPECT_FALSE(boy->isMovingToTarget()) << "then home";
    EXPECT_EQ(played("sound.Money"), 2);
    step(3000);
    EXPECT_EQ(scene->statsTipsReceived, 7);
    EXPECT_EQ(scene->statsTipsLost, 0);
    EXPECT_EQ(hud->getEndScore(), 7);
    EXPECT_FLOAT_EQ(boy->cell().x, 16.0f) << "back home";
    EXPECT_FLOAT_EQ(boy->cell().y, 5.0f);
    // A target booked already is not booked again.
    boy->addTarget(grid::Cell(12.0f, 5.0f), first);
    step(3000);
    EXPECT_EQ(scene->statsTipsReceived, 7);
}

TEST_F(TipsboyTest, AFloorWithoutHisHomeCellHasNoTipsBoy) {
    // His home is (16, 5). With the height cut from 10 to 5, row 5 is just past the floor's edge.
    loadClub({{"grid.w=\"20\" grid.h=\"10\"", "grid.w=\"20\" grid.h=\"5\""}});
    EXPECT_EQ(Tipsboy::spawn(scene), nullptr);
    EXPECT_TRUE(logged("lies outside the floor"));
    EXPECT_EQ(scene->getByName("tipsboy"), nullptr);
}

}  // namespace
}  // namespace game::vn::vo
