/*
 * Tests of the rental in the full club, following a client along its whole path. The client waits
 * at the rental with a balloon; a test picks an item in the pane and clicks the balloon, the item
 * flies for about a second, then the client walks to the machine, stays for the rental time and
 * goes on to the exit, where it is charged. The item is out from the click until the client leaves
 * the machine or the attempt fails. Other tests cut in on the way: a wait that runs out, a full
 * machine, a taken exit or a very short rental.
 */
#include "game/srv/Rent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOAnimation.h"
#include "game/vo/ServicePoint.h"
#include "headless/QuickPlayer.h"
#include "tests/game/srv/ClubFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::ClubFixture;
using kq::vo::VOAnimation;
using vo::ClientPtr;

class RentCourse : public ClubFixture {
protected:
    // The rental's level sets how many items the pane has, so the pane size is chosen by rewriting
    // that attribute. Call this before the other helpers, which use the pointers it sets.
    void loadRent(int paneItems) {
        loadClub({{"id=\"rent\" name=\"rent\" level=\"2\"", "id=\"rent\" name=\"rent\" level=\"" +
                                                                std::to_string(paneItems) + "\""}});
        rent = get<Rent>("rent");
        ASSERT_NE(rent, nullptr);
        machine = rent->getMachine();
        exit = rent->getExit();
    }
    // A client seated at the rental, wishing the item `wish`.
    ClientPtr waitingClient(int wish) {
        auto c = clientAt(5.0f, 2.0f);
        seat(rent, c);
        EXPECT_EQ(c->getWill(), "rent");
        EXPECT_EQ(c->getBaloonID(), "rent-baloon");
        if (auto w = part<VOAnimation>(c->getBaloon(), "rent-wills.animation")) {
            // The wish shown is overwritten by the test, so the outcome does not depend on the one
            // the balloon came with.
            w->setFrame(wish);
        }
        return c;
    }
    void pick(int i) { machine->getItemPane()->setValueIndex(i); }
    std::shared_ptr<kq::vo::VOList> item(int i) { return machine->getItem(i); }
    int itemFrame(int i) { return part<VOAnimation>(item(i), "itm-img")->getFrame(); }

    std::shared_ptr<Rent> rent;
    std::shared_ptr<Rent::Machine> machine;
    std::shared_ptr<Rent::Exit> exit;
};

TEST_F(RentCourse, TheRentalMakesItsMachineExitAndPane) {
    loadRent(2);
    ASSERT_NE(machine->getItemPane(), nullptr);
    EXPECT_EQ(machine->getItems().size(), 2u);
    EXPECT_TRUE(machine->getItemPane()->hasParent(scene.get())) << "the pane is on the floor";
    EXPECT_TRUE(exit->hasParent(scene.get()));
    EXPECT_TRUE(machine->hasParent(scene.get()));
    EXPECT_EQ(exit->getName(), "rent") << "a client wishing the rental is served at its exit";
    EXPECT_EQ(exit->getAnimationName(), "rentexit");
    EXPECT_EQ(machine->getRentTime(), 2000);
    EXPECT_TRUE(vo::Scene::isRentalExit(*exit));
    // Clients wish the rental (its places open with the machine's), never its machine or exit.
    const std::string wishes = " " + scene->getServicesString() + " ";
    EXPECT_NE(wishes.find(" rent "), std::string::npos) << wishes;
    // The second search starts one past the first hit and must find nothing: the rental is offered
    // once, though its exit carries the same name.
    EXPECT_EQ(wishes.find(" rent ", wishes.find(" rent ") + 1), std::string::npos) << wishes;
    EXPECT_EQ(wishes.find(" machine "), std::string::npos) << wishes;
}

TEST_F(RentCourse, AThreePointMachineKeepsOnePointPerPaneItem) {
    for (const auto& [items, letters] : {std::pair<int, std::string>{1, "A"}, {2, "AB"}, {3, "ABC"}}) {
        SCOPED_TRACE(items);
        // The client list is static, so it is emptied before the club is loaded again within the
        // same test.
        vo::Client::Clear();
        loadRent(items);
        std::string kept;
        for (int i = 0; i < machine->getNumOfSrvPoints(); ++i) kept += machine->getPoints().get(i)->getState();
        EXPECT_EQ(kept, letters);
    }
}

TEST_F(RentCourse, TheRentalTakesClientsOnlyWhileTheMachineHasRoom) {
    loadRent(2);
    EXPECT_NE(rent->getFreePoint(), nullptr);
    auto a = clientAt(1.0f, 5.0f);
    auto b = clientAt(1.0f, 6.0f);
    machine->getPoints().get(0)->setClient(a);
    machine->getPoints().get(1)->setClient(b);
    EXPECT_EQ(rent->getFreePoint(), nullptr) << "the machine is full";
    // The qualified call skips the rental's override: its own place is free, so the refusal comes
    // from the machine alone.
    EXPECT_NE(rent->vo::Service::getFreePoint(), nullptr);
}

// Pane size x picked item -> the right item (the two-item pane is the odd one).
struct PickCase {
    int items;
    int wish;
    int picked;
    // With two items the right pick is the other index: wish 0 takes item 1 and wish 1 takes item
    // 0. With one or three items it is the wished index itself.
    bool right;
};

class RentPick : public RentCourse, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RentPick, TheRightItemDependsOnThePaneSize) {
    const PickCase c = GetParam();
    loadRent(c.items);
    auto client = waitingClient(c.wish);
    clearSounds();
    pick(c.picked);
    EXPECT_EQ(machine->getCurItem(), c.picked);
    EXPECT_EQ(played("sound.ButtonClick"), 1);
    EXPECT_TRUE(part<kq::vo::VObject>(item(c.picked), "item-clicked")->visible());
    clickBalloon(client);
    EXPECT_EQ(played("sound.RightItem"), c.right ? 1 : 0);
    EXPECT_EQ(played("sound.WrongItem"), c.right ? 0 : 1);
    EXPECT_EQ(machine->getCurItem(), -1);
    EXPECT_FALSE(part<kq::vo::VObject>(item(c.picked), "item-clicked")->visible());
    EXPECT_FALSE(item(c.picked)->enabled()) << "the item is out";
    EXPECT_EQ(itemFrame(c.picked), 1);
    EXPECT_EQ(client->getBaloon(), nullptr) << "the balloon is cleared";

    step(1100);  // the flight
    // A wrong item is still rented: the client goes to the machine either way, and the joy
    // differs, +0.2 or -0.2.
    EXPECT_NE(machine->getPoint(client), nullptr) << "the client goes to the machine";
    EXPECT_FLOAT_EQ(client->joy(), c.right ? 0.2f : -0.2f);
}

INSTANTIATE_TEST_SUITE_P(Panes, RentPick,
                         ::testing::Values(PickCase{1, 0, 0, true}, PickCase{2, 0, 0, false}, PickCase{2, 1, 0, true},
                                           PickCase{2, 0, 1, true}, PickCase{3, 1, 1, true},
                                           PickCase{3, 1, 2, false}));

// The paced players give the item the balloon shows, which on every rack is the one the rental
// calls right: on the two-item pane too, where it is not the item at the wished frame's index.
TEST_F(RentCourse, ThePacedPlayerGivesTheItemTheRentalCallsRight) {
    for (const auto& [items, wish] : {std::pair<int, int>{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 2}}) {
        SCOPED_TRACE(std::to_string(items) + " items, wish " + std::to_string(wish));
        vo::Client::Clear();
        loadRent(items);
        auto client = waitingClient(wish);
        // The pick is asked from the player's helper rather than worked out here, so a rule that
        // differs between the two shows up as a WrongItem sound.
        const auto wished = test::QuickPlayer::rentWish(client);
        ASSERT_NE(wished.pane, nullptr);
        clearSounds();
        pick(wished.pick);
        clickBalloon(client);
        EXPECT_EQ(played("sound.RightItem"), 1);
        EXPECT_EQ(played("sound.WrongItem"), 0);
    }
}

TEST_F(RentCourse, ARentalRunsFromTheItemToTheMachineToTheExit) {
    loadRent(2);
    auto client = waitingClient(0);
    EXPECT_EQ(stat("rent"), 1.0f);
    pick(1);
    clickBalloon(client);
    ASSERT_TRUE(stepUntil([&] { return client->hasParent(machine.get()); }, 3000)) << "seated at the machine";
    EXPECT_FALSE(item(1)->enabled());
    ASSERT_TRUE(stepUntil([&] { return client->hasParent(exit.get()); }, 5000)) << "on to the exit";
    EXPECT_TRUE(item(1)->enabled()) << "the item is back once the client leaves the machine";
    EXPECT_EQ(itemFrame(1), 0);
    EXPECT_EQ(machine->getPoint(client), nullptr);
    EXPECT_EQ(stat("items_rented"), 1.0f);
    // The charge and the exit's joy come once the exit has served the client, so some time must
    // pass after it is seated.
    step(600);
    EXPECT_EQ(client->getTotalCost(), 20) << "charged at the exit";
    EXPECT_FLOAT_EQ(client->joy(), 0.2f + 0.2f) << "right item, then the exit's joy";
}

// A rental shorter than the walk to the machine: the client still sits down there before it
// goes on to the exit, and leaves the machine's place free behind it. Sent on from halfway, it
// kept its place at the machine for good while its item came back, and a later item found
// the machine full.
TEST_F(RentCourse, ARentalShorterThanTheWalkStillFreesTheMachinesPlace) {
    // The rental time drops from 2000 to 100, while the machine moves from ay 4 to ay 8 and move.t
    // rises from 100 to 600, so the time would run out during the walk.
    loadClub({{"rent-time=\"2000\"", "rent-time=\"100\""},
              {"time=\"400\" cols=\"4\" move.t=\"100\"", "time=\"400\" cols=\"4\" move.t=\"600\""},
              {"<ref.machine name=\"rentmachine\" level=\"0\" ax=\"5\" ay=\"4\"",
               "<ref.machine name=\"rentmachine\" level=\"0\" ax=\"5\" ay=\"8\""}});
    rent = get<Rent>("rent");
    ASSERT_NE(rent, nullptr);
    machine = rent->getMachine();
    exit = rent->getExit();
    auto client = waitingClient(0);
    pick(1);
    clickBalloon(client);
    bool sat = false;
    ASSERT_TRUE(stepUntil([&] {
        // stepUntil asks before each 20 ms step, so the short stay at the machine is remembered
        // here; by the end the client is already at the exit.
        sat = sat || client->hasParent(machine.get());
        return client->hasParent(exit.get());
    }, 30000)) << "on to the exit";
    EXPECT_TRUE(sat) << "seated at the machine first";
    EXPECT_TRUE(machine->getPoint(client) == nullptr) << "its place at the machine kept";
    EXPECT_EQ(machine->getNumOfFreePoints(), machine->getNumOfSrvPoints()) << "every place at the machine is free";
    EXPECT_TRUE(item(1)->enabled());
    EXPECT_FALSE(logged("unable to assign client to machine"));
}

TEST_F(RentCourse, AWaitThatRunsOutDuringTheFlightLeavesUnservedAndTheItemReturns) {
    loadRent(2);
    auto client = waitingClient(1);
    step(4500);
    pick(0);
    clickBalloon(client);
    // 4500 + 700 = 5200 ms is past the 5000 ms wait, while only 700 ms of the flight have gone.
    // The next 600 ms let it land and the item return.
    step(700);  // the waiting slider (5 s) ends while the item flies
    EXPECT_NE(client->getWill(), "rent") << "not served: the client wishes on";
    step(600);
    EXPECT_EQ(machine->getPoint(client), nullptr);
    EXPECT_TRUE(item(0)->enabled());
    EXPECT_EQ(itemFrame(0), 0);
    EXPECT_EQ(client->getTotalCost(), 0);
}

TEST_F(RentCourse, AFullMachineIsLoggedAndTheItemReturns) {
    loadRent(2);
    auto client = waitingClient(1);
    pick(0);
    clickBalloon(client);
    // The places are filled after the click, with the item already in the air, so the lack of room
    // is found only on landing.
    machine->getPoints().get(0)->setClient(clientAt(1.0f, 5.0f));
    machine->getPoints().get(1)->setClient(clientAt(1.0f, 6.0f));
    step(1100);
    EXPECT_TRUE(logged("unable to assign client to machine"));
    EXPECT_TRUE(item(0)->enabled());
    EXPECT_TRUE(client->hasParent(rent.get())) << "the client waits on; the game goes on";
    step(200);
}

TEST_F(RentCourse, AFinishedRentalWaitsWhileTheExitIsTaken) {
    loadRent(2);
    auto client = waitingClient(1);
    pick(0);
    clickBalloon(client);
    ASSERT_TRUE(stepUntil([&] { return client->hasParent(machine.get()); }, 3000));
    auto blocker = clientAt(1.0f, 5.0f);
    exit->getPoints().get(0)->setClient(blocker);
    // 4000 ms is twice the rental time, so the rental is over and the client is held in the
    // machine's queue by the taken exit alone. Its item stays out meanwhile.
    step(4000);
    EXPECT_TRUE(client->hasParent(machine.get())) << "the exit is taken";
    EXPECT_EQ(machine->getQueueSize(), 1);
    EXPECT_FALSE(item(0)->enabled());
    exit->getPoints().get(0)->popClient();
    ASSERT_TRUE(stepUntil([&] { return client->hasParent(exit.get()); }, 3000));
    EXPECT_EQ(machine->getQueueSize(), 0);
    EXPECT_TRUE(item(0)->enabled());
}

TEST_F(RentCourse, AnOutOfRangeItemIsLoggedAndIgnored) {
    loadRent(2);
    machine->setCurItem(1);
    // Index 5 is outside the two items, so the earlier choice of 1 stands; -1 is accepted, as it
    // means that no item is chosen.
    machine->setCurItem(5);
    EXPECT_EQ(machine->getCurItem(), 1);
    EXPECT_TRUE(logged("no pane item 5"));
    machine->setCurItem(-1);
    EXPECT_EQ(machine->getCurItem(), -1);
}

}  // namespace
}  // namespace game::vn::srv
