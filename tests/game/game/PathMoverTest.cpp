/*
 * Checks the walk of a client along a list of cells and the event that closes it. A mover takes
 * the path and a closing event, advances as the client is updated, and picks the client's
 * animation from the direction of the current step. The closing event goes to its destination when
 * the path is used up, but not when the walk is stopped. The last test covers the event alone:
 * where it is sent and what its firing returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TimerAnimator.h"
#include "engine/vo/VOAnimation.h"
#include "game/game/ClientEvent.h"
#include "game/game/PathMover.h"
#include "game/vo/Client.h"
#include "support/RecordingEventProxy.h"
#include "game/vo/ClubFloor.h"

namespace game::vn::game {
namespace {

using grid::Cell;
using grid::CellList;

// The walk animation of a step, by its direction.
struct StateCase {
    float dx;
    float dy;
    const char* state;
};

// The sign of dx decides first, so (0.5, -3) is "RU" although the step is mostly along y. Only
// with dx at 0 does dy choose "LU" or "RD", and no step at all gives "W".
TEST(PathMover, MoveStateFollowsTheStepDirection) {
    const std::vector<StateCase> cases{{1, 0, "RU"},  {-1, 0, "LD"}, {0, 1, "LU"},   {0, -1, "RD"},
                                       {0, 0, "W"},   {1, 1, "RU"},  {-1, -1, "LD"}, {0.5f, -3, "RU"}};
    for (const auto& c : cases) {
        EXPECT_EQ(vo::Client::getMoveState(c.dx, c.dy), c.state) << c.dx << "," << c.dy;
    }
}

class PathMoverWalk : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the client comes from the floor, and the
    // mover and the closing event need the client, so the floor has to stay first.
    test::ClubFloor floor;
    std::shared_ptr<vo::Client> client = floor.client(0, 0);
    std::shared_ptr<kq::test::RecordingEventProxy> target = std::make_shared<kq::test::RecordingEventProxy>();
    // A walker of exact 100 ms steps (the client's own one has the template's frame time
    // 400 / 4, which the walk picture takes).
    std::shared_ptr<PathMover> mover = std::make_shared<PathMover>(client, 100, 25);

    std::shared_ptr<ClientEvent> closing() {
        return std::make_shared<ClientEvent>(client, target, ClientEvent::ARRIVED);
    }
    // Time reaches the mover through the client's update, so no test updates the mover itself. The
    // loop runs whole frames of 10 ms, and a length that is no multiple of 10 is rounded up.
    void frames(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 10) client->update(10);
    }
};

TEST_F(PathMoverWalk, StepsCellByCellAndFiresAtTheEnd) {
    mover->start(std::make_shared<CellList>(CellList{Cell(1, 0), Cell(1, 1)}), closing());
    EXPECT_TRUE(mover->isMoving());
    ASSERT_TRUE(mover->getNext());
    EXPECT_EQ(mover->getNext()->x, 1.0f);
    EXPECT_EQ(client->getAnimationID(), "RU");
    // The walk picture runs at the walker's frame time.
    ASSERT_TRUE(client->getAnimation());
    EXPECT_EQ(client->getAnimation()->getTime(), static_cast<float>(client->getMover()->getStepTime()));
    EXPECT_EQ(client->getMover()->getStepTime(), 100);

    // Half-way through the first step the client stands between the two cells: column 0.5
    // of row 0 projects to (0, 5) with depth 5.
    frames(50);
    EXPECT_EQ(client->x, 0);
    EXPECT_EQ(client->y, 5);
    EXPECT_EQ(client->z, 5);
    // The cell changes only when a step is complete, while x, y and z move on with every frame.
    EXPECT_EQ(client->cell().x, 0.0f);

    // At 110 ms the first step of 100 ms is over and the second, from (1, 0) to (1, 1), has turned
    // the client to "LU"; the event must wait for the last cell.
    frames(60);
    EXPECT_EQ(client->cell().x, 1.0f);
    EXPECT_EQ(client->cell().y, 0.0f);
    EXPECT_EQ(client->getAnimationID(), "LU");
    EXPECT_EQ(target->count(), 0u);

    // At 230 ms both steps, 200 ms together, are done.
    frames(120);
    EXPECT_EQ(client->cell().y, 1.0f);
    EXPECT_EQ(client->x, 10);
    EXPECT_EQ(client->y, 10);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FALSE(mover->getNext());
    EXPECT_EQ(client->getAnimationID(), "W");
    ASSERT_EQ(target->count(), 1u);
    EXPECT_EQ(target->events()[0]->getID(), ClientEvent::ARRIVED);

    // Nothing more happens once the walk is over.
    frames(300);
    EXPECT_EQ(target->count(), 1u);
}

// With no cell to walk to, start fires the closing event itself, before any frame is run. A null
// event is accepted as well and leaves the count at 2.
TEST_F(PathMoverWalk, AnEmptyOrMissingPathEndsAtOnce) {
    mover->start(std::make_shared<CellList>(), closing());
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(target->count(), 1u);
    mover->start(nullptr, closing());
    EXPECT_EQ(target->count(), 2u);
    mover->start(nullptr, nullptr);
    EXPECT_EQ(target->count(), 2u);
}

TEST_F(PathMoverWalk, StopEndsTheWalkWithoutTheEvent) {
    mover->start(std::make_shared<CellList>(CellList{Cell(-1, 0), Cell(-2, 0)}), closing());
    EXPECT_EQ(client->getAnimationID(), "LD");
    frames(30);
    mover->stop();
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(client->getAnimationID(), "W");
    EXPECT_FALSE(mover->getTimer()->started());
    frames(500);
    EXPECT_EQ(target->count(), 0u);
    // The walk was stopped 30 ms into a step of 100 ms, so the client still counts as being in the
    // cell it left.
    EXPECT_EQ(client->cell().x, 0.0f);
}

TEST_F(PathMoverWalk, AClosingEventMayStartTheNextWalk) {
    // The handler of the closing event sends the client on at once; the new walk keeps its
    // own closing event.
    struct Relay : public kq::core::Object, public kq::core::EventProxy {
        std::shared_ptr<PathMover> mover;
        std::shared_ptr<ClientEvent> then;
        int calls = 0;
        bool dispatch(const std::shared_ptr<kq::event::Event>&) override {
            // This runs inside the mover's own closing of the first walk. The mover must be done
            // with the old path and event before it fires, or its clearing up would wipe out the
            // walk started here.
            if (++calls == 1) mover->start(std::make_shared<CellList>(CellList{Cell(0, 1)}), then);
            return true;
        }
    };
    // An event does not keep its destination alive, so this pointer has to last until the first
    // walk has ended.
    auto relay = std::make_shared<Relay>();
    relay->mover = mover;
    relay->then = closing();
    mover->start(std::make_shared<CellList>(CellList{Cell(1, 0)}),
                 std::make_shared<ClientEvent>(client, relay, ClientEvent::ARRIVED));
    frames(120);
    EXPECT_EQ(relay->calls, 1);
    EXPECT_TRUE(mover->isMoving());
    // The second walk starts at about 100 ms and needs 100 ms more, so it is over by 240 ms; its
    // event goes to the target and not to the relay.
    frames(120);
    EXPECT_EQ(target->count(), 1u);
    EXPECT_EQ(client->cell().y, 1.0f);
}

TEST(ClientEvent, FiresToItsDestination) {
    auto source = std::make_shared<kq::test::RecordingEventProxy>();
    auto dst = std::make_shared<kq::test::RecordingEventProxy>(false);
    // Without a destination of its own the event goes back to its source.
    auto toSelf = std::make_shared<ClientEvent>(source, ClientEvent::KILL);
    EXPECT_EQ(toSelf->getDestination(), source);
    EXPECT_TRUE(toSelf->fire());
    EXPECT_EQ(source->count(), 1u);

    auto e = std::make_shared<ClientEvent>(source, dst, ClientEvent::PAY);
    EXPECT_FALSE(e->fire());  // the destination's answer
    EXPECT_EQ(dst->count(), 1u);
    // A proxy passed to fire takes the place of the stored destination, so the answer is now the
    // source's true; a null one gives false.
    EXPECT_TRUE(e->fire(source.get()));
    EXPECT_FALSE(e->fire(nullptr));
    EXPECT_EQ(e->paramString(), "CLIENT_EVENT 8");

    // A destination that is gone, or that is no proxy, takes nothing.
    auto gone = std::make_shared<ClientEvent>(source, std::weak_ptr<kq::core::Object>(), ClientEvent::PAY);
    EXPECT_FALSE(gone->fire());
    auto plain = std::make_shared<kq::core::Object>();
    EXPECT_FALSE(std::make_shared<ClientEvent>(source, plain, ClientEvent::PAY)->fire());
    {
        auto shortLived = std::make_shared<kq::test::RecordingEventProxy>();
        e = std::make_shared<ClientEvent>(source, shortLived, ClientEvent::SERVED);
    }
    // The event holds its destination weakly: once the block above has ended, the proxy is gone
    // and firing reaches nobody.
    EXPECT_EQ(e->getDestination(), nullptr);
    EXPECT_FALSE(e->fire());
}

}  // namespace
}  // namespace game::vn::game
