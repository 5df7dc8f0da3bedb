/*
 * Tests of the entrance queue, which has three places with the head at index 0 and the tail at
 * index 2. Clients get in two ways: assign books the tail for one who walks in, while fill seats
 * starting clients from the head. From there the tests step the clock or release clients and check
 * who moves up, how the others' joy changes, what fee is paid and what is counted. Many of them
 * edit the level text before loading, because the bonus and the fee come from other services in
 * the level.
 */
#include "game/srv/Line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "game/vo/ServicePoint.h"
#include "tests/game/support/LevelFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::gameData;
using ::game::vn::test::LevelFixture;
using vo::Client;
using vo::ClientPtr;

class LineTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
    }
    void loadEmpty(const std::string& text) {
        load(text);
        scene->stopSpawner();
    }
    void loadEmpty() { loadEmpty(variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"")); }
    // n clients seated from the head, as at the start of a level.
    std::vector<ClientPtr> fill(int n) {
        std::vector<ClientPtr> out;
        for (int i = 0; i < n; ++i) {
            auto c = makeClient(i % 2 == 0 ? "M1" : "W2");
            // Seating goes from the head, so n may be at most 3; a fourth client is refused and
            // this expectation fails.
            EXPECT_TRUE(line->assinClientAtStartLevel(c));
            line->startServing(c);
            out.push_back(c);
        }
        return out;
    }
    ClientPtr at(int i) { return line->getPoints().get(i)->getClient(); }
};

TEST_F(LineTest, SpawnedClientsJoinOnlyAtAFreeTail) {
    loadEmpty();
    auto first = makeClient();
    first->setCell(9.0f, 0.0f);
    ASSERT_NE(line->getFreePoint(), nullptr);
    EXPECT_EQ(line->getFreePoint(), line->getPoints().get(2)) << "the tail, not the free head";
    ASSERT_TRUE(line->assign(first));
    EXPECT_EQ(at(2), first);
    EXPECT_EQ(line->getFreePoint(), nullptr) << "head and middle are free, the tail is booked";
    // The spawn attempt must leave the count at 1: the queue offers a place only when its tail is
    // free, even with two places empty ahead.
    scene->spawnClient();
    EXPECT_EQ(Client::CountClients(), 1) << "no spawn while the tail is taken";
    EXPECT_FLOAT_EQ(first->joy(), 0.2f) << "the entrance bonus";
}

TEST_F(LineTest, StartingClientsFillFromTheHeadAndTheFullQueueShowsC) {
    loadEmpty();
    auto clients = fill(3);
    EXPECT_EQ(at(0), clients[0]);
    EXPECT_EQ(at(1), clients[1]);
    EXPECT_EQ(at(2), clients[2]);
    EXPECT_EQ(line->getAnimationID().value_or(""), "line-0-C");
    EXPECT_FALSE(line->assinClientAtStartLevel(makeClient()));
    for (const auto& c : clients) {
        EXPECT_FLOAT_EQ(c->joy(), 0.2f);
        EXPECT_EQ(c->getService(), line);
    }
}

TEST_F(LineTest, TheHeadsWishIsCountedWhenItsTimeHasCome) {
    loadEmpty();
    auto clients = fill(2);
    step(600);  // the queue's service (0.5 s) gives the first wish
    const std::string wish = clients[0]->getWill();
    ASSERT_FALSE(wish.empty());
    EXPECT_EQ(stat("first_wish_" + wish), 0.0f);
    // The two steps add up to 1100 ms, just past the 1000 ms (2 x 0.5 s) after which the wish
    // counts; at 600 ms the count was still 0.
    step(500);  // 2 x service time
    EXPECT_EQ(stat("first_wish_" + wish), 1.0f) << "counted once, for the head only";
    // Wishes can coincide, and then the head's own count would already make this statistic 1, so
    // the second client is checked only when its wish differs.
    if (clients[1]->getWill() != wish) {
        EXPECT_EQ(stat("first_wish_" + clients[1]->getWill()), 0.0f);
    }
}

TEST_F(LineTest, ClientsMoveUpAsPlacesFreeButNotWhileTheyWalk) {
    loadEmpty();
    auto clients = fill(3);
    clients[0]->releaseService();
    EXPECT_TRUE(line->getPoints().get(0)->isFree());
    // One 20 ms update is enough to hand over both places; the walking takes longer, so places are
    // booked before the clients arrive.
    step(20);
    EXPECT_EQ(at(0), clients[1]) << "moved up";
    EXPECT_EQ(at(1), clients[2]) << "everybody moves in the same update";
    EXPECT_TRUE(line->getPoints().get(2)->isFree());
    EXPECT_TRUE(clients[1]->isMoving());
    // The client is released while still walking to the head. The one behind it is itself on its
    // way to the middle place, so the head stays empty until that walk ends.
    clients[1]->releaseService();
    step(20);
    EXPECT_TRUE(line->getPoints().get(0)->isFree()) << "the next one is still walking up";
    EXPECT_EQ(at(1), clients[2]);
    step(1000);
    EXPECT_EQ(at(0), clients[2]);
    EXPECT_FALSE(clients[2]->isMoving());
    EXPECT_EQ(clients[2]->cell().x, line->getPoints().get(0)->x);
    EXPECT_EQ(clients[2]->cell().y, line->getPoints().get(0)->y);
}

struct JoyCase {
    const char* what;
    int leaver;
    float joys[3];
    float after[3];
};

// A leaver moves those behind it by +0.2 and those ahead by -0.2, and in these cases a change is
// dropped whole when the result would exceed 0.2. So 0.1 behind the leaver stays 0.1 and is not
// raised to 0.2, 0.5 ahead of it stays 0.5, and -0.6 becomes -0.4.
TEST_F(LineTest, ALeaverMovesTheOthersJoyUpToTheEntranceBonus) {
    const std::vector<JoyCase> cases = {
        {"the head leaves", 0, {0.0f, 0.0f, 0.1f}, {0.0f, 0.2f, 0.1f}},
        {"the middle leaves", 1, {0.0f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.2f}},
        {"the tail leaves", 2, {0.0f, 0.5f, 0.0f}, {-0.2f, 0.5f, 0.0f}},
        {"at the bonus already", 0, {0.0f, 0.2f, -0.6f}, {0.0f, 0.2f, -0.4f}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one test body, so each rebuilds the level by hand; the last SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        loadEmpty();
        auto clients = fill(3);
        for (int i = 0; i < 3; ++i) {
            // Overwrites the 0.2 entrance bonus that each client got on being seated, so the case
            // starts from its own numbers.
            clients[static_cast<size_t>(i)]->setJoy(k.joys[i]);
        }
        clients[static_cast<size_t>(k.leaver)]->releaseService();
        for (int i = 0; i < 3; ++i) {
            if (i != k.leaver) {
                EXPECT_NEAR(clients[static_cast<size_t>(i)]->joy(), k.after[i], 1e-6) << i;
            }
        }
    }
}

struct FeeCase {
    const char* what;
    const char* from;
    const char* to;
    bool loath;
    int32_t fee;
};

TEST_F(LineTest, TheEntranceFeeIsTheClubSignsCost) {
    const std::vector<FeeCase> cases = {
        {"a paying client", nullptr, nullptr, false, 3},
        {"a client who refuses to pay", nullptr, nullptr, true, 0},
        {"a sign without cost", "service.cost=\"3\"", "service.cost=\"0\"", false, 0},
        {"no club sign", "id=\"clubsign\" name=\"clubsign\"", "id=\"poster\" name=\"xobject\"", false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
        if (k.from != nullptr) {
            // The search starts at the sign's element, so that a matching attribute of an earlier
            // service is not changed instead.
            const auto pos = text.find(k.from, text.find("<service id=\"clubsign\""));
            ASSERT_NE(pos, std::string::npos);
            text.replace(pos, std::string(k.from).size(), k.to);
        }
        loadEmpty(text);
        auto c = fill(1).front();
        c->setLoathPay(k.loath);
        clearSounds();
        c->releaseService();
        EXPECT_EQ(scene->statsCashReceived, k.fee);
        EXPECT_EQ(hud->getEndScore(), k.fee);
        EXPECT_EQ(played("sound.Payment"), k.fee > 0 ? 1 : 0);
    }
}

TEST_F(LineTest, WithoutClubSignNorWooferThereIsNoBonus) {
    std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
    const auto pos = text.find("<service id=\"clubsign\"");
    text.erase(pos, text.find("/>", pos) + 2 - pos);
    loadEmpty(text);
    EXPECT_FLOAT_EQ(line->getAddJoy(), 0.0f);
}

TEST_F(LineTest, TheWooferAddsToTheBonus) {
    std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
    const auto pos = text.find("</scene>");
    text.insert(pos, "<service id=\"control_woofer\" name=\"woofer\" level=\"0\" ax=\"0\" ay=\"7\" grid.w=\"1\" "
                     "grid.h=\"1\" mask.0=\"X\" service.joy=\"0.5\"/>\n");
    loadEmpty(text);
    // Each of the two adds 0.2 times its joy: 0.2 from the sign with joy 1.0 and 0.1 from the
    // woofer with joy 0.5, 0.3 together.
    EXPECT_FLOAT_EQ(line->getAddJoy(), 0.2f * 1.0f + 0.2f * 0.5f);
}

// Only the sign and the speakers cheer arriving guests: palms, benches and the fountain,
// whatever their joy, leave the entrance bonus at the sign's.
TEST_F(LineTest, TheOtherDecorPiecesAddNothingToTheBonus) {
    for (const char* piece : {"xobject", "xobject1", "xobject2"}) {
        SCOPED_TRACE(piece);
        TearDown();
        SetUp();
        std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
        text.insert(text.find("</scene>"), std::string("<service id=\"") + piece + "\" name=\"" + piece +
                                               "\" level=\"2\" ax=\"0\" ay=\"7\" grid.w=\"1\" grid.h=\"1\" "
                                               "mask.0=\"X\" service.joy=\"0.25\"/>\n");
        loadEmpty(text);
        // Were the piece counted, its joy of 0.25 would bring the bonus to 0.25 instead of 0.2.
        EXPECT_FLOAT_EQ(line->getAddJoy(), 0.2f * 1.0f);
    }
}

TEST_F(LineTest, SendingEverybodyHomeCountsTheSentAndPlaysTheirSound) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "sound.LineOut1"}, {1, "sound.LineOut1"}, {2, "sound.LineOut2"}, {3, "sound.LineOut2"}};
    for (const auto& [n, sound] : cases) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        loadEmpty();
        auto clients = fill(n);
        // A starting count of 5 makes the subtraction visible: sending 3 home leaves 2. Clients
        // sent away no longer count as spawned.
        scene->statsClientsSpawned = 5;
        clearSounds();
        EXPECT_EQ(line->releaseAllClients(), n);
        EXPECT_EQ(played(sound), 1);
        EXPECT_EQ(scene->statsClientsSpawned, 5 - n);
        EXPECT_EQ(scene->statsCashReceived, 0) << "nobody pays the fee";
        for (const auto& c : clients) {
            // Refusing to pay is the flag under which a release charges no fee, as in the fee
            // cases above.
            EXPECT_TRUE(c->getLoathPay());
            EXPECT_EQ(c->getService(), nullptr);
        }
        step(3000);
        for (const auto& c : clients) {
            EXPECT_TRUE(c->deleted()) << "walked out";
        }
        EXPECT_EQ(scene->getClientCount(), 0);
    }
}

TEST_F(LineTest, AClientStillWalkingInIsSentHomeAndItsPlaceFreed) {
    loadEmpty();
    auto c = makeClient();
    c->setCell(9.0f, 0.0f);
    ASSERT_TRUE(line->assign(c));
    EXPECT_EQ(line->releaseAllClients(), 1);
    EXPECT_NE(line->getFreePoint(), nullptr);
    step(3000);
    EXPECT_TRUE(c->deleted());
}

TEST_F(LineTest, ClickingTheQueueDoesNothingAndMouseInputOnlyReachesBalloons) {
    loadEmpty();
    EXPECT_FALSE(line->activate());
    auto press = std::make_shared<kq::event::MouseEvent>(kq::core::ObjectWeak{}, kq::event::MouseEvent::MOUSE_RELEASED,
                                                         0, 0, 5000, 5000, 1);
    EXPECT_FALSE(line->dispatch(press)) << "no client, no balloon";
}

}  // namespace
}  // namespace game::vn::srv
