/*
 * Checks the club's client: its wish count from the level parameters, joy and patience, tips, the
 * draw of the next wish, the balloon and the signs, and its coming to and leaving a service. Apart
 * from the particle stopper and the chunk weights, the tests work on a ClubFloor, which makes
 * clients from a cell, a start joy, a tip rate and a seed; floor.step() then moves the time on.
 * Random results are checked over a run of fixed seeds, so they repeat. The client list is static
 * in Client, so clients still listed can weigh on the wishes of others.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TimerAnimator.h"
#include "engine/event/Events.h"
#include "engine/ivo/VListButton.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOParticles.h"
#include "engine/vo/VOString.h"
#include "game/game/ClientEvent.h"
#include "game/game/PathMover.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "engine/util/Utf16.h"
#include "game/vo/ClubFloor.h"
#include "headless/FakeImage.h"

namespace game::vn::vo {
namespace {

using game::ClientEvent;
using test::ClubFloor;
using test::WishClient;

// The texts of the signs a client shows (its text children), in order.
std::vector<std::string> signs(Client& c) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < c.size(); ++i) {
        const auto child = c.get(i);
        auto* s = dynamic_cast<kq::vo::VOString*>(child.get());
        // An element that no longer has the client as its parent is not counted, and a sign
        // without a string counts as "".
        if (s != nullptr && child->hasParent(&c)) out.push_back(s->getString().value_or(""));
    }
    return out;
}

// ---- init and the level parameters ----

struct CountCase {
    // Service names separated by spaces, as the level parameter "services" holds them.
    const char* services;
    int32_t min;
    int32_t max;
    const char* error;  // nullptr: no error
};

// The minimum may exceed neither the number of listed services nor the maximum. 3 to 4 wishes
// break the first rule with two services; 2 to 1 fits the two services and breaks the second.
TEST(Client, ContradictoryLevelParametersAreRunTimeErrors) {
    const std::vector<CountCase> cases{
        {"bar dance", 3, 4, Client::ERROR_MIN_SERVICES},
        {"bar dance", 2, 1, Client::ERROR_MIN_MAX},
        {" ", 1, 1, Client::ERROR_MIN_SERVICES},  // the default lists no service
        {"bar  dance", 2, 2, nullptr},            // empty pieces are dropped
        {"bar", 0, 0, nullptr}};
    for (const auto& c : cases) {
        // A floor for each row, so no parameter of the row before is left over.
        ClubFloor floor;
        floor.screen->params()->set("services", c.services);
        floor.screen->params()->set("min.client.service.count", c.min);
        floor.screen->params()->set("max.client.service.count", c.max);
        if (c.error) {
            try {
                floor.client(0, 0);
                // Reached only when nothing was thrown. It does not end the test, so the remaining
                // rows still run.
                ADD_FAILURE() << c.services << " " << c.min << " " << c.max;
            } catch (const kq::core::Exception& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        } else {
            EXPECT_NO_THROW(floor.client(0, 0));
        }
    }
}

TEST(Client, WishCountLiesBetweenMinAndTheSmallerOfMaxAndTheServices) {
    ClubFloor floor;
    floor.screen->params()->set("services", "bar dance golf");
    floor.screen->params()->set("min.client.service.count", 1);
    floor.screen->params()->set("max.client.service.count", 9);
    std::set<int32_t> seen;
    // The maximum of 9 is cut to the three listed services. Comparing the whole set shows two
    // things: no seed gives 0 or 4, and each of 1, 2 and 3 does come up.
    for (uint64_t seed = 1; seed < 60; ++seed) seen.insert(floor.client(0, 0, 0.0f, 0.1f, seed)->getSrvCount());
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}

TEST(Client, WithoutWishesTheFirstWishIsPay) {
    ClubFloor floor;
    floor.service("bar", 4, 0, "A");
    auto c = floor.client(0, 0);
    EXPECT_EQ(c->getSrvCount(), 0);
    c->showBaloon();
    EXPECT_EQ(c->getWill(), "pay");
    // The pay wish takes the count from 0 to -1.
    EXPECT_EQ(c->getSrvCount(), -1);
    EXPECT_EQ(ClubFloor::stat("wish_pay"), 1.0f);
}

TEST(Client, StepTimeNeedsAtLeastTenMilliseconds) {
    ClubFloor floor;
    for (int32_t moveTime : {9, 0, -50}) {
        kq::xml::Attributes a;
        a.set("move.t", moveTime);
        auto c = std::make_shared<Client>();
        // The client joins the scene before init, the order in which the scene makes its clients.
        floor.scene->add(c);
        EXPECT_THROW(c->init(a, floor.res), kq::core::Exception) << moveTime;
    }
    // A cols of 0 is refused too, here with move.t left out, so the error cannot come from the
    // step time.
    kq::xml::Attributes noColumns;
    noColumns.set("cols", 0);
    auto c = std::make_shared<Client>();
    floor.scene->add(c);
    EXPECT_THROW(c->init(noColumns, floor.res), kq::core::Exception);
}

TEST(Client, StepTimeSpreadsTenPercent) {
    ClubFloor floor;
    std::set<int64_t> steps;
    for (uint64_t seed = 1; seed < 200; ++seed) {
        // The set is sorted, so its ends are the shortest and the longest step. The seeds have to
        // reach both: a draw of 0 gives 90 and a draw of 19 gives 109, while 110 stays out of
        // reach.
        steps.insert(floor.client(0, 0, 0.0f, 0.1f, seed)->getMover()->getTimer()->getLoopTime());
    }
    // move.t 100: 100 + [0, 20) - 10.
    EXPECT_EQ(*steps.begin(), 90);
    EXPECT_EQ(*steps.rbegin(), 109);
}

// ---- joy ----

TEST(Client, PatienceTicksLowerTheJoyUntilTheClientIsLost) {
    ClubFloor floor;
    // From -0.6 there are two ticks of 0.2 to go, one a second: -0.8 after the first and -1 after
    // the second, which is where the client is lost.
    auto c = floor.client(0, 0, -0.6f);
    c->startWaiting();
    floor.step(1010);
    EXPECT_FLOAT_EQ(c->joy(), -0.8f);
    EXPECT_EQ(signs(*c), std::vector<std::string>{"-1"});
    // A low joy alone sends nothing; the event comes only with -1.
    EXPECT_FALSE(kq::event::Events::hasItems());
    floor.step(1020);
    EXPECT_EQ(c->joy(), -1.0f);
    ASSERT_TRUE(kq::event::Events::hasItems());
    // Popped instead of dispatched, so the scene does not act on the event and its handler and
    // source can be looked at.
    const auto item = kq::event::Events::pop();
    const auto lost = std::dynamic_pointer_cast<ClientEvent>(item->event);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->getID(), ClientEvent::LOST);
    EXPECT_EQ(lost->getSource(), c);
    EXPECT_EQ(item->handler, floor.scene);
    // The patience timer is off: no more ticks.
    EXPECT_FALSE(c->getJoyTicker()->started());
    floor.step(3000);
    EXPECT_FALSE(kq::event::Events::hasItems());
    EXPECT_EQ(c->joy(), -1.0f);
}

struct JoyCase {
    float from;
    float delta;
    float to;
    const char* sign;  // "" for none
};

// A sign counts steps of 0.2 in the delta asked for, not in the change made: from 0.9 by 0.4 the
// joy stops at 1.0 and the sign still says "+2". Less than one step, such as 0.1 or -0.19, moves
// the joy without a sign.
TEST(Client, JoyStaysInRangeAndSignsCountSteps) {
    const std::vector<JoyCase> cases{{0.0f, -0.2f, -0.2f, "-1"}, {0.0f, 0.4f, 0.4f, "+2"}, {0.9f, 0.4f, 1.0f, "+2"},
                                     {-0.9f, -0.6f, -1.0f, "-3"}, {0.0f, 0.1f, 0.1f, ""},    {0.5f, -0.19f, 0.31f, ""}};
    ClubFloor floor;
    for (const auto& c : cases) {
        auto client = floor.client(0, 0, c.from);
        client->incJoy(c.delta);
        EXPECT_FLOAT_EQ(client->joy(), c.to) << c.from << " " << c.delta;
        const auto shown = signs(*client);
        EXPECT_EQ(shown, *c.sign ? std::vector<std::string>{c.sign} : std::vector<std::string>{})
            << c.from << " " << c.delta;
    }
    auto client = floor.client(0, 0);
    // The whole number counts steps, unlike the float above: 2 steps of 0.2 make 0.4.
    client->incJoy(2);
    EXPECT_FLOAT_EQ(client->joy(), 0.4f);
    // A sign rises, fades and goes after a second.
    EXPECT_EQ(signs(*client), std::vector<std::string>{"+2"});
    // (Without patience ticks, which would show signs of their own.)
    client->stopJoyTicker();
    floor.step(1050);
    EXPECT_TRUE(signs(*client).empty());
}

struct TipsCase {
    int32_t cost;
    float tips;
    float joy;   // before the service
    // Added to the joy before the tips are worked out, so a service that displeases can cost the
    // whole tip.
    float dJoy;
    // The tips of the last service; the total sums them over the client's services.
    int32_t local;
    int32_t total;
};

// The last factor is the joy after the service in steps of 0.2: joy 0.6 counts 3 and joy 1 counts
// 5. The added 0.5 rounds to the nearest whole number, as the cast cuts off the rest.
TEST(Client, TipsFromCostRateAndJoy) {
    const std::vector<TipsCase> cases{
        {10, 0.1f, 0.4f, 0.2f, 3, 3},   // joy 0.6: (int)(10 x 0.1 x 3 + 0.5)
        {10, 0.1f, 0.0f, 0.0f, 0, 0},   // joy 0: no tips
        {10, 0.1f, 0.2f, -0.4f, 0, 0},  // joy below 0 after the service
        {7, 0.25f, 1.0f, 0.0f, 9, 9},   // 7 x 0.25 x 5 + 0.5 = 9.25
        {3, 0.1f, 0.2f, 0.0f, 0, 0},    // 0.3 + 0.5 = 0.8 truncates to 0
        {0, 0.5f, 1.0f, 0.0f, 0, 0}};
    ClubFloor floor;
    for (const auto& c : cases) {
        // A new client for each row, so the totals start at 0 and must equal the one service.
        auto client = floor.client(0, 0, c.joy, c.tips);
        client->setServed(c.cost, c.dJoy);
        EXPECT_EQ(client->getLocalTips(), c.local) << c.cost << " " << c.tips << " " << c.joy;
        EXPECT_EQ(client->getTotalTips(), c.total);
        EXPECT_EQ(client->getTotalCost(), c.cost);
    }
}

TEST(Client, JoyRisesStepByStepWithAPresent) {
    ClubFloor floor;
    auto c = floor.client(0, 0, 0.5f);
    c->startWaiting();
    // Adds 0.2 every 100 ms: 0.7, 0.9, then 1.0, where the range ends it. The patience timer rests
    // meanwhile, or its ticks would pull against the rise, and runs again once the joy is full.
    c->animateJoyIncrement(100);
    EXPECT_TRUE(c->isAnimatingJoy());
    EXPECT_FALSE(c->getJoyTicker()->started());
    floor.step(110);
    EXPECT_FLOAT_EQ(c->joy(), 0.7f);
    EXPECT_FALSE(c->getJoyTicker()->started());
    floor.step(400);
    EXPECT_EQ(c->joy(), 1.0f);
    EXPECT_FALSE(c->isAnimatingJoy());
    EXPECT_TRUE(c->getJoyTicker()->started());
}

TEST(Client, ParticleStopperEndsTheEmission) {
    auto particles = std::make_shared<kq::vo::VOParticles>();
    particles->setStarted(true);
    // Driven by hand, without a timer: being halfway changes nothing, only finish() stops the
    // particles.
    Client::ParticleStopper stopper(particles);
    stopper.animate(0.5f);
    EXPECT_TRUE(particles->isStarted());
    stopper.finish();
    EXPECT_FALSE(particles->isStarted());
    EXPECT_TRUE(stopper.finished());
}

// ---- wishes ----

class Wishes : public ::testing::Test {
protected:
    ClubFloor floor;

    // The wish a client of each seed draws, counted.
    std::map<std::string, int> draws(int n = 200) {
        std::map<std::string, int> out;
        for (uint64_t seed = 1; seed <= static_cast<uint64_t>(n); ++seed) {
            auto c = floor.client(0, 3, 0.0f, 0.1f, seed);
            ++out[c->getRandomService()];
            // Takes the client off the list, so each seed draws against the same competition.
            c->deleteVO();
        }
        return out;
    }
    // A client (not drawing) whose wish is `w`.
    void wishing(const std::string& w) {
        auto c = floor.client<WishClient>(0, 3);
        c->wish(w);
        others.push_back(c);
    }
    // Keeps the competitors alive: a destroyed client leaves the client list, and its wish would
    // stop counting.
    std::vector<std::shared_ptr<Client>> others;
};

TEST_F(Wishes, WithoutCompetitionTheFirstListedServiceIsWished) {
    floor.service("bar", 0, 0, "A");
    floor.service("dance", 2, 0, "A");
    // Weights 1 and 1: sum = 1 + r < 2, so k = 1 and the first ranked is taken.
    EXPECT_EQ(draws(), (std::map<std::string, int>{{"bar", 200}}));
}

TEST_F(Wishes, ServicesOthersWishForWeighLess) {
    floor.service("bar", 0, 0, "A");
    // Two A's in the mask make two points. A weight is 1 less the number of clients wishing for
    // the service divided by its points, so one rival takes only half of it.
    floor.service("dance", 2, 0, "AA");
    wishing("bar");  // bar: 1 - 1/1 = 0
    EXPECT_EQ(draws(), (std::map<std::string, int>{{"dance", 200}}));
    wishing("dance");  // dance: 1 - 1/2 = 0.5, still ranked first
    EXPECT_EQ(draws(), (std::map<std::string, int>{{"dance", 200}}));
}

TEST_F(Wishes, WhenEveryWeightIsZeroTheDrawIsUniform) {
    // With a single service of weight 0 the draw still has to give a name, and "bar" is the only
    // one.
    floor.screen->params()->set("services", "bar");
    floor.service("bar", 0, 0, "A");
    wishing("bar");
    EXPECT_EQ(draws(50), (std::map<std::string, int>{{"bar", 50}}));

    ClubFloor two;
    two.service("bar", 0, 0, "A");
    two.service("dance", 2, 0, "A");
    // One point and one rival each bring both weights to 0.
    for (const char* w : {"bar", "dance"}) {
        auto c = two.client<WishClient>(0, 3);
        c->wish(w);
        others.push_back(c);
    }
    std::map<std::string, int> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) ++seen[two.client(0, 3, 0.0f, 0.1f, seed)->getRandomService()];
    ASSERT_EQ(seen.size(), 2u);
    // An even draw gives about 100 of 200 to each; 60 leaves room for chance but would catch a
    // draw that favours one service.
    EXPECT_GT(seen["bar"], 60);
    EXPECT_GT(seen["dance"], 60);
}

TEST_F(Wishes, ALargerTotalWeightSharesTheDrawAmongTheFirstRanked) {
    floor.screen->params()->set("services", "bar dance golf");
    floor.service("bar", 0, 0, "A");
    floor.service("dance", 2, 0, "A");
    floor.service("golf", 4, 0, "A");
    // sum = 1 + r + r^2 reaches 2 for r above 0.618: then the first two share the draw.
    const auto seen = draws(300);
    // k is the whole part of the sum. At r = 0.5 the sum is 1.75 and only "bar" can come; at r =
    // 0.8 it is 2.44 and "dance" joins in. "golf" would need a sum of 3, which r below 1 cannot
    // reach.
    EXPECT_EQ(seen.count("golf"), 0u);
    ASSERT_EQ(seen.size(), 2u);
    // "bar" has the draws with k = 1 to itself and a share of the others, so it must lead.
    EXPECT_GT(seen.at("bar"), seen.at("dance"));
}

TEST_F(Wishes, AFixedSeedRepeatsTheDraws) {
    floor.screen->params()->set("services", "bar dance golf");
    floor.service("bar", 0, 0, "A");
    floor.service("dance", 2, 0, "A");
    floor.service("golf", 4, 0, "A");
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (auto* out : {&first, &second}) {
        auto c = floor.client(0, 3, 0.0f, 0.1f, 42);
        // Twenty draws in a row, so that the random state carried from one draw to the next is
        // compared too.
        for (int i = 0; i < 20; ++i) out->push_back(c->getRandomService());
    }
    EXPECT_EQ(first, second);
}

// A balloon hidden for want of room comes back when there is room; one the client hid
// itself (served, leaving) stays hidden whatever the room.
TEST_F(Wishes, ACrowdedBalloonReturnsOnlyIfTheClientShowedIt) {
    floor.service("bar", 0, 0, "A");
    struct Case {
        const char* label;
        bool hiddenByClient;  // before the crowding
        bool hiddenByClientWhileCrowded;
        bool visibleAfterRoom;
    };
    const std::vector<Case> cases = {
        {"shown, crowded, room again", false, false, true},
        {"hidden by the client first", true, false, false},
        {"hidden by the client while crowded", false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        auto c = floor.client(0, 3);
        c->showBaloon();
        ASSERT_TRUE(c->getBaloon());
        if (k.hiddenByClient) c->hideBaloon();
        c->setBalloonCrowded(true);
        EXPECT_FALSE(c->getBaloon()->visible());
        if (k.hiddenByClientWhileCrowded) c->hideBaloon();
        // Two conditions are kept apart: whether the client wants the balloon shown and whether
        // there is room. Ending the crowding lifts only the second, so a hideBaloon() made before
        // or during it still holds.
        c->setBalloonCrowded(false);
        EXPECT_EQ(c->getBaloon()->visible(), k.visibleAfterRoom);
        EXPECT_FALSE(c->isBalloonCrowded());
    }
}

TEST_F(Wishes, TheBalloonShowsTheWishAndCountsIt) {
    floor.files->addImage("wills.png", std::make_shared<kq::test::FakeImage>(20, 10, "wills"));
    // The first child of the definition is the wish picture. Two columns of the 20 wide image give
    // one frame for each of the two services. The definition is changed before the balloon is made
    // from it.
    floor.res->getRefData("baloon")->getChilds()[0]->set("src", "wills.png");
    floor.res->getRefData("baloon")->getChilds()[0]->set("cols", 2);
    // Exactly one wish, so the second showBaloon() must come to "pay".
    floor.screen->params()->set("min.client.service.count", 1);
    floor.screen->params()->set("max.client.service.count", 1);
    floor.service("bar", 0, 0, "A");
    floor.service("dance", 2, 0, "A");
    wishing("bar");  // so the wish is "dance", the second picture of the balloon
    auto c = floor.client(0, 3);
    c->showBaloon();
    EXPECT_EQ(c->getWill(), "dance");
    EXPECT_EQ(c->getBaloonID(), "baloon");
    ASSERT_TRUE(c->getBaloon());
    EXPECT_TRUE(c->getBaloon()->visible());
    EXPECT_EQ(ClubFloor::stat("wish_dance"), 1.0f);
    EXPECT_EQ(ClubFloor::stat("first_wish_dance"), 1.0f);
    auto* balloon = dynamic_cast<kq::ivo::VListButton*>(c->getBaloon().get());
    ASSERT_TRUE(balloon);
    ASSERT_TRUE(balloon->getEvent());
    // The balloon's click event names the client as its source, which is how a handler can tell
    // whose balloon was clicked.
    EXPECT_EQ(balloon->getEvent()->getSource(), c);
    // The wish picture shows the frame of the wish in "wills.template" ("bar dance").
    const auto wills =
        std::dynamic_pointer_cast<kq::vo::VOAnimation>(balloon->getByID(kq::util::Utf16::hash("wills.animation")));
    ASSERT_TRUE(wills);
    EXPECT_EQ(wills->getFrame(), 1);
    c->showBaloon();  // the next wish: pay
    EXPECT_EQ(c->getWill(), "pay");
    EXPECT_EQ(c->getPrevWill(), "dance");
    EXPECT_EQ(ClubFloor::stat("wish_pay"), 1.0f);
    c->showBaloon("");
    EXPECT_FALSE(c->getBaloon());
}

// ---- services ----

TEST(Client, NotServedWithoutWishesOrMoneySendsTheClientHome) {
    ClubFloor floor;
    auto s = floor.service("bar", 4, 0, "A");
    auto c = floor.client(3, 0);
    ASSERT_TRUE(s->assign(c));
    ASSERT_TRUE(c->hasParent(s.get()));
    // Counted first, since the scene may already hold tasks of its own; only the one added
    // matters.
    const auto before = floor.scene->getTasks().size();
    s->stopServing(c, false);
    EXPECT_TRUE(c->hasParent(floor.scene.get()));
    EXPECT_TRUE(s->getFreePoint());
    EXPECT_EQ(floor.scene->getTasks().size(), before + 1);  // 2006 after 1 ms
}

TEST(Client, NotServedWithMoneyWaitsForTheNextWish) {
    ClubFloor floor;
    auto s = floor.service("bar", 4, 0, "A");
    auto c = floor.client<WishClient>(3, 0);
    // Gives the client a cost of 5 to settle. That is the difference from the test above: the
    // client keeps its place, wishes to pay, and its patience runs.
    c->setServed(5, 0.0f);
    ASSERT_TRUE(s->assign(c));
    s->stopServing(c, false);
    EXPECT_TRUE(c->hasParent(s.get()));
    EXPECT_EQ(c->getWill(), "pay");
    EXPECT_TRUE(c->getJoyTicker()->started());
}

TEST(Client, ReleaseTellsTheServiceAndReturnsToTheFloor) {
    struct Recorder : public Service {
        std::vector<int32_t> ids;
        int released = 0;
        void releaseServiceCallback(const std::shared_ptr<Client>&) override { ++released; }
        // Notes each event before passing it on, so the service behaves as usual. The using line
        // below keeps the other overloads of process visible, which this override would hide.
        bool process(const std::shared_ptr<kq::event::KQEvent>& e) override {
            ids.push_back(e->getID());
            return Service::process(e);
        }
        using Service::process;
    };
    ClubFloor floor;
    auto s = std::make_shared<Recorder>();
    kq::xml::Attributes a;
    a.set("name", "bar");
    a.set("id", "bar");
    a.set("ax", 4);
    a.set("ay", 1);
    a.set("grid.w", 2);
    a.set("grid.h", 1);
    // The point is in the second column of a grid 2 wide, so its offset from the service's cell
    // (4, 1) is (1, 0).
    a.set("mask.0", ".A");
    a.set("level", 1);
    s->init(a, floor.res);
    floor.scene->add(s);
    auto c = floor.client(5, 2);
    ASSERT_TRUE(s->assign(c));
    ASSERT_TRUE(c->hasParent(s.get()));
    EXPECT_EQ(c->cell().x, 1.0f);  // the point's offset
    // Drops what assigning the client sent, so that only the events of the release are compared.
    s->ids.clear();
    EXPECT_TRUE(s->release(c));
    EXPECT_EQ(s->released, 1);
    EXPECT_EQ(s->ids, std::vector<int32_t>{ClientEvent::RELEASE_SRV});
    // Back on the floor the cell is absolute again: 4 + 1 = 5 across and 1 + 0 = 1 down, the cell
    // of the point and not the (5, 2) the client came from.
    EXPECT_EQ(c->cell().x, 5.0f);
    EXPECT_EQ(c->cell().y, 1.0f);
    EXPECT_TRUE(c->hasParent(floor.scene.get()));
    // The client is no longer at the service, so a second release reports false.
    EXPECT_FALSE(s->release(c));
}

TEST(Client, AMissingPoseKeepsThePreviousPicture) {
    ClubFloor floor;
    auto c = floor.client(0, 0);
    const auto before = c->getAnimationObject();
    ASSERT_TRUE(before);
    // Neither the picture nor the id may change; an id without its picture would leave the two at
    // odds.
    c->setAnimation("nosuchpose");
    EXPECT_EQ(c->getAnimationObject(), before);
    EXPECT_EQ(c->getAnimationID(), "W");
    c->setAnimation("RU");
    EXPECT_NE(c->getAnimationObject(), before);
    EXPECT_EQ(c->getAnimationID(), "RU");
}

TEST(Client, TheClientListFollowsLifeAndDeletion) {
    ClubFloor floor;
    auto a = floor.client(0, 0);
    {
        // Creating a client is enough to list it, with no init and no scene, and its destruction
        // at the end of the block takes it off again.
        auto b = std::make_shared<Client>();
        EXPECT_EQ(Client::CountClients(), 2);
    }
    EXPECT_EQ(Client::CountClients(), 1);
    auto c = floor.client(0, 1);
    EXPECT_EQ(Client::GetClients(), (std::vector<std::shared_ptr<Client>>{a, c}));
    // Leaves the list at once, although this test still holds the client; being listed does not
    // hang on the last pointer alone.
    a->deleteVO();
    EXPECT_EQ(Client::GetClients(), std::vector<std::shared_ptr<Client>>{c});
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(a->getParent());
    EXPECT_TRUE(Client::Unlist(c.get()));
    // The result tells whether the client was listed, so a second call is harmless and gives
    // false.
    EXPECT_FALSE(Client::Unlist(c.get()));
    EXPECT_EQ(Client::CountClients(), 0);
}

TEST(Client, ChunkWeightsStayInRange) {
    // The weight is held between 0 and 1: 1 + 0.5 stays 1, less 0.75 is 0.25, and less 1 stops at
    // 0.
    Client::Chunk chunk(1.0f, nullptr, {});
    chunk.incW(0.5f);
    EXPECT_EQ(chunk.w, 1.0f);
    chunk.incW(-0.75f);
    EXPECT_EQ(chunk.w, 0.25f);
    chunk.incW(-1.0f);
    EXPECT_EQ(chunk.w, 0.0f);
    std::vector<std::string> names{"a", "b", "a"};
    EXPECT_TRUE(Client::removeElementFromArray(names, "a"));
    // Both equal entries are gone after one call, not just the first.
    EXPECT_EQ(names, std::vector<std::string>{"b"});
    EXPECT_FALSE(Client::removeElementFromArray(names, "a"));
}

}  // namespace
}  // namespace game::vn::vo

namespace game::vn::vo {
namespace {

TEST(Client, SignsWithATextPartAndTheirDelay) {
    test::ClubFloor floor;
    auto fly = floor.def("fly-sign");
    // Turns the sign's definition into a list with a string inside, since launchSignText() is told
    // the id of the part that takes the text.
    fly->set("class", "list");
    auto text = std::make_shared<kq::xml::Attributes>();
    text->set("class", "string");
    text->set("id", "text");
    fly->addChild(text);
    auto c = floor.client(0, 0);
    // Patience ticks would add signs of their own during the 1.3 seconds stepped below.
    c->stopJoyTicker();
    c->launchSignText("fly-sign", "text", "$12", 200);
    // Held here: the sign leaves the client at its end.
    std::shared_ptr<kq::vo::VOList> sign;
    for (int32_t i = 0; i < c->size(); ++i) {
        auto l = std::dynamic_pointer_cast<kq::vo::VOList>(c->get(i));
        // Found by its text part, as the client may have other lists among its children.
        if (l && l->getByID(kq::util::Utf16::hash("text"))) sign = l;
    }
    ASSERT_NE(sign, nullptr);
    auto* part = dynamic_cast<kq::vo::VOString*>(sign->getByID(kq::util::Utf16::hash("text")).get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getString().value_or(""), "$12");
    const int32_t y0 = sign->y;
    floor.step(200);
    EXPECT_EQ(sign->y, y0);  // still waiting
    // The delay of 200 ms is over, and the sign is 600 ms into its one second: higher up and
    // partly faded.
    floor.step(600);
    EXPECT_LT(sign->y, y0);  // rising
    EXPECT_LT(sign->getAlpha(), 1.0f);
    // 1300 ms in all, past the 200 of the delay and the 1000 of the sign's life, so it has left
    // the client.
    floor.step(500);
    EXPECT_FALSE(sign->getParent());
}

TEST(Client, TheBalloonSitsAtTheFixedOffsetOrBesideThePicture) {
    test::ClubFloor floor;
    floor.service("bar", 4, 0, "A");
    auto c = floor.client(0, 0);
    c->showBaloon();
    ASSERT_TRUE(c->getBaloon());
    const auto& avo = c->getAnimationObject();
    // Without a fixed offset the balloon touches the right edge of the client's picture, level
    // with its top.
    EXPECT_EQ(c->getBaloon()->x, avo->x + avo->getWidth());
    EXPECT_EQ(c->getBaloon()->y, avo->y);
    // The fixed offset replaces the place beside the picture; updateBaloonPos() applies it to the
    // balloon already shown.
    c->setBaloonPos(kq::geom::Point(7, -40));
    c->updateBaloonPos();
    EXPECT_EQ(c->getBaloon()->x, 7);
    EXPECT_EQ(c->getBaloon()->y, -40);
    c->animateBalloon();  // the click picture joins the balloon for a moment
    auto* balloon = dynamic_cast<kq::vo::VOList*>(c->getBaloon().get());
    ASSERT_NE(balloon, nullptr);
    // Taken while the click picture is in the list, so one element fewer later means that it
    // removed itself.
    const int32_t withClick = balloon->size();
    floor.step(120);
    floor.step(10);
    EXPECT_EQ(balloon->size(), withClick - 1);
}

}  // namespace
}  // namespace game::vn::vo

namespace game::vn::vo {
namespace {

TEST(Client, ASecondInitReplacesTheTimers) {
    test::ClubFloor floor;
    auto c = floor.client(0, 0);
    c->startWaiting();
    // Held past the second init, so the test can see that the old timer was stopped and not merely
    // dropped. Left running, it would go on lowering the joy beside the new one.
    const auto oldTicker = c->getJoyTicker();
    kq::xml::Attributes again;
    // One tick every 3 seconds. After 1500 ms the former period of one second has passed without a
    // loss; after 3100 ms the first new tick has taken 0.2.
    again.set("patience", 3.0f);
    c->init(again, floor.res);
    EXPECT_NE(c->getJoyTicker(), oldTicker);
    EXPECT_FALSE(oldTicker->started());
    // Only the new timer ticks: no joy loss within the old second.
    c->startWaiting();
    floor.step(1500);
    EXPECT_EQ(c->joy(), 0.0f);
    floor.step(1600);
    EXPECT_FLOAT_EQ(c->joy(), -0.2f);
}

}  // namespace
}  // namespace game::vn::vo
