/*
 * Checks how a burst replaces a visual object with a grid of flying pieces. Construction does most
 * of the work: it cuts the target, puts the pieces' object into the target's container and marks
 * the target deleted. After that, animate places the pieces from their displacements and finish
 * deletes their object. The fixture puts the target into a list first, since the replacement needs
 * a container to go to.
 */
#include "engine/vo/effect/Burst.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/vo/VOList.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "support/TestNodes.h"

namespace kq::vo::effect {
namespace {

using test::LogCapture;
using test::RecordingRender;
using test::TestBox;

class BurstTest : public ::testing::Test {
protected:
    void SetUp() override { list->add(target); }

    std::shared_ptr<VOList> list = std::make_shared<VOList>();
    std::shared_ptr<TestBox> target = std::make_shared<TestBox>("pic", 40, 30, 2, 100, 60);
};

// Flattens the displacements into text in piece order, so two bursts can be compared with one
// assertion that prints every piece on a mismatch.
std::vector<std::string> velocities(const Burst::BurstVO& vo) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < vo.getParts().size(); ++i) {
        const auto p = vo.getParts().get(i);
        out.push_back(std::to_string(p->vx) + "/" + std::to_string(p->vy));
    }
    return out;
}

TEST_F(BurstTest, CutsTheTargetAndTakesItsPlace) {
    auto burst = std::make_shared<Burst>(target, 40, 20, 4, 3, 7u);
    const auto& vo = burst->getVO();
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->getParts().size(), 12);
    // The 100 by 60 target in 4 columns and 3 rows gives pieces of 25 by 20.
    EXPECT_EQ(vo->getPartWidth(), 25);
    EXPECT_EQ(vo->getPartHeight(), 20);
    EXPECT_EQ(vo->x, 40);
    EXPECT_EQ(vo->y, 30);
    EXPECT_EQ(vo->z, 2);
    EXPECT_EQ(vo->getWidth(), 100);
    // Column by column, rows within; displacements within -range/2 .. range/2 - 1.
    const auto third = vo->getParts().get(3);
    // With 3 rows to a column, piece 3 is the top of the second column, hence 25, 0.
    EXPECT_EQ(third->srcX, 25);
    EXPECT_EQ(third->srcY, 0);
    for (int32_t i = 0; i < vo->getParts().size(); ++i) {
        const auto p = vo->getParts().get(i);
        EXPECT_GE(p->vx, -20.0f);
        EXPECT_LE(p->vx, 19.0f);
        EXPECT_GE(p->vy, -10.0f);
        EXPECT_LE(p->vy, 9.0f);
    }

    EXPECT_TRUE(target->deleted());
    EXPECT_TRUE(vo->hasParent(list.get()));
    // Deletion only marks the target; the update drops it from the list and leaves the pieces'
    // object alone there.
    list->update(10);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->get(0), vo);

    // The same seed gives the same pieces.
    auto again = std::make_shared<TestBox>("pic", 0, 0, 0, 100, 60);
    list->add(again);
    Burst twin(again, 40, 20, 4, 3, 7u);
    EXPECT_EQ(velocities(*twin.getVO()), velocities(*vo));

    burst->finish();
    EXPECT_TRUE(burst->finished());
    EXPECT_TRUE(vo->deleted());
}

TEST_F(BurstTest, PiecesFlyAndDrawTheirPartOfTheTarget) {
    Burst burst(target, 1, 1, 2, 1);  // ranges of 1: no displacement
    const auto& vo = burst.getVO();
    ASSERT_NE(vo, nullptr);
    // Move the pieces by hand to see the bounds and the drawing follow.
    auto left = vo->getParts().get(0);
    auto right = vo->getParts().get(1);
    left->vx = -10.0f;
    right->vy = 8.0f;
    // Positions are displacement times rate: -10 * 0.5 = -5 and 8 * 0.5 = 4.
    burst.animate(0.5f);
    EXPECT_FLOAT_EQ(left->x, -5.0f);
    EXPECT_FLOAT_EQ(right->y, 4.0f);
    // The left piece covers x -5 to 45, the right one x 50 to 100 and y 4 to 64, so the union is
    // 105 wide and 64 high. The object's own position of 40, 30 is not part of it.
    EXPECT_EQ(vo->getBounds().toString(), geom::Rectangle(-5, 0, 105, 64).toString());

    RecordingRender render;
    render.clearLines();
    vo->draw(render, 0, 0);
    const auto clips = render.lines("setClip");
    EXPECT_EQ(clips, (std::vector<std::string>{"setClip -5 0 50 60", "setClip 50 4 50 60"}));
    const auto fills = render.lines("fillRect");
    // The target is painted once for each piece, and the clip lets only that piece's share
    // through.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(render.lines("translate"),
              (std::vector<std::string>{"translate 0 0", "translate -5 0", "translate 0 4"}));
    EXPECT_EQ(render.faults(), 0);
    EXPECT_EQ(render.depth(), 0u);
}

TEST_F(BurstTest, InvalidGridOrRangesAreLogged) {
    LogCapture log;
    Burst none(target, 10, 10, 0, 3);
    EXPECT_EQ(none.getVO(), nullptr);
    EXPECT_FALSE(target->deleted());  // nothing burst
    EXPECT_EQ(log.lines('E').size(), 1u);
    // With no pieces made, both calls must do nothing, and finish must not delete the target
    // either.
    none.animate(0.5f);
    none.finish();
    EXPECT_FALSE(target->deleted());

    log.clear();
    // A zero range is milder than a zero column count: it is logged, but the pieces are made and
    // stay without horizontal displacement.
    Burst flat(target, 0, 10, 2, 2);
    ASSERT_NE(flat.getVO(), nullptr);
    EXPECT_EQ(log.lines('E').size(), 1u);
    for (int32_t i = 0; i < flat.getVO()->getParts().size(); ++i) {
        EXPECT_EQ(flat.getVO()->getParts().get(i)->vx, 0.0f);
    }

    log.clear();
    auto loose = std::make_shared<TestBox>("loose", 0, 0, 0, 10, 10);
    Burst alone(loose, geom::Dimension(4, 4), 2, 2);  // in no container
    EXPECT_EQ(log.lines('W').size(), 1u);
    EXPECT_NE(alone.getVO(), nullptr);
}

}  // namespace
}  // namespace kq::vo::effect
