/*
 * Drives services on a small test floor and checks the whole visit of a client: a point is booked,
 * the client walks over, is served and billed after the service time, and is released to the
 * scene. Most tests build a ClubFloor, make a service from a mask string that sets its points,
 * call assign and then advance time with floor.step in milliseconds. Others call stopServing,
 * process or setState directly to examine one decision without the walk. The later tests cover
 * levels, definitions, placing and drawing. Statistics and the floor projection are set through
 * static calls, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TimerAnimator.h"
#include "engine/ivo/VListButton.h"
#include "game/game/ClientEvent.h"
#include "game/game/PathMover.h"
#include "game/grid/GridObject.h"
#include "game/grid/SubGrid.h"
#include "game/srv/Cashdesk.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "support/TestNodes.h"
#include "game/vo/ClubFloor.h"

namespace game::vn::vo {
namespace {

using game::ClientEvent;
using test::ClubFloor;
using test::WishClient;

// ---- the outcome of one service ----

struct OutcomeCase {
    const char* what;
    const char* service;  // "bar" or "line"
    const char* wish;     // "" for none
    // Passed straight to stopServing; false stands for a service that ended without serving, which
    // must leave joy, cost and tips as they were.
    bool served;
    float joy;            // after, from 0.4
    int32_t cost;
    int32_t tips;
};

// Each row calls stopServing directly, so neither walking nor the service timer plays a part in
// the result.
class StopServing : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(StopServing, BooksTheOutcomeOnTheClient) {
    const OutcomeCase& c = GetParam();
    ClubFloor floor;
    // The last three arguments are the service time in seconds, the cost and the joy; cost 10 and
    // joy 1.0 feed the numbers in the table below.
    auto s = floor.service(c.service, 4, 0, "A", 1.0f, 10, 1.0f);
    auto client = floor.client<WishClient>(0, 0, 0.4f, 0.1f);
    client->wishes(2);
    client->wish(c.wish);
    s->stopServing(client, c.served);
    EXPECT_FLOAT_EQ(client->joy(), c.joy) << c.what;
    EXPECT_EQ(client->getTotalCost(), c.cost) << c.what;
    EXPECT_EQ(client->getTotalTips(), c.tips) << c.what;
}

// Joy starts at 0.4 and moves by steps of 0.2: a fulfilled wish gives 0.6, a wrong or absent wish
// at the bar gives 0.2. Being at "line" with another wish costs no joy, and a client who wants to
// pay is neither charged again nor made unhappy. Only the fulfilled wish books money.
INSTANTIATE_TEST_SUITE_P(
    Service, StopServing,
    ::testing::Values(
        // service.joy 1.0 gives one joy step; 10 x 0.1 x (0.6 / 0.2) + 0.5 gives 3 in tips.
        OutcomeCase{"wished", "bar", "bar", true, 0.6f, 10, 3},
        OutcomeCase{"paying", "bar", "pay", true, 0.4f, 0, 0},
        OutcomeCase{"another wish", "bar", "dance", true, 0.2f, 0, 0},
        OutcomeCase{"no wish", "bar", "", true, 0.2f, 0, 0},
        OutcomeCase{"queue without wish", "line", "bar", true, 0.4f, 0, 0},
        OutcomeCase{"not served", "bar", "bar", false, 0.4f, 0, 0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
        // The text becomes part of the test's name, where googletest accepts only letters, digits
        // and underscores, so "another wish" turns into "another_wish". Two rows must not share
        // the same text, since the names have to be unique.
        std::string n = info.param.what;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

// ---- the course of a service ----

class ServiceCourse : public ::testing::Test {
protected:
    // Must stay declared before bar and client: members are initialised in declaration order, and
    // both are created by calls on this floor.
    ClubFloor floor;
    // Two occupied points at (4, 0) and (5, 0), 2.5 s per service.
    std::shared_ptr<Service> bar = floor.service("bar", 4, 0, "AB", 2.5f, 10, 1.0f);
    std::shared_ptr<WishClient> client = floor.client<WishClient>(0, 0, 0.0f, 0.1f);

    // Walks the client in steps of 10 ms, for at most 1 s, and stops at the first step that makes
    // the service its parent. The small steps matter: the service time runs from the arrival, so a
    // coarse step would blur the limits tested afterwards. A failed ASSERT here leaves only this
    // helper, and the calling test carries on.
    void arrive() {
        for (int i = 0; i < 100 && !client->hasParent(bar.get()); ++i) floor.step(10);
        ASSERT_TRUE(client->hasParent(bar.get()));
    }
};

TEST_F(ServiceCourse, AssignBooksAPointAndSendsTheClientThere) {
    // The ID is built from name, level and a letter for the look: A while empty, B when partly
    // taken, C when full.
    EXPECT_EQ(bar->getAnimationID(), "bar-1-A");
    ASSERT_TRUE(bar->assign(client));
    const auto a = bar->getPoints().get(0);
    EXPECT_EQ(a->getClient(), client);  // booked while the client walks
    EXPECT_EQ(bar->getNumOfFreePoints(), 1);
    EXPECT_EQ(client->getWill(), "bar");  // a listed service becomes the wish
    // The wish moves out of the list of open services when it becomes the will, so only "dance" is
    // left.
    EXPECT_EQ(client->getServices(), std::vector<std::string>{"dance"});
    EXPECT_TRUE(client->isMoving());
    ASSERT_TRUE(client->getMover()->getPath());

    arrive();
    // Served at point A: the pose bar-A, the cell is the point's offset, placed by projection.
    EXPECT_EQ(client->getAnimationID(), "bar-A");
    // Cells are relative to the service once the client stands on it: point A has offset (0, 0)
    // although the bar is at (4, 0) on the floor.
    EXPECT_EQ(client->cell().x, 0.0f);
    EXPECT_EQ(client->cell().y, 0.0f);
    EXPECT_EQ(client->x, 0);
    EXPECT_EQ(bar->getClientCount(), 1);
    EXPECT_FALSE(bar->isFree());
    EXPECT_EQ(bar->getAnimationID(), "bar-1-B");
}

TEST_F(ServiceCourse, ServedAfterTheServiceTime) {
    ASSERT_TRUE(bar->assign(client));
    arrive();
    // Brackets the 2500 ms service time: at 2480 ms nothing may be booked yet, and 40 ms later, at
    // 2520 ms, the cost of 10 must be there.
    floor.step(2480);
    EXPECT_EQ(client->getTotalCost(), 0);
    floor.step(40);
    EXPECT_EQ(client->getTotalCost(), 10);
    EXPECT_FLOAT_EQ(client->joy(), 0.2f);
    // The next wish is shown; the client waits at the service.
    EXPECT_TRUE(client->getBaloon());
    EXPECT_TRUE(client->getJoyTicker()->started());
}

TEST_F(ServiceCourse, OnePointShowsFullAtOnceAndIdleAfterTheDeparture) {
    auto golf = floor.service("dance", 2, 2, "a");
    ASSERT_TRUE(golf->assign(client));
    // Booking the only point already makes the service full, so the look jumps from A to C before
    // the client has arrived and never passes through B.
    EXPECT_EQ(golf->getAnimationID(), "dance-1-C");
    for (int i = 0; i < 100 && !client->hasParent(golf.get()); ++i) floor.step(10);
    ASSERT_TRUE(client->hasParent(golf.get()));
    EXPECT_EQ(golf->getAnimationID(), "dance-1-C");
    floor.step(1100);
    EXPECT_EQ(golf->getAnimationID(), "dance-1-C");
    // Frees the point, sets the look back and makes the scene the client's parent again, all
    // within this call and without a further step.
    client->releaseService();
    EXPECT_EQ(golf->getAnimationID(), "dance-1-A");
    EXPECT_TRUE(golf->isFree());
    EXPECT_TRUE(client->hasParent(floor.scene.get()));
    // Back in floor cells: the point's offset plus the footprint origin.
    EXPECT_EQ(client->cell().x, 2.0f);
    EXPECT_EQ(client->cell().y, 2.0f);
}

TEST_F(ServiceCourse, AssignRefusesAFullServiceAndItsOwnClient) {
    ASSERT_TRUE(bar->assign(client));
    // One of the two points is still free here, so the refusal comes from the client already
    // holding a point, not from lack of room.
    EXPECT_FALSE(bar->canAssign(client));
    EXPECT_FALSE(bar->assign(client));
    auto second = floor.client<WishClient>(0, 1);
    ASSERT_TRUE(bar->assign(second));
    // Two bookings fill both points, and the look is C although no step has run and neither client
    // needs to have arrived.
    EXPECT_EQ(bar->getAnimationID(), "bar-1-C");
    auto third = floor.client<WishClient>(0, 2);
    // Set before the attempt so that the checks below can tell that a refused assign leaves the
    // wish alone and starts no walk.
    third->wish("dance");
    EXPECT_FALSE(bar->assign(third));
    EXPECT_EQ(third->getWill(), "dance");
    EXPECT_FALSE(third->isMoving());
    EXPECT_EQ(bar->getNumOfFreePoints(), 0);
}

TEST_F(ServiceCourse, ADelayedEventForADeletedClientIsHarmless) {
    ASSERT_TRUE(bar->assign(client));
    arrive();
    // Deleted while the 2500 ms service is running; the 3000 ms step then passes the moment at
    // which it would have been billed.
    client->deleteVO();
    floor.step(3000);
    EXPECT_EQ(client->getTotalCost(), 0);
    EXPECT_EQ(Client::CountClients(), 0);
    // An event whose client is gone altogether is taken and ignored.
    auto ghost = std::make_shared<ClientEvent>(std::weak_ptr<kq::core::Object>(), bar, ClientEvent::SERVED);
    // True means the event was taken. The event holds its client weakly, so process has to cope
    // with an empty reference.
    EXPECT_TRUE(bar->process(ghost));
}

TEST_F(ServiceCourse, ClientEventsFromOthersAreNotTaken) {
    kq::test::LogCapture log;
    auto notAClient = std::make_shared<kq::test::TestBox>();
    // A sender that is not a client is refused and leaves exactly one error line in the log.
    EXPECT_FALSE(bar->process(std::make_shared<ClientEvent>(notAClient, bar, ClientEvent::ARRIVED)));
    EXPECT_EQ(log.lines('E').size(), 1u);
    // Here the sender is a real client, but PAY is not an event that the service takes.
    EXPECT_FALSE(bar->process(std::make_shared<ClientEvent>(client, bar, ClientEvent::PAY)));
    // SERVED for a client that is not at the service: taken, nothing booked.
    EXPECT_TRUE(bar->process(std::make_shared<ClientEvent>(client, bar, ClientEvent::SERVED)));
    EXPECT_EQ(client->getTotalCost(), 0);
}

TEST(Service, ServiceTimeInMilliseconds) {
    ClubFloor floor;
    auto s = floor.service("bar", 4, 0, "A", 2.5f);
    auto c = floor.client<WishClient>(3, 0);
    ASSERT_TRUE(s->assign(c));
    ASSERT_TRUE(c->hasParent(s.get()));  // standing in front: it arrives at once
    // The timer is added on arrival, so it can be inspected without advancing the floor; 2.5 s
    // must appear as 2500 ms.
    ASSERT_EQ(s->getTasks().size(), 1);
    const auto timer = std::dynamic_pointer_cast<kq::core::TimerAnimator>(s->getTasks().get(0));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getLoopTime(), 2500);
}

// ---- the present statistic ----

struct PresentCase {
    // Stored as the "present-pane" upgrade; for an empty text the test stores no upgrade at all.
    const char* pane;
    float before;
    int32_t clients;
    float after;
};

// The statistic goes from 0 to 1 when the pane is 4 or 5 and at least five points are taken. Pane
// 3, four clients, a missing pane or the non-numeric "x" leave it at 0. A value of 2 is kept, and
// with six clients the sixth does not raise it to 2.
TEST(Service, FiveOccupiedPointsRaiseThePresentStatisticOnce) {
    const std::vector<PresentCase> cases{
        {"4", 0.0f, 5, 1.0f}, {"4", 0.0f, 4, 0.0f}, {"3", 0.0f, 5, 0.0f}, {"4", 2.0f, 5, 2.0f}, {"", 0.0f, 5, 0.0f},
        {"x", 0.0f, 6, 0.0f}, {"5", 0.0f, 6, 1.0f}};
    for (const auto& c : cases) {
        ClubFloor floor;
        if (*c.pane) floor.storage->put("upgrades", "present-pane", c.pane);
        // Set through a static call, not on the floor, so each case states its own starting value
        // instead of relying on what the previous case left.
        stats::StatsManager::set("stats", "present", c.before);
        // Six letters give six points, enough for the largest case.
        auto s = floor.service("bar", 0, 0, "abcdef");
        for (int32_t i = 0; i < c.clients; ++i) ASSERT_TRUE(s->assign(floor.client(0, 3)));
        EXPECT_EQ(ClubFloor::stat("present"), c.after) << c.pane << " " << c.before << " " << c.clients;
    }
}

// ---- placing, drawing, highlight ----

TEST(Service, ChildrenArePlacedByGridOffset) {
    ClubFloor floor;
    auto s = floor.service("bar", 0, 0, "a");
    auto picture = std::make_shared<kq::test::TestBox>("p", 1, 2, 7, 5, 5);
    s->add(picture);
    // Column 1, row 2 projects to (20, 10), depth 10; a plain picture takes that depth.
    EXPECT_EQ(picture->x, 20);
    EXPECT_EQ(picture->y, 10);
    EXPECT_EQ(picture->z, 10);

    // Same box as above but also a GridObject, which is what makes add keep its depth: 10 from the
    // projection plus its own 7 gives 17.
    struct Piece : public kq::test::TestBox, public grid::GridObject {
        using TestBox::TestBox;
    };
    auto piece = std::make_shared<Piece>("g", 1, 2, 7, 5, 5);
    s->add(piece);
    EXPECT_EQ(piece->z, 17);  // a grid object keeps its own depth on top
}

TEST(Service, HighlightOnlyWhileAimingAtIt) {
    ClubFloor floor;
    auto s = floor.service("bar", 0, 0, "AA");
    // Uses a fresh recorder for each call, so the count covers a single draw and nothing from
    // earlier ones.
    auto outline = [&] {
        kq::test::RecordingRender render;
        s->draw(render, 0, 0);
        return render.lines("fillPolygon").size();
    };
    // Without a cash desk nothing caps the state.
    s->setState(2);
    EXPECT_EQ(outline(), 1u);

    auto desk = std::make_shared<srv::Cashdesk>();
    desk->setID("cashdesk");
    // The qualified name calls the list's add directly and bypasses any add that Scene defines
    // itself.
    floor.scene->kq::vo::VOList::add(desk);
    // State 2 is requested again after each change around the service, because whether it is
    // granted depends on the desk and on the client held at that time.
    s->setState(2);
    EXPECT_EQ(outline(), 0u);  // no client held, no present picked

    floor.scene->setFocusClient(floor.client(3, 3));
    s->setState(2);
    EXPECT_EQ(outline(), 1u);
}

TEST(Service, DecorNamesAndText) {
    EXPECT_TRUE(Service::isDecor("woofer-s-right"));
    EXPECT_TRUE(Service::isDecor("line"));
    EXPECT_FALSE(Service::isDecor("bar"));
    ClubFloor floor;
    auto s = floor.service("clubsign", 2, 1, "X");
    EXPECT_TRUE(s->isDecor());
    // rfind with position 0 matches only at the start, so this is a prefix test; the name is
    // printed in capitals.
    EXPECT_EQ(s->toString().rfind("CLUBSIGN[x=", 0), 0u);
}

TEST(Service, DefinitionsChangeTheServiceAndMissingOnesChangeNothing) {
    ClubFloor floor;
    // Definitions are looked up by the full animation ID, so this cost applies only once the look
    // becomes B.
    floor.def("bar-1-B")->set("service.cost", 25);
    auto s = floor.service("bar", 0, 0, "aa", 1.0f, 10);
    EXPECT_EQ(s->getCost(), 10.0f);
    s->setAnimation("B");
    EXPECT_EQ(s->getAnimationID(), "bar-1-B");
    EXPECT_EQ(s->getCost(), 25.0f);
    s->setAnimation("C");  // no such definition
    EXPECT_EQ(s->getAnimationID(), "bar-1-C");
    // A look without a definition keeps the last values, here 25 from look B, and does not return
    // to the initial 10.
    EXPECT_EQ(s->getCost(), 25.0f);
    EXPECT_EQ(s->getNumOfSrvPoints(), 2);
}

TEST(Service, TheBalloonPlaceStaysUntilADefinitionGivesAnother) {
    ClubFloor floor;
    // The ID without a letter is the base definition, read when the service is created; the ones
    // with a letter are applied on a change of look.
    const auto base = floor.def("bar-1");
    base->set("balloon.x", 6);
    base->set("balloon.y", -170);
    floor.def("bar-1-B")->set("service.cost", 25);  // a look that names no balloon place
    floor.def("bar-1-C")->set("balloon.y", -90);
    auto s = floor.service("bar", 0, 0, "aa", 1.0f, 10);
    EXPECT_EQ(s->getBalloonPos().x, 6);
    EXPECT_EQ(s->getBalloonPos().y, -170);
    s->setAnimation("B");
    EXPECT_EQ(s->getBalloonPos().x, 6) << "a change of look keeps the place";
    EXPECT_EQ(s->getBalloonPos().y, -170);
    s->setAnimation("C");
    // The coordinates are taken over one by one: look C names only y, so x stays 6 while y goes
    // from -170 to -90.
    EXPECT_EQ(s->getBalloonPos().x, 6);
    EXPECT_EQ(s->getBalloonPos().y, -90);
}

TEST(Service, ImpossibleClientCountsAreReported) {
    ClubFloor floor;
    auto s = floor.service("bar", 0, 0, "a");
    // Adds the clients directly, past assign and its check for free points; that is how two
    // clients get onto a service with one point.
    s->add(floor.client(0, 3));
    EXPECT_FALSE(s->isFree());
    s->add(floor.client(0, 3));
    EXPECT_THROW(s->isFree(), kq::core::Exception);
}

}  // namespace
}  // namespace game::vn::vo

namespace game::vn::vo {
namespace {

TEST(Service, LevelComesFromTheOwnedUpgradeUnlessTheElementGivesOne) {
    test::ClubFloor floor;
    // The level is kept as text in the storage and read as a number by init when the attributes
    // name no level.
    floor.storage->put("upgrades", "bar", "3");
    kq::xml::Attributes a;
    a.set("name", "bar");
    a.set("grid.w", 1);
    a.set("grid.h", 1);
    a.set("mask.0", "A");
    a.set("balloon.x", 4);
    a.set("balloon.y", -30);
    auto owned = std::make_shared<Service>();
    owned->init(a, floor.res);
    EXPECT_EQ(owned->getLevel(), 3);
    EXPECT_EQ(owned->getAnimationID(), "bar-3-A");
    EXPECT_EQ(owned->getBalloonPos().x, 4);
    EXPECT_EQ(owned->getBalloonPos().y, -30);
    // Changes the same attributes after the first service was initialised; now the element's 2
    // wins over the stored 3.
    a.set("level", 2);
    auto given = std::make_shared<Service>();
    given->init(a, floor.res);
    EXPECT_EQ(given->getLevel(), 2);
    // A second init keeps the level once known.
    a.set("level", 5);
    given->init(a, floor.res);
    EXPECT_EQ(given->getLevel(), 2);
}

TEST(Service, ClientsInAPointsPolygonAreDrawnAgainInFrontOfTheFurniture) {
    test::ClubFloor floor;
    kq::xml::Attributes a;
    a.set("name", "bar");
    a.set("id", "bar");
    a.set("ax", 4);
    a.set("ay", 0);
    a.set("grid.w", 2);
    a.set("grid.h", 1);
    a.set("mask.0", "AB");
    a.set("level", 1);
    a.set("B.overz", "");
    // The two lists pair up into corners (0,0), (30,0), (30,20) and (0,20), a rectangle of 30 by
    // 20.
    a.set("B.overz.x", "0 30 30 0");
    a.set("B.overz.y", "0 0 20 20");
    auto s = std::make_shared<Service>();
    s->init(a, floor.res);
    floor.scene->add(s);
    auto first = floor.client(3, 0);
    auto second = floor.client(3, 0);
    // Points are booked in order, so the first client gets A and the second gets B, the point with
    // the polygon.
    ASSERT_TRUE(s->assign(first));
    ASSERT_TRUE(s->assign(second));
    floor.step(800);  // the second walks round the first point
    ASSERT_TRUE(first->hasParent(s.get()));
    ASSERT_TRUE(second->hasParent(s.get()));
    kq::test::RecordingRender render;
    s->draw(render, 0, 0);
    // Only point B has a polygon: one clip, and its client drawn once more inside it.
    EXPECT_EQ(render.lines("clip").size(), 1u);
    EXPECT_EQ(render.faults(), 0);
}

}  // namespace
}  // namespace game::vn::vo

namespace game::vn::vo {
namespace {

TEST(Service, TheOutlineIsTheProjectedFootprintRedWhenFull) {
    test::ClubFloor floor;
    // Two columns by one row at (0, 0): corners (0,0) (2,0) (2,1) (0,1) project to
    // (row * 10, column * 10).
    auto s = floor.service("bar", 0, 0, "AA");
    s->setState(2);
    kq::test::RecordingRender render;
    s->drawOutline(render, 100, 50);
    EXPECT_EQ(render.lines("setColor"), std::vector<std::string>{"setColor 0x5500ff00"});
    ASSERT_EQ(render.lines("fillPolygon").size(), 1u);
    EXPECT_NE(render.lines("fillPolygon")[0].find(" 4"), std::string::npos);
    // Setting the look is enough to count as full: no client is assigned here, yet the colour
    // changes from green to red.
    s->setAnimation("C");
    kq::test::RecordingRender full;
    s->drawOutline(full, 0, 0);
    EXPECT_EQ(full.lines("setColor"), std::vector<std::string>{"setColor 0x55ff0000"});
    // Not aiming: nothing.
    s->setState(1);
    kq::test::RecordingRender idle;
    s->drawOutline(idle, 0, 0);
    EXPECT_TRUE(idle.lines().empty());
}

// ---- parts placed on a floor whose projection translates ----

TEST(ServiceParts, SitRelativeToTheServiceWhereverTheFloorIsTranslated) {
    // The scene places a service at its projected cell; its parts and the clients on it are
    // cell offsets from there, so the floor's translation must not count for them again.
    kq::xml::Attributes floor;
    // The translation is given in cells: 5 and 7 cells of 10 move the floor's origin to (50, 70).
    floor.set("grid.cell", "10");
    floor.set("grid.translate.x", "5");
    floor.set("grid.translate.y", "7");
    Scene::initMatrix(floor);
    auto service = std::make_shared<Service>();
    service->move(300, 200, 0);
    auto origin = std::make_shared<kq::test::TestBox>();
    auto offset = std::make_shared<kq::test::TestBox>();
    offset->move(1, 2, 0);  // column 1, row 2
    service->add(origin);
    service->add(offset);
    EXPECT_EQ(origin->x, 0);
    EXPECT_EQ(origin->y, 0);
    EXPECT_EQ(offset->x, 20) << "the row goes to x";
    EXPECT_EQ(offset->y, 10);
    EXPECT_EQ(origin->getAbsRect().x, 300);
    // A client standing on the service, and one on the floor.
    auto seated = std::make_shared<Client>();
    service->add(seated);
    // Set after the client was added, so its cell is read as an offset within the service: row 2
    // gives x 20, column 1 gives y 10.
    seated->setCell(1.0f, 2.0f);
    EXPECT_EQ(seated->x, 20);
    EXPECT_EQ(seated->y, 10);
    auto walking = std::make_shared<Client>();
    walking->setCell(1.0f, 2.0f);
    EXPECT_EQ(walking->x, 50 + 20) << "on the floor the translation counts";
    EXPECT_EQ(walking->y, 70 + 10);
    // The projection is shared by the whole program, so it is reset here; otherwise later tests
    // would place things with this translation. The checks above are all EXPECT, so a failed one
    // does not skip this line.
    Scene::initMatrix(kq::xml::Attributes());
}

}  // namespace
}  // namespace game::vn::vo
