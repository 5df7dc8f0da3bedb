#include "game/vo/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TimerAnimator.h"
#include "engine/engine/Storage.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VRect.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/Grid.h"
#include "game/vo/Blink2.h"
#include "game/vo/ServicePoint.h"
#include "game/vo/Tipsboy.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/PersonModel.h"
#include "headless/QuickPlayer.h"
#include "headless/RecordingRender.h"

namespace game::vn::vo {
namespace {

using ::game::vn::test::LevelFixture;
using ::game::vn::test::gameData;
using game::ClientEvent;

// A client whose wish a test can set.
class WishClient : public Client {
public:
    void setWill(const std::string& w) { will = w; }
};

class SceneTest : public LevelFixture {
protected:
    // The scene's bills: its list buttons whose click event has the id.
    std::vector<std::shared_ptr<kq::ivo::VListButton>> bills(int32_t id) {
        std::vector<std::shared_ptr<kq::ivo::VListButton>> out;
        for (int32_t i = 0; i < scene->size(); ++i) {
            auto b = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
            if (b && !std::dynamic_pointer_cast<Service>(b) && b->getEvent() && b->getEvent()->getID() == id &&
                !b->deleted()) {
                out.push_back(b);
            }
        }
        return out;
    }
    void pay(const std::shared_ptr<Client>& c) {
        scene->process(std::make_shared<ClientEvent>(c, c, ClientEvent::PAY));
    }
    // A client that has been served for `cost` and stands at the desk with joy `joy`.
    std::shared_ptr<Client> payingClient(int32_t cost, float joy) {
        auto c = makeClient();
        c->setServed(cost, 0.0f);
        c->setJoy(joy);
        return c;
    }
    void withoutStartingClients(bool withHud = true) {
        load(variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\""), withHud);
    }
};

// ---- projection ----

struct ProjectionCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> attrs;
    float col, row;
    int32_t x, y, z;
};

TEST(SceneProjection, CellsProjectRowFirstThroughTheLevelsTransform) {
    const std::vector<ProjectionCase> cases = {
        {"identity: (row, column)", {}, 3.0f, 2.0f, 2, 3, 30},
        {"cell size scales the screen only", {{"grid.cell", "10"}}, 3.0f, 2.0f, 20, 30, 30},
        {"translation comes first", {{"grid.cell", "10"}, {"grid.translate.x", "5"}, {"grid.translate.y", "7"}},
         3.0f, 2.0f, 70, 100, 30},
        {"grid.scale last", {{"grid.scale", "2"}, {"grid.cell", "10"}, {"grid.translate.x", "5"}}, 3.0f, 2.0f, 140,
         60, 30},
        {"scale per axis", {{"grid.scale.x", "2"}, {"grid.scale.y", "3"}}, 3.0f, 2.0f, 4, 9, 30},
        {"shear x moves x only", {{"grid.shear.x", "0.5"}}, 3.0f, 2.0f, 3, 3, 30},
        {"shear y reaches the depth", {{"grid.shear.y", "0.5"}}, 3.0f, 2.0f, 2, 4, 40},
        {"fractions truncate", {{"grid.cell", "10"}}, 0.55f, 0.35f, 3, 5, 5},
        {"toward zero", {{"grid.cell", "10"}, {"grid.translate.x", "-0.25"}}, 0.0f, 0.0f, -2, 0, 0},
        {"depth truncates", {}, 2.57f, 0.0f, 0, 2, 25},
    };
    for (const auto& c : cases) {
        kq::xml::Attributes a;
        for (const auto& [k, v] : c.attrs) {
            a.set(k, v);
        }
        Scene::initMatrix(a);
        kq::vo::ZPoint p;
        Scene::toScreen(grid::Cell(c.col, c.row), p);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.z, c.z) << c.what;
        EXPECT_EQ(Scene::toScreenZ(c.col, c.row), c.z) << c.what;
        kq::vo::ZPoint q;
        Scene::toScreen(c.col, c.row, q);
        EXPECT_EQ(q.x, p.x) << c.what;
        EXPECT_EQ(q.y, p.y) << c.what;
    }
    Scene::initMatrix(kq::xml::Attributes());
}

TEST(SceneProjection, DrawEntriesLessThanOneApartCompareEqual) {
    Scene::GridElement a, b, c;
    a.z = 1.5f;
    b.z = 1.0f;
    c.z = 0.25f;
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_EQ(b.compareTo(c), 0);
    EXPECT_EQ(a.compareTo(c), 1);
    EXPECT_EQ(c.compareTo(a), -1);
}

TEST(SceneBlink, VisibleOnEvenPhases) {
    auto target = std::make_shared<kq::vo::VOList>();
    Blink2 blink(target, 25);
    const std::vector<std::pair<float, bool>> cases = {{0.0f, true}, {0.039f, true}, {0.04f, false},
                                                       {0.08f, true}, {0.999f, true}, {1.0f, false}};
    for (const auto& [rate, shown] : cases) {
        blink.animate(rate);
        EXPECT_EQ(target->visible(), shown) << rate;
    }
}

TEST(SceneSwapFlight, TheEmitterRidesOnTheFlyingMarker) {
    auto marker = std::make_shared<kq::vo::VOList>();
    auto emitter = std::make_shared<kq::vo::VOList>();
    Scene::Swap::Fly0 fly(marker, kq::vo::ZPoint(0, 0, 0), kq::vo::ZPoint(100, 50, 10), emitter);
    const std::vector<std::pair<float, std::array<int32_t, 3>>> cases = {
        {0.0f, {0, 0, 0}}, {0.5f, {50, 25, 5}}, {0.25f, {25, 12, 2}}, {1.0f, {100, 50, 10}}};
    for (const auto& [rate, at] : cases) {
        fly.animate(rate);
        EXPECT_EQ(marker->x, at[0]) << rate;
        EXPECT_EQ(marker->y, at[1]) << rate;
        EXPECT_EQ(emitter->x, marker->x) << rate;
        EXPECT_EQ(emitter->y, marker->y) << rate;
        EXPECT_EQ(emitter->z, marker->z) << rate;
    }
}

// ---- building ----

TEST_F(SceneTest, FixtureLevelJoinsItsServicesOnceBuilt) {
    loadFixture();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(scene->getServicesString(), "bar dance") << "queue, desk, guard and the sign are not wished for";
    EXPECT_EQ(scene->getCashdeskCell().x, 7.0f) << "the desk's first point";
    EXPECT_EQ(scene->getCashdeskCell().y, 6.0f);
    EXPECT_FLOAT_EQ(line->getAddJoy(), 0.2f) << "the club sign comes after the queue in the file";
    ASSERT_NE(desk->getCashier(), nullptr);
    EXPECT_TRUE(desk->getCashier()->hasParent(scene.get()));
    EXPECT_EQ(Client::CountClients(), 0) << "the cashier is no client";
    // The footprints are stamped into the floor.
    EXPECT_TRUE(scene->getGrid()->get(2, 1)) << "the bar's counter";
    EXPECT_FALSE(scene->getGrid()->get(2, 2)) << "the bar's walkable points";
    EXPECT_TRUE(scene->getGrid()->get(6, 6)) << "the desk";
}

TEST_F(SceneTest, AWishlessLevelFailsOnceItsElementsAreBuilt) {
    std::string text = gameData("level.1.xml");
    for (const char* id : {"<service id=\"bar\"", "<service id=\"dance\""}) {
        const auto at = text.find(id);
        ASSERT_NE(at, std::string::npos);
        text.erase(at, text.find("/>", at) + 2 - at);
    }
    files->addFile("screen/game/level.1.xml", text);
    screen = std::make_shared<::game::vn::test::LevelScreen>("screen/game/level.1.xml");
    manager->switchTo(screen, false, false);
    scene = std::dynamic_pointer_cast<Scene>(screen->getByName("scene"));
    ASSERT_NE(scene, nullptr) << "each add leaves the check to the end";
    try {
        scene->finishBuilding();
        FAIL() << "no wishable service";
    } catch (const kq::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(": string of services is NIL"), std::string::npos) << e.what();
    }
}

TEST_F(SceneTest, AnEmptySpawnPauseRangeIsRefusedWithAClearError) {
    files->addFile("screen/game/level.1.xml", variant("spawn.dt=\"200\"", "spawn.dt=\"0\""));
    screen = std::make_shared<::game::vn::test::LevelScreen>("screen/game/level.1.xml");
    manager->switchTo(screen, false, false);
    EXPECT_EQ(screen->getByName("scene"), nullptr);
    EXPECT_NE(log.text().find("spawn.dt must be positive"), std::string::npos) << log.text();
}

TEST_F(SceneTest, StartingClientsFillTheQueueFromItsHead) {
    loadFixture();
    step(200);
    ASSERT_EQ(Client::CountClients(), 2);
    EXPECT_EQ(scene->getClientCount(), 2);
    const auto& points = line->getPoints();
    EXPECT_FALSE(points.get(0)->isFree());
    EXPECT_FALSE(points.get(1)->isFree());
    EXPECT_TRUE(points.get(2)->isFree());
    EXPECT_NE(line->getFreePoint(), nullptr) << "the tail is free";
    for (const auto& c : Client::GetClients()) {
        EXPECT_EQ(c->getService(), line);
    }
}

TEST_F(SceneTest, MoreStartingClientsThanPlacesLeaveNoStrayClient) {
    load(variant("clientsAtStart=\"2\"", "clientsAtStart=\"5\""));
    step(200);
    EXPECT_EQ(Client::CountClients(), 3);
    EXPECT_EQ(scene->getClientCount(), 3);
    EXPECT_EQ(line->getFreePoint(), nullptr);
}

TEST_F(SceneTest, ALevelWithoutQueueStartsNobodyAndDoesNotFail) {
    std::string text = gameData("level.1.xml");
    const auto at = text.find("<line id=\"line\"");
    text.erase(at, text.find("/>", at) + 2 - at);
    load(text);
    step(1500);
    EXPECT_EQ(Client::CountClients(), 0);
    EXPECT_FALSE(log.lines('E').empty());
}

TEST_F(SceneTest, WithAConcertTheBoughtCashMachineJoinsTheDesk) {
    std::string text = gameData("level.1.xml");
    text.insert(text.find("<scene "), "<ref.cash-machine-up0 class=\"list\" id=\"cash-machine\"/>\n");
    text.insert(text.find("</scene>"), "<service id=\"concert\" name=\"concert\" level=\"0\" ax=\"4\" ay=\"3\" "
                                       "grid.w=\"1\" grid.h=\"1\" mask.0=\"a\"/>\n");
    kq::engine::Storage::set("cashdesk", "", "TRUE");
    load(text);
    EXPECT_FALSE(desk->isAutomatic());
    step(200);
    EXPECT_TRUE(desk->isAutomatic());
}

TEST_F(SceneTest, WithoutAConcertTheProfilesCashMachineIsNotUsed) {
    std::string text = gameData("level.1.xml");
    text.insert(text.find("<scene "), "<ref.cash-machine-up0 class=\"list\" id=\"cash-machine\"/>\n");
    kq::engine::Storage::set("cashdesk", "", "true");
    load(text);
    step(200);
    EXPECT_FALSE(desk->isAutomatic());
}

// ---- spawning ----

TEST_F(SceneTest, SpawnsComeAtTheLevelsPaceOnlyWhileTheQueuesTailIsFree) {
    loadFixture();
    const auto& spawner = scene->getSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_GE(spawner->getLoopTime(), 1000);
    EXPECT_LT(spawner->getLoopTime(), 1200);
    step(200);
    ASSERT_EQ(Client::CountClients(), 2);
    step(1100);
    EXPECT_EQ(Client::CountClients(), 3) << "one spawn joined the free tail";
    EXPECT_EQ(scene->statsClientsSpawned, 3);
    EXPECT_GE(spawner->getLoopTime(), 1000);
    EXPECT_LT(spawner->getLoopTime(), 1200);
    EXPECT_TRUE(spawner->started());
    // The tail is booked by the walking client: no more spawns, but the timer keeps going.
    step(2500);
    EXPECT_EQ(Client::CountClients(), 3);
    EXPECT_TRUE(spawner->started());
    EXPECT_GE(stat("clients_spawned"), 3.0f);
}

TEST_F(SceneTest, NoSpawnAfterTheSpawnerStopped) {
    withoutStartingClients();
    scene->stopSpawner();
    step(3000);
    EXPECT_EQ(Client::CountClients(), 0);
    EXPECT_TRUE(scene->isSpawnerStopped());
}

// ---- payment ----

struct PayCase {
    int32_t cost;
    float tips;
    float joy;
    int32_t amount;
};

TEST_F(SceneTest, ThePaymentIsTheCeilingOfTheSinglePrecisionProduct) {
    withoutStartingClients();
    // cost * (joy * tips + 1) in single precision, rounded up; joy is held within -1..1 (the
    // last rows set it outside).
    const std::vector<PayCase> cases = {
        {10, 0.1f, 0.5f, 11},  {10, 0.1f, 0.0f, 10},  {7, 0.15f, 1.0f, 9},  {10, 0.1f, -1.0f, 9},
        {1, 0.1f, 0.2f, 2},    {100, 0.25f, 0.6f, 115}, {40, 0.0f, 1.0f, 40}, {50, 0.3f, 0.5f, 58},
        {0, 0.5f, 1.0f, 0},    {30, 0.2f, 2.0f, 36},  {25, 0.1f, -2.0f, 23},
    };
    const auto templ = screen->getDataRes()->getRefData("M1");
    ASSERT_NE(templ, nullptr);
    for (const auto& c : cases) {
        // The client as the scene makes it, from the template with the row's tips rate.
        kq::xml::Attributes record(*templ);
        record.set("tips", c.tips);
        auto client = std::make_shared<Client>();
        scene->add(client);
        client->init(record, screen->getDataRes());
        ASSERT_FLOAT_EQ(client->getTips(), c.tips);
        client->setServed(c.cost, 0.0f);
        client->setJoy(c.joy);
        EXPECT_EQ(Scene::payment(*client), c.amount) << c.cost << " " << c.tips << " " << c.joy;
    }
}

TEST_F(SceneTest, AnAutomaticDeskBooksThePaymentAtOnce) {
    load(variant("<cashdesk id=\"cashdesk\" name=\"cashdesk\" level=\"0\" ax=\"6\" ay=\"6\" grid.w=\"2\" grid.h=\"1\" mask.0=\"Xa\"/>",
                 "<cashdesk id=\"cashdesk\" name=\"cashdesk\" level=\"0\" ax=\"6\" ay=\"6\" grid.w=\"2\" grid.h=\"1\" mask.0=\"Xa\">"
                 "<list id=\"cash-machine\"/></cashdesk>"));
    ASSERT_TRUE(desk->isAutomatic());
    auto c = payingClient(10, 0.5f);
    clearSounds();
    pay(c);
    EXPECT_EQ(scene->statsCashReceived, 11);
    EXPECT_EQ(hud->getEndScore(), 11);
    EXPECT_EQ(scene->getCostCount(), 0) << "no bill";
    EXPECT_EQ(played("sound.Payment"), 1);
    EXPECT_TRUE(desk->isCashierCharging());
    step(600);
    EXPECT_TRUE(c->isMoving() || c->deleted()) << "sent out after 500 ms";
}

// The results' mood bars: each guest who pays or is lost counts once, in the mood they leave with.
TEST_F(SceneTest, LeavingGuestsCountOnceInTheirMood) {
    withoutStartingClients();
    pay(payingClient(10, 0.99f));
    pay(payingClient(10, 0.0f));
    auto lost = makeClient("M1");
    seat(service("bar"), lost);
    lost->setJoy(-1.0f);
    scene->process(std::make_shared<ClientEvent>(lost, lost, ClientEvent::LOST));
    EXPECT_EQ(scene->statsMoods, (std::array<int32_t, 5>{1, 0, 1, 0, 1}));
}

TEST_F(SceneTest, AClientWhoSpentNothingLeavesAtOnceAndCountsAsLost) {
    withoutStartingClients();
    auto c = makeClient();
    pay(c);
    EXPECT_EQ(scene->statsClientsLost, 1);
    EXPECT_EQ(scene->getCostCount(), 0);
    EXPECT_EQ(scene->statsCashReceived, 0);
    step(40);
    EXPECT_TRUE(c->isMoving()) << "on its way out";
}

// ---- bills ----

struct BillCase {
    const char* what;
    int64_t clickAt;  // -1: never clicked
    int32_t received, lost;
};

TEST_F(SceneTest, ACashBillIsReceivedWhenClickedInTimeElseLost) {
    const std::vector<BillCase> cases = {
        {"never clicked", -1, 0, 11}, {"clicked at once", 0, 11, 0}, {"clicked just before it expires", 900, 11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        withoutStartingClients();
        auto client = payingClient(10, 0.5f);
        pay(client);
        EXPECT_EQ(stat("cash"), 1.0f);
        EXPECT_EQ(scene->getCostCount(), 1);
        auto found = bills(Scene::EVENT_CASH_CHARGED);
        ASSERT_EQ(found.size(), 1u);
        auto bill = found.front();
        if (c.clickAt >= 0) {
            step(c.clickAt);
            clearSounds();
            bill->activate();
            EXPECT_EQ(played("sound.Payment"), 1);
            EXPECT_FALSE(bill->enabled());
        }
        step(2200);
        EXPECT_EQ(scene->statsCashReceived, c.received);
        EXPECT_EQ(scene->statsCashLost, c.lost);
        EXPECT_EQ(hud->getEndScore(), c.received);
        EXPECT_EQ(scene->getCostCount(), 0);
        EXPECT_TRUE(bill->deleted());
    }
}

TEST_F(SceneTest, TipsBillsBookTipsWithoutALevelCheck) {
    withoutStartingClients();
    auto client = makeClient();
    client->setLocalTips(4);
    scene->spawnTips(service("bar"), client);
    EXPECT_EQ(scene->getTipsCount(), 1);
    EXPECT_EQ(stat("tips"), 1.0f);
    auto found = bills(Scene::EVENT_TIPS_CHARGED);
    ASSERT_EQ(found.size(), 1u);
    clearSounds();
    found.front()->activate();
    EXPECT_EQ(played("sound.Money"), 1);
    step(1100);
    EXPECT_EQ(scene->statsTipsReceived, 4);
    EXPECT_EQ(scene->statsTipsLost, 0);
    EXPECT_EQ(scene->getTipsCount(), 0);

    client->setLocalTips(3);
    scene->spawnTips(service("bar"), client);
    step(1100);
    EXPECT_EQ(scene->statsTipsLost, 3);
    EXPECT_EQ(scene->getTipsCount(), 0);
}

// The last guest may leave while its tips bill flies to the score: the night ends once the
// tips are booked, not never.
TEST_F(SceneTest, ATipsBillLeftLastEndsTheNightWhenBooked) {
    withoutStartingClients();
    scene->stopSpawner();
    auto client = makeClient();
    client->setLocalTips(5);
    scene->spawnTips(service("bar"), client);
    auto found = bills(Scene::EVENT_TIPS_CHARGED);
    ASSERT_EQ(found.size(), 1u);
    found.front()->activate();
    scene->killClient(client);
    scene->checkLevelFinished();
    step(3000);
    EXPECT_EQ(scene->statsTipsReceived, 5);
    EXPECT_EQ(scene->getTipsCount(), 0);
    step(2100);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1);
    EXPECT_TRUE(scene->isLevelEnded());
}

// A bill lies in front of what it falls on: at the same depth the desk or the client, drawn
// over it, took the clicks meant for the bill.
TEST_F(SceneTest, BillsLieInFrontOfTheDeskAndTheClientTheyComeFrom) {
    withoutStartingClients();
    auto client = payingClient(10, 0.5f);
    pay(client);
    auto cash = bills(Scene::EVENT_CASH_CHARGED);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_GT(cash.front()->getPos().z, service("cashdesk")->getPos().z);

    auto guest = makeClient();
    guest->setLocalTips(4);
    scene->spawnTips(service("bar"), guest);
    auto tips = bills(Scene::EVENT_TIPS_CHARGED);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_GT(tips.front()->getPos().z, guest->getAbsPos(scene.get()).z);
}

// A tips bill lies over everyone on the floor: a guest walking by in front of the one who left
// it took the click meant for the bill.
TEST_F(SceneTest, ATipsBillLiesOverGuestsInFrontOfItsGuest) {
    withoutStartingClients();
    auto a = makeClient();
    auto b = makeClient();
    a->setCell(1.0f, 1.0f);
    b->setCell(6.0f, 5.0f);
    auto back = a->getAbsPos(scene.get()).z < b->getAbsPos(scene.get()).z ? a : b;
    auto front = back == a ? b : a;
    back->setLocalTips(4);
    scene->spawnTips(service("bar"), back);
    auto tips = bills(Scene::EVENT_TIPS_CHARGED);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_GT(tips.front()->getPos().z, front->getAbsPos(scene.get()).z + 400) << "over a guest served at a front point too";
}

TEST_F(SceneTest, WithATipsBoyTheTipsGoToHim) {
    std::string text = variant("grid.w=\"10\" grid.h=\"8\"", "grid.w=\"20\" grid.h=\"8\"");
    text.insert(text.find("<scene "), "<ref.tipsboy name=\"tipsboy\" time=\"400\" cols=\"4\" move.t=\"100\"/>\n");
    load(text);
    scene->stopSpawner();
    scene->spawnTipsboy();
    ASSERT_NE(std::dynamic_pointer_cast<Tipsboy>(scene->getByName("tipsboy")), nullptr) << log.text();
    EXPECT_EQ(Client::CountClients(), 0) << "the tips boy is no client";
    auto client = makeClient();
    client->setLocalTips(4);
    scene->spawnTips(service("bar"), client);
    EXPECT_EQ(scene->getTipsCount(), 0);
    EXPECT_EQ(stat("tips"), 0.0f);
    EXPECT_TRUE(bills(Scene::EVENT_TIPS_CHARGED).empty()) << "no bill for the player to click";
}

TEST_F(SceneTest, MissingMoneyDefinitionsStopWithTheirMessages) {
    std::string text = gameData("level.1.xml");
    const auto at = text.find("<ref.cash class");
    text.erase(at, text.find("</ref.cash>", at) + 11 - at);
    load(text);
    auto client = payingClient(10, 0.5f);
    try {
        pay(client);
        FAIL();
    } catch (const kq::core::Exception& e) {
        EXPECT_STREQ(e.what(), "there is no ref for cost animation");
    }
}

// ---- clicks ----

TEST_F(SceneTest, AServiceClickSoundPlaysAtMostOncePerSecondPerName) {
    withoutStartingClients();
    auto bar = service("bar");
    auto dance = service("dance");
    struct Click {
        int64_t at;
        std::shared_ptr<Service> s;
        int32_t barSounds, danceSounds;
    };
    const std::vector<Click> clicks = {{0, bar, 1, 0},    {500, bar, 1, 0},   {600, dance, 1, 1},
                                       {1000, bar, 1, 1}, {1001, bar, 2, 1},  {1500, dance, 2, 1},
                                       {1601, dance, 2, 2}};
    clearSounds();
    const int64_t start = ::game::vn::test::fakeMillis();
    for (const auto& c : clicks) {
        ::game::vn::test::fakeMillis() = start + c.at;
        scene->dispatch(c.s->getEvent());
        EXPECT_EQ(played("sound.bar.click"), c.barSounds) << c.at;
        EXPECT_EQ(played("sound.dance.click"), c.danceSounds) << c.at;
    }
}

TEST_F(SceneTest, ClickingABalloonSelectsAndClickingAServiceSendsTheClient) {
    withoutStartingClients();
    auto c = makeClient<WishClient>("M2");
    seat(line, c);
    c->setWill("bar");
    clearSounds();
    EXPECT_TRUE(scene->dispatch(std::make_shared<kq::event::KQEvent>(c, 1)));
    EXPECT_EQ(scene->getFocusClient(), c);
    EXPECT_EQ(played("sound.BalloonClick"), 1);
    EXPECT_EQ(stat("mouse_clicks"), 1.0f);
    // The pointer over the bar is no click.
    kq::xml::Attributes hoverable;
    hoverable.set("state.eventid", 100);
    service("bar")->kq::ivo::VListButton::init(hoverable, nullptr);
    ASSERT_NE(service("bar")->getStateEvent(), nullptr);
    scene->dispatch(service("bar")->getStateEvent());
    EXPECT_EQ(scene->getFocusClient(), c);
    scene->dispatch(service("bar")->getEvent());
    EXPECT_EQ(scene->getFocusClient(), nullptr);
    EXPECT_EQ(stat("mouse_clicks"), 2.0f);
    EXPECT_EQ(played("sound.M.ok1"), 1);
    EXPECT_NE(service("bar")->getPoint(c.get()), nullptr) << "booked";
    EXPECT_EQ(guard->getAnimationID().value_or(""), "guard-0-C") << "it came from the queue";
}

struct NavigateCase {
    const char* what;
    const char* wish;
    bool full;
    const char* sound;
    float joy;
    const char* statName;
};

TEST_F(SceneTest, SendingAClientPlaysItsVoiceAndBooksTheOutcome) {
    const std::vector<NavigateCase> cases = {
        {"the wished service", "dance", false, "sound.W.ok1", 0.0f, nullptr},
        {"another service", "bar", false, "sound.W.Fail1", -0.2f, "service_wrong"},
        {"a full service", "dance", true, "sound.W.No", 0.0f, "service_busy"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        withoutStartingClients();
        auto dance = service("dance");
        if (k.full) {
            seat(dance, makeClient("M1"));
        }
        auto c = makeClient<WishClient>("W3");
        c->setWill(k.wish);
        clearSounds();
        scene->navigateClient(dance, c);
        EXPECT_EQ(played(k.sound), 1);
        EXPECT_FLOAT_EQ(c->joy(), k.joy);
        if (k.statName != nullptr) {
            EXPECT_EQ(stat(k.statName), 1.0f);
        }
        EXPECT_EQ(dance->getPoint(c.get()) != nullptr, !k.full);
    }
}

TEST_F(SceneTest, VoiceSoundNumbersCycle) {
    withoutStartingClients();
    clearSounds();
    for (int i = 0; i < 4; ++i) {
        auto c = makeClient<WishClient>("M1");
        c->setWill("bar");
        scene->navigateClient(service("bar"), c);
        if (auto point = service("bar")->getPoint(c.get())) {
            point->popClient();
        }
    }
    EXPECT_EQ(played("sound.M.ok1"), 2);
    EXPECT_EQ(played("sound.M.ok2"), 1);
    EXPECT_EQ(played("sound.M.ok3"), 1);
}

// ---- swaps ----

TEST_F(SceneTest, TwoClientsWishingEachOthersServiceAreOfferedASwap) {
    withoutStartingClients(false);
    auto bar = service("bar");
    auto dance = service("dance");
    auto a = makeClient<WishClient>("M1");
    auto b = makeClient<WishClient>("W1");
    seat(bar, a);
    seat(dance, b);
    a->setWill("dance");
    b->setWill("pay");
    EXPECT_EQ(scene->checkClientEligible(b), nullptr) << "paying clients do not swap";
    scene->checkClientForSwaps(a);
    EXPECT_TRUE(scene->getSwaps().empty());
    b->setWill("bar");
    EXPECT_EQ(scene->checkClientEligible(b), dance);
    scene->checkClientForSwaps(a);
    ASSERT_EQ(scene->getSwaps().size(), 1u);
    EXPECT_TRUE(scene->checkClientInSwaps(b));
    EXPECT_EQ(scene->checkClientEligible(b), nullptr) << "already in a swap";
    scene->checkClientForSwaps(b);
    EXPECT_EQ(scene->getSwaps().size(), 1u) << "one swap per pair";

    clearSounds();
    scene->launchSwaps();
    EXPECT_EQ(played("sound.SwapSound2"), 1);
    EXPECT_TRUE(scene->getSwaps().empty());
    EXPECT_NE(dance->getPoint(a.get()), nullptr);
    EXPECT_NE(bar->getPoint(b.get()), nullptr);
    EXPECT_EQ(bar->getPoint(a.get()), nullptr);
    step(100);
}

TEST_F(SceneTest, LeavingASwapAnswersThePartner) {
    withoutStartingClients(false);
    auto a = makeClient<WishClient>("M1");
    auto b = makeClient<WishClient>("W1");
    seat(service("bar"), a);
    seat(service("dance"), b);
    a->setWill("dance");
    b->setWill("bar");
    scene->checkClientForSwaps(b);
    ASSERT_EQ(scene->getSwaps().size(), 1u);
    EXPECT_EQ(scene->removeClientFromSwaps(a), b);
    EXPECT_TRUE(scene->getSwaps().empty());
    EXPECT_EQ(scene->removeClientFromSwaps(a), nullptr);
}

TEST_F(SceneTest, NoSwapsWhileTheHudHidesItsSwapControl) {
    withoutStartingClients(true);
    ASSERT_TRUE(hud->isSwapHidden());
    auto a = makeClient<WishClient>("M1");
    auto b = makeClient<WishClient>("W1");
    seat(service("bar"), a);
    seat(service("dance"), b);
    a->setWill("dance");
    b->setWill("bar");
    scene->checkClientForSwaps(a);
    EXPECT_TRUE(scene->getSwaps().empty());
}

// ---- leaving ----

TEST_F(SceneTest, WhenTheLastButOneClientGoesTheLastOnesServiceEndsWithSuccess) {
    withoutStartingClients();
    scene->stopSpawner();
    auto last = makeClient<WishClient>("M1");
    auto other = makeClient("W1");
    seat(service("bar"), last);
    ASSERT_EQ(last->getWill(), "bar");
    scene->killClient(other);
    EXPECT_TRUE(other->deleted());
    EXPECT_EQ(scene->getClientCount(), 1);
    EXPECT_EQ(last->getTotalCost(), 10) << "served at the bar it wished for";
    // Were the bar's own end still to come, a client wishing the bar again would be booked twice.
    last->setWill("bar");
    step(2500);
    EXPECT_EQ(last->getTotalCost(), 10) << "the bar's own end does not book it again";
}

TEST_F(SceneTest, ALostClientGoesHomeWithoutPaying) {
    withoutStartingClients();
    scene->stopSpawner();
    auto c = makeClient("M1");
    seat(service("bar"), c);
    clearSounds();
    scene->process(std::make_shared<ClientEvent>(c, c, ClientEvent::LOST));
    EXPECT_TRUE(c->getLoathPay());
    EXPECT_EQ(played("sound.M.TimeOut"), 1);
    EXPECT_EQ(scene->statsClientsLost, 1);
    EXPECT_EQ(c->getService(), nullptr);
    step(3000);
    EXPECT_TRUE(c->deleted()) << "walked to the kill cell";
    EXPECT_EQ(scene->getClientCount(), 0);
}

TEST_F(SceneTest, DelayedEventsForADeletedClientDoNothing) {
    withoutStartingClients();
    auto c = makeClient("M1");
    pay(c);  // lost at once, 2006 queued
    scene->killClient(c);
    const auto lost = scene->statsClientsLost;
    step(500);
    EXPECT_FALSE(c->isMoving());
    scene->process(std::make_shared<ClientEvent>(c, c, ClientEvent::PAY));
    scene->process(std::make_shared<ClientEvent>(c, c, ClientEvent::KILL));
    EXPECT_EQ(scene->statsClientsLost, lost);
}

// ---- drawing and input ----

TEST_F(SceneTest, TheFloorIsDrawnInDepthOrderAcrossServices) {
    withoutStartingClients();
    scene->stopSpawner();
    auto rect = [](int32_t x, int32_t y, int32_t z, uint32_t argb) {
        auto r = std::make_shared<kq::vo::VRect>(kq::vo::ZPoint(x, y, z), 5, 5, 0u);
        r->setFillColor(argb);
        return r;
    };
    // The scene's own objects around the bar (projected to (10, 20), depth 20).
    scene->add(rect(100, 100, 30, 0xFF000003u));
    scene->add(rect(100, 100, 10, 0xFF000001u));
    auto bar = service("bar");
    ASSERT_EQ(bar->z, 20);
    bar->add(rect(0, 0, 0, 0xFF000002u));
    // A hidden one is left out.
    auto hidden = rect(0, 0, 15, 0xFF000009u);
    hidden->hide();
    scene->add(hidden);
    kq::test::RecordingRender render;
    scene->draw(render, 0, 0);
    const auto colours = render.lines("setColor");
    ASSERT_EQ(colours.size(), 3u) << render.text();
    EXPECT_EQ(colours[0], "setColor 0xff000001");
    EXPECT_EQ(colours[1], "setColor 0xff000002");
    EXPECT_EQ(colours[2], "setColor 0xff000003");
    EXPECT_NE(render.text().find("translate 10 20"), std::string::npos) << "the bar's part at the bar";
    EXPECT_EQ(render.faults(), 0);
}

TEST_F(SceneTest, APressActsAsAReleaseAndReleasesAreIgnored) {
    withoutStartingClients();
    // A probe that takes every release.
    class Probe : public kq::vo::VOList {
    public:
        bool dispatch(const std::shared_ptr<kq::event::Event>& e) override {
            ids.push_back(e->getID());
            return true;
        }
        std::vector<int32_t> ids;
    };
    auto probe = std::make_shared<Probe>();
    probe->z = 1000;
    scene->add(probe);
    using kq::event::MouseEvent;
    EXPECT_FALSE(scene->dispatch(std::make_shared<MouseEvent>(kq::core::ObjectWeak{}, MouseEvent::MOUSE_RELEASED, 0, 0, 5, 5, 1)));
    EXPECT_TRUE(scene->dispatch(std::make_shared<MouseEvent>(kq::core::ObjectWeak{}, MouseEvent::MOUSE_PRESSED, 0, 0, 5, 5, 1)));
    ASSERT_EQ(probe->ids.size(), 1u);
    EXPECT_EQ(probe->ids[0], MouseEvent::MOUSE_RELEASED);
}

// Two guests side by side at the bar wish at once: their balloons stand apart, and a press on
// one goes to it even where something drawn under it (here a probe that takes every press) lies
// higher on the floor.
// The screen 1000 by 1000 pixels while it lives: sizes in the level are read as parts of it.
struct ScreenOf1000 {
    int32_t w = kq::vo::ScreenSize::width(), h = kq::vo::ScreenSize::height();
    ScreenOf1000() { kq::vo::ScreenSize::set(1000, 1000); }
    ~ScreenOf1000() { kq::vo::ScreenSize::set(w, h); }
};

// The fixture level without starting clients, its balloons 40 by 30 pixels on a screen of
// 1000 (answering a click) and the HUD `hud`.
std::string levelOfBalloons40By30(const std::string& hud = "<ref.hud class=\"hud\"/>") {
    std::string level = gameData("level.1.xml");
    const auto swap = [&](const std::string& from, const std::string& to) {
        const auto at = level.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) level.replace(at, from.size(), to);
    };
    swap("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
    swap("<rect id=\"wills.animation\" w=\"0.01\" h=\"0.01\"/>", "<rect id=\"wills.animation\" w=\"0.04\" h=\"0.03\"/>");
    swap("<ref.baloon class=\"listbutton\"", "<ref.baloon class=\"listbutton\" eventid=\"1\"");
    swap("<ref.hud class=\"hud\"/>", hud);
    return level;
}

// A person's click on a blinking bill takes it in either half of the blink: the player clicks
// the bill they see blinking, and a bill hidden in the dark half let the click through to the
// floor at random. The click goes as a window's does, a press and a release at the bill's
// middle routed from the screen the floor is on.
TEST_F(SceneTest, AClickOnABlinkingBillTakesItInEitherHalfOfTheBlink) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "in the bright half" : "in the dark half");
        TearDown();
        SetUp();
        // Bills 20 by 10 pixels, which a click can hit.
        const ScreenOf1000 sized;
        withoutStartingClients();
        pay(payingClient(10, 0.5f));
        auto found = bills(Scene::EVENT_CASH_CHARGED);
        ASSERT_EQ(found.size(), 1u);
        const auto bill = found.front();
        bool darkSeen = false;
        for (int64_t now = 0; now < 1000 && !(darkSeen && bill->visible() == shown); now += 10) {
            step(10, 10);
            darkSeen = darkSeen || !bill->visible();
        }
        ASSERT_TRUE(darkSeen) << "the bill never blinked";
        ASSERT_EQ(bill->visible(), shown);
        const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(scene->getScreen());
        const auto at = bill->getAbsCenter();
        using kq::event::MouseEvent;
        for (const int32_t id : {MouseEvent::MOUSE_PRESSED, MouseEvent::MOUSE_RELEASED}) {
            if (screen) {
                screen->dispatch(std::make_shared<MouseEvent>(screen, id, 0, 0, at.x, at.y, 1));
            } else {
                scene->dispatch(std::make_shared<MouseEvent>(scene, id, 0, 0, at.x, at.y, 1));
            }
        }
        EXPECT_FALSE(bill->enabled()) << "the click takes the bill";
        step(2200);
        EXPECT_EQ(scene->statsCashReceived, 11);
        EXPECT_EQ(scene->statsCashLost, 0);
    }
}

// A person notices a new bill only once it has shown for its noticing time, which grows with the
// bill's distance from the last click's point (before the first click, the game area's middle);
// a perfect picker takes it at once.
TEST_F(SceneTest, APersonNoticesANewBillAfterATimeThatGrowsWithItsDistance) {
    for (const bool person : {true, false}) {
        SCOPED_TRACE(person ? "a person" : "a perfect picker");
        TearDown();
        SetUp();
        const ScreenOf1000 sized;
        withoutStartingClients();
        test::QuickPlayer player = person ? test::QuickPlayer(50, {1}) : test::QuickPlayer(50);
        pay(payingClient(10, 0.5f));
        const auto found = bills(Scene::EVENT_CASH_CHARGED);
        ASSERT_EQ(found.size(), 1u);
        const auto& at = found.front()->getAbsCenter();
        const double distance = std::hypot(at.x - 512.0, at.y - 384.0);
        const int64_t notice = test::PersonModel::noticeMs(distance);
        ASSERT_GT(notice, 300) << "the bill lies at the game area's middle: the distance shows nothing";
        int64_t clicked = -1;
        for (int64_t now = 0; now <= 2000 && clicked < 0; now += 10) {
            if (player.act(scene, hud, now)) clicked = now;
            step(10, 10);
        }
        if (person) {
            EXPECT_GE(clicked, notice) << "acted on a bill before it could be noticed";
            EXPECT_LE(clicked, notice + 10);
        } else {
            EXPECT_EQ(clicked, 0);
        }
    }
}

// A layer over everything on the floor that takes every event routed to it.
void addSceneCoverTakingEveryEvent(Scene& scene) {
    class Cover : public kq::vo::VOList {
    public:
        bool dispatch(const std::shared_ptr<kq::event::Event>&) override { return true; }
    };
    auto cover = std::make_shared<Cover>();
    cover->z = 100000;
    scene.add(cover);
}

// A person's click on a bill that something drawn over it takes is spent. The bill still lies
// there: the person clicks it again a moment later, and takes it once what stood over it has
// gone (a guest walking by); what stays over it keeps it after a second spent click, rather than
// the same spot being clicked again and again while it lies there.
TEST_F(SceneTest, APersonClicksABillAgainOnceAfterSomethingDrawnOverItTookTheClick) {
    for (const bool coverStays : {true, false}) {
        SCOPED_TRACE(coverStays ? "the cover stays" : "the cover goes after the first click");
        SetUp();
        const ScreenOf1000 sized;
        // A bill that lies long enough for a second click.
        std::string level = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
        const std::string life = "<ref.cash class=\"listbutton\" killtime=\"1000\"";
        ASSERT_NE(level.find(life), std::string::npos);
        level.replace(level.find(life), life.size(), "<ref.cash class=\"listbutton\" killtime=\"6000\"");
        load(level);
        test::QuickPlayer player(50, {1});
        pay(payingClient(10, 0.5f));
        ASSERT_EQ(bills(Scene::EVENT_CASH_CHARGED).size(), 1u);
        // Over everything: takes every press and release.
        addSceneCoverTakingEveryEvent(*scene);
        const auto cover = scene->get(scene->size() - 1);
        int64_t spentAt = -1;
        int64_t takenAt = -1;
        for (int64_t now = 0; now <= 6000; now += 10) {
            player.act(scene, hud, now);
            if (spentAt < 0 && player.clicks["missed bill"] == 1) {
                spentAt = now;
                if (!coverStays) cover->deleteVO();
            }
            if (takenAt < 0 && player.clicks["cash bill"] == 1) takenAt = now;
            step(10, 10);
        }
        ASSERT_GE(spentAt, 0);
        if (coverStays) {
            EXPECT_EQ(player.clicks["missed bill"], test::PersonModel::kBillTries);
            EXPECT_EQ(player.clicks["cash bill"], 0);
        } else {
            EXPECT_EQ(player.clicks["missed bill"], 1);
            EXPECT_EQ(player.clicks["cash bill"], 1) << "the bill left after the first spent click";
            EXPECT_GE(takenAt - spentAt, test::PersonModel::kBillAgainMs);
        }
    }
}

TEST_F(SceneTest, NeighboursBalloonsStandApartAndTakeTheirPressFirst) {
    const ScreenOf1000 sized;
    ASSERT_EQ(kq::vo::ScreenSize::width(), 1000);
    load(levelOfBalloons40By30());
    scene->stopSpawner();
    // Room above the bar's guests for balloons stacked over them.
    scene->y = 200;
    auto bar = service("bar");
    auto a = makeClient<WishClient>("M1");
    auto b = makeClient<WishClient>("M2");
    seat(bar, a);
    seat(bar, b);
    a->showBaloon();
    b->showBaloon();
    step(40);
    ASSERT_TRUE(a->getBaloon()->visible());
    ASSERT_TRUE(b->getBaloon()->visible());
    const auto ra = a->balloonRect();
    const auto rb = b->balloonRect();
    EXPECT_GT(ra.width, 30);
    EXPECT_FALSE(ra.intersects(rb)) << ra.x << "," << ra.y << " and " << rb.x << "," << rb.y;
    EXPECT_TRUE(a->getBalloonNudge().x != 0 || a->getBalloonNudge().y != 0 || b->getBalloonNudge().x != 0 ||
                b->getBalloonNudge().y != 0)
        << "one of them moved off its place";

    addSceneCoverTakingEveryEvent(*scene);
    using kq::event::MouseEvent;
    for (const auto& c : {std::static_pointer_cast<Client>(b), std::static_pointer_cast<Client>(a)}) {
        const auto r = c->balloonRect();
        EXPECT_TRUE(scene->dispatch(std::make_shared<MouseEvent>(kq::core::ObjectWeak{}, MouseEvent::MOUSE_PRESSED, 0, 0,
                                                                 r.x + r.width / 2, r.y + r.height / 2, 1)));
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(manager);
        EXPECT_EQ(scene->getFocusClient(), c);
    }
}

// Guests crowding one spot, more than fit beside and above it, and a guest under a HUD panel:
// every wish shows, inside the screen, off the others and off the panel, the first comer's at
// its own place, the rest near theirs; the newest one going moves none of the others.
TEST_F(SceneTest, ACrowdsWishesAllShowApartInsideTheScreenAndOffTheHud) {
    struct Case {
        const char* what;
        int32_t x, y;  // the own place of every guest's balloon on the screen
        int32_t guests;
        bool underPanel;  // the first guest's balloon would cover the HUD's clock
    };
    const Case cases[] = {
        {"in the middle of the floor, more than the rows and shifts beside them hold", 480, 500, 24, false},
        {"at the top of the screen, no row above", 480, 2, 9, false},
        {"at the right edge, no room on that side", 955, 500, 12, false},
        {"under the clock", 300, 300, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const ScreenOf1000 sized;
        // The clock a panel of 100 by 100 pixels at (300, 300).
        load(levelOfBalloons40By30("<ref.hud class=\"hud\"><rect id=\"clock\" ax=\"300\" ay=\"300\" w=\"0.1\" "
                                   "h=\"0.1\"/></ref.hud>"));
        scene->stopSpawner();
        std::vector<std::shared_ptr<WishClient>> crowd;
        for (int32_t i = 0; i < c.guests; ++i) {
            auto g = makeClient<WishClient>("M1");
            g->setWill("bar");
            g->showBaloon();
            g->setBaloonPos(kq::geom::Point(0, 0));
            crowd.push_back(g);
        }
        step(20);
        // Each guest's balloon has its own place at (x, y).
        for (const auto& g : crowd) {
            const auto r = g->balloonRect();
            const auto n = g->getBalloonNudge();
            g->setBaloonPos(kq::geom::Point(c.x - (r.x - n.x), c.y - (r.y - n.y)));
            g->updateBaloonPos();
        }
        step(20);
        const auto panels = hud->panels();
        ASSERT_EQ(panels.size(), 1u);
        std::vector<kq::geom::Rectangle> shown;
        for (const auto& g : crowd) {
            ASSERT_TRUE(g->getBaloon()->visible());
            const auto r = g->balloonRect();
            EXPECT_EQ(r.width, 40);
            const auto n = g->getBalloonNudge();
            EXPECT_EQ(r.x - n.x, c.x) << "the balloon's own place is the case's";
            EXPECT_TRUE(kq::geom::Rectangle(0, 0, 1000, 1000).contains(r)) << r.x << "," << r.y;
            EXPECT_FALSE(r.intersects(panels[0])) << r.x << "," << r.y;
            for (const auto& other : shown) {
                EXPECT_FALSE(r.intersects(other)) << r.x << "," << r.y << " and " << other.x << "," << other.y;
            }
            shown.push_back(r);
        }
        const auto first = crowd.front()->getBalloonNudge();
        if (c.underPanel) {
            EXPECT_TRUE(first.x != 0 || first.y != 0) << "the balloon under the clock moved off it";
        } else {
            EXPECT_TRUE(first.x == 0 && first.y == 0) << "the first comer keeps its place";
        }
        // Nobody moved further than the crowd needs: within a few balloons of its place.
        std::vector<kq::geom::Point> nudges;
        for (const auto& g : crowd) {
            const auto n = g->getBalloonNudge();
            EXPECT_LE(std::abs(n.x) + std::abs(n.y), 400) << n.x << "," << n.y;
            nudges.push_back(n);
        }
        crowd.back()->hideBaloon();
        step(20);
        for (std::size_t i = 0; i + 1 < crowd.size(); ++i) {
            const auto n = crowd[i]->getBalloonNudge();
            EXPECT_TRUE(n.x == nudges[i].x && n.y == nudges[i].y) << "guest " << i << " kept its balloon's place";
        }
    }
}

// A wish that shows where another already stands moves itself: the balloon on show keeps its
// place, older guest or not, and the newcomer finds the nearest free one. A player who saw the
// first balloon there clicks there a moment later. Once the guest walks, its balloon is laid
// out afresh.
TEST_F(SceneTest, ANewWishMovesItselfNotTheBalloonOnShow) {
    const ScreenOf1000 sized;
    load(levelOfBalloons40By30());
    scene->stopSpawner();
    // The older guest's wish comes second.
    auto older = makeClient<WishClient>("M1");
    auto newer = makeClient<WishClient>("M1");
    const auto placeAt = [&](const std::shared_ptr<WishClient>& g) {
        g->setWill("bar");
        g->showBaloon();
        g->setBaloonPos(kq::geom::Point(0, 0));
        step(20);
        const auto r = g->balloonRect();
        const auto n = g->getBalloonNudge();
        g->setBaloonPos(kq::geom::Point(480 - (r.x - n.x), 500 - (r.y - n.y)));
        g->updateBaloonPos();
        step(20);
    };
    placeAt(newer);
    const auto shown = newer->balloonRect();
    EXPECT_EQ(shown.x, 480);
    EXPECT_EQ(shown.y, 500);
    placeAt(older);
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto kept = newer->balloonRect();
        EXPECT_EQ(kept.x, shown.x);
        EXPECT_EQ(kept.y, shown.y);
        const auto moved = older->balloonRect();
        EXPECT_FALSE(moved.intersects(kept)) << moved.x << "," << moved.y;
        EXPECT_TRUE(older->getBalloonNudge().x != 0 || older->getBalloonNudge().y != 0);
        step(20);
    }
    // Once the first wish goes, the one that moved keeps the place it moved to, and the first
    // wish, shown again, now moves itself.
    newer->hideBaloon();
    step(20);
    const auto home = older->balloonRect();
    EXPECT_TRUE(older->getBalloonNudge().x != 0 || older->getBalloonNudge().y != 0)
        << "a balloon on show stays where it stands, even where its own place comes free";
    newer->showBaloon();
    step(20);
    EXPECT_EQ(older->balloonRect().x, home.x);
    EXPECT_EQ(older->balloonRect().y, home.y);
    EXPECT_FALSE(newer->balloonRect().intersects(older->balloonRect()));
}

// ---- the end of the level ----

TEST_F(SceneTest, TheLevelEndsOnceOnlyAfterTheLevelTime) {
    withoutStartingClients();
    scene->checkLevelFinished();
    step(900);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 0) << "the spawner still runs";
    scene->stopSpawner();
    scene->checkLevelFinished();
    step(2100);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1);
    EXPECT_TRUE(scene->isLevelEnded());
    scene->checkLevelFinished();
    scene->dispatch(std::make_shared<kq::event::KQEvent>(scene, Scene::EVENT_END_LEVEL));
    step(2100);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1) << "a second end is ignored";
}

TEST_F(SceneTest, AClubEmptyAtTheEndOfTheLevelTimeEnds) {
    withoutStartingClients();
    step(500);
    scene->stopSpawner();
    step(2100);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1);
}

TEST_F(SceneTest, ASpawnAfterTheEndWasScheduledDropsIt) {
    withoutStartingClients();
    scene->stopSpawner();
    scene->checkLevelFinished();
    step(1000);
    scene->spawnClient();
    EXPECT_EQ(scene->getClientCount(), 1);
    step(1100);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 0);
    EXPECT_FALSE(scene->isLevelEnded());
}

TEST_F(SceneTest, TheEndWaitsForTheScoreCounter) {
    withoutStartingClients();
    scene->stopSpawner();
    hud->incScore(50);
    scene->checkLevelFinished();
    step(500);
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 0);
    step(3500);
    EXPECT_TRUE(hud->isScoreIncremented());
    EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1);
}


// ---- the chain bonus ----

struct ChainEndCase {
    const char* what;
    // The clicks, 600 ms apart: 'b' a tips bill of 4, 'h' a click for the chain (as a paying
    // guest's click does), 'x' a dropped chain (as a wrong service does), '.' a pause of 2.5 s;
    // the night's end is checked right after the last.
    const char* clicks;
    int32_t bonus;  // the chain bonus the night ends with
};

// The results show cash, tips and chain bonus, which must add up to the score the night ends
// with, however late a chain's tips land and however often the full bar is clicked.
TEST_F(SceneTest, TheChainBonusAddsUpToTheScoreTheNightEndsWith) {
    // Chains of two clicks paying 50 % of the shown target 10 (the first 5), doubling; the
    // counter counts a booking in 100 ms. A chain's tips land 2.1 s after it completes.
    const std::vector<ChainEndCase> cases = {
        {"a chain completed by the last click before the end", "hh", 5},
        {"a chain completed by a tips bill", "bb", 5},
        {"the full bar clicked again: each completion pays what it showed", "hhh", 10},
        {"bills and bar clicks on the full and the draining bar", "bbhb", 15},
        {"a second chain after the first one's tips landed", "hh.hh", 5 + 10},
        {"a drop while the tips fly", "hhx", 5},
        {"a drop and a new chain while the first one's tips fly", "hhxhh", 5 + 5},
        {"a drop, then bills complete a chain while the tips fly", "hhxbb", 5 + 5},
        {"drops before and after a chain", "xhhx.x", 5},
        {"a drop after the bar was clicked full twice", "hhhx", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::string text = variant("clientsAtStart=\"2\"",
                                   "clientsAtStart=\"0\" progression.tips.a1=\"50\" progression.tips.d=\"2\" "
                                   "progression.clicks.b1=\"2\" progression.clicks.q=\"1\" progression.length=\"9\" "
                                   "score.increment.ms=\"100\"");
        const std::string plainHud = "<ref.hud class=\"hud\"/>";
        const auto at = text.find(plainHud);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, plainHud.size(),
                     "<ref.hud class=\"hud\"><list id=\"progress\"><int id=\"tips\"/>"
                     "<slider id=\"bar\" aw=\"100\"/></list></ref.hud>");
        load(text);
        ASSERT_EQ(hud->getTips(), 5);
        auto client = makeClient();
        client->setLocalTips(4);
        // No newcomers: the night ends as soon as its money is in.
        scene->stopSpawner();
        int32_t billsClicked = 0;
        for (const char* k = c.clicks; *k != '\0'; ++k) {
            if (k != c.clicks) {
                step(600);
            }
            if (*k == '.') {
                step(2500);
            } else if (*k == 'b') {
                scene->spawnTips(service("bar"), client);
                std::shared_ptr<kq::ivo::VListButton> fresh;
                for (const auto& b : bills(Scene::EVENT_TIPS_CHARGED)) {
                    if (b->enabled()) {
                        fresh = b;
                    }
                }
                ASSERT_NE(fresh, nullptr);
                fresh->activate();
                ++billsClicked;
            } else if (*k == 'x') {
                hud->dropProgress();
            } else {
                scene->advanceChain(*hud);
            }
        }
        scene->checkLevelFinished();
        for (int64_t t = 0; t < 30000 && screen->count(Scene::EVENT_END_LEVEL) == 0; t += 20) {
            step(20);
        }
        ASSERT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1) << "the night ends";
        EXPECT_EQ(scene->statsTipsReceived, 4 * billsClicked);
        EXPECT_EQ(scene->statsChainBonus, c.bonus);
        EXPECT_EQ(hud->getEndScore(), scene->statsTipsReceived + scene->statsChainBonus);
        EXPECT_EQ(hud->getChainsInFlight(), 0);
    }
}

// A late night books a large sum as its last guest leaves: the results follow within the
// counter's longest count (the longer of the booking time and a few seconds) and the end's own
// wait, however large the sum, and the score shown is the whole sum.
TEST_F(SceneTest, ALateNightsLargeSumEndsTheNightWithinSecondsOfTheLastGuest) {
    struct Case {
        int32_t points;
        const char* bookingMs;
    };
    // A booking time above the range counts as its highest, 10 s.
    const Case cases[] = {{50, "1000"}, {120000, "1000"}, {120000, "10000"}, {5000000, "60000"}, {INT32_MAX, "10000"},
                          {INT32_MAX, "1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, booking " + c.bookingMs + " ms");
        load(variant("clientsAtStart=\"2\" level.time=\"60\"",
                     std::string("clientsAtStart=\"0\" level.time=\"60\" score.increment.ms=\"") + c.bookingMs + "\""));
        hud->incScore(c.points);
        scene->stopSpawner();
        scene->checkLevelFinished();
        int64_t waited = 0;
        while (screen->count(Scene::EVENT_END_LEVEL) == 0 && waited < 60000) {
            step(100);
            waited += 100;
        }
        EXPECT_EQ(screen->count(Scene::EVENT_END_LEVEL), 1);
        EXPECT_EQ(hud->getScore(), c.points);
        // The count (within the longer of the booking time and a few seconds), then a look each
        // second until it is done, then the end's 2 s.
        const int64_t counting = std::max<int64_t>(std::min(std::stoi(c.bookingMs), Hud::kIncrementMsMost), Hud::kLongestCountMs);
        EXPECT_LE(waited, counting + 1000 + 2000 + 100);
    }
}

}  // namespace
}  // namespace game::vn::vo
