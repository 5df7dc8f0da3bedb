/*
 * Checks the cash desk and its cashier: charging cash, the pane of presents, and carrying a
 * present to a service. A present is picked first, then the cashier is sent to a service, gives
 * everyone there full joy and walks back, and only then does the desk wait again. Charging and
 * carrying exclude each other through that waiting state. The last test drives the same path
 * through scene events instead of direct calls.
 */
#include "game/srv/Cashdesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/ivo/VListButton.h"
#include "game/vo/ServicePoint.h"
#include "tests/game/support/LevelFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::LevelFixture;
using vo::Client;

class CashdeskTest : public LevelFixture {
protected:
    void loadEmpty(const std::string& text) {
        load(text);
        // With the spawner stopped and no clients at the start, the clients present are those a
        // test makes itself.
        scene->stopSpawner();
    }
    void loadEmpty() { loadEmpty(variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"")); }
    // This is a bare button that belongs to no pane; the desk takes it as a present all the same.
    std::shared_ptr<kq::ivo::VListButton> present() { return std::make_shared<kq::ivo::VListButton>(); }
};

TEST_F(CashdeskTest, TheCashierStandsAtTheDeskAndIsNoClient) {
    loadEmpty();
    const auto& cashier = desk->getCashier();
    ASSERT_NE(cashier, nullptr);
    // The cashier has a name, a cell and animations like a client, but it must stay out of the
    // client count.
    EXPECT_EQ(Client::CountClients(), 0);
    EXPECT_EQ(cashier->name(), "cashier");
    EXPECT_EQ(cashier->cell().x, 7.0f);
    EXPECT_EQ(cashier->cell().y, 6.0f);
    EXPECT_FALSE(desk->isAutomatic());
    EXPECT_TRUE(desk->isWaiting());
    // Waiting means that the desk is free. Being available also needs a picked present, so a fresh
    // desk is the first but not the second.
    EXPECT_FALSE(desk->isAvailable());
    EXPECT_FALSE(desk->getPresentPane()->hasParent(scene.get())) << "no present-pane-0 definition";
}

TEST_F(CashdeskTest, ThePresentPaneOfTheDesksLevelJoinsTheScene) {
    std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
    // The definition is placed ahead of the scene element. Its number has to equal the desk's
    // level, which is 0 in this text.
    text.insert(text.find("<scene "), "<ref.present-pane-0 class=\"list\"><listbutton id=\"gift\"/></ref.present-pane-0>\n");
    loadEmpty(text);
    EXPECT_TRUE(desk->getPresentPane()->hasParent(scene.get()));
    EXPECT_NE(desk->getPresentPane()->getByName("gift"), nullptr);
}

// The pane shown is the one of the desk's level, whatever the club's "present-pane" upgrade
// holds: a desk of level 1 shows its one present, one of level 3 its three, also with none or
// four bought.
TEST_F(CashdeskTest, ThePaneOfTheDesksLevelJoinsTheSceneWhateverPresentsWereBought) {
    struct Case {
        const char* deskLevel;
        const char* bought;  // "" for none
        const char* shown;
    };
    for (const Case& c : {Case{"1", "", "one"}, Case{"1", "3", "one"}, Case{"3", "1", "three"}, Case{"3", "4", "three"}}) {
        SCOPED_TRACE(std::string("desk level ") + c.deskLevel + ", bought " + c.bought);
        // The fixture is rebuilt for each case, so no upgrade or scene from the previous one
        // remains. The upgrade is stored after SetUp and before loading, when the desk chooses its
        // pane.
        TearDown();
        SetUp();
        if (*c.bought) storage->put("upgrades", "present-pane", c.bought);
        std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
        const std::string level = "name=\"cashdesk\" level=\"0\"";
        const auto at = text.find(level);
        ASSERT_NE(at, std::string::npos);
        // The desk's level is written into the text, so deskLevel "3" turns level="0" into
        // level="3".
        text.replace(at, level.size(), std::string("name=\"cashdesk\" level=\"") + c.deskLevel + "\"");
        text.insert(text.find("<scene "),
                    "<ref.present-pane-1 class=\"list\"><listbutton id=\"one\"/></ref.present-pane-1>\n"
                    "<ref.present-pane-3 class=\"list\"><listbutton id=\"three\"/></ref.present-pane-3>\n"
                    "<ref.present-pane-4 class=\"list\"><listbutton id=\"four\"/></ref.present-pane-4>\n");
        loadEmpty(text);
        ASSERT_EQ(desk->getLevel(), std::stoi(c.deskLevel));
        EXPECT_TRUE(desk->getPresentPane()->hasParent(scene.get()));
        EXPECT_NE(desk->getPresentPane()->getByName(c.shown), nullptr);
        // Each definition holds a single button with its own id. The id tells which pane was used,
        // and the size of 1 that no other pane was added to it.
        EXPECT_EQ(desk->getPresentPane()->size(), 1);
    }
}

// The desk's definition sets its cashier's pace: a slow cashier is still on the way when the
// template's quick one would have handed the present over.
TEST_F(CashdeskTest, TheDesksCashierStepIsTheCashiersWalk) {
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "a slow cashier" : "the template's pace");
        TearDown();
        SetUp();
        std::string text = variant("clientsAtStart=\"2\"", "clientsAtStart=\"0\"");
        if (slow) {
            const auto at = text.find("<cashdesk ");
            ASSERT_NE(at, std::string::npos);
            // The opening text "<cashdesk " is 10 characters long, so the attribute lands right
            // behind the space and before the existing ones.
            text.insert(at + 10, "cashier.move.t=\"2000\" ");
        }
        loadEmpty(text);
        auto bar = service("bar");
        auto guest = makeClient("M1");
        seat(bar, guest);
        // The guest starts well below full joy, so reaching 1 can be put down to the present.
        guest->setJoy(0.2f);
        desk->setCurPresent(present());
        desk->sendCashierToService(bar);
        // Both runs get the same time, which leaves the cashier's pace as the only difference
        // between them.
        step(3000);
        if (slow) {
            EXPECT_LT(guest->joy(), 1.0f) << "the present is still on its way";
        } else {
            EXPECT_FLOAT_EQ(guest->joy(), 1.0f);
        }
    }
}

TEST_F(CashdeskTest, ChargingOnlyFromWaitingAndBackToWaitingAfterItsTime) {
    loadEmpty();
    const auto& cashier = desk->getCashier();
    desk->setCurPresent(present());
    EXPECT_TRUE(desk->isAvailable());
    // A picked present takes precedence: the launch is ignored, and it works only after the
    // present is put back.
    desk->launchCashierChargingCash();
    EXPECT_FALSE(desk->isCashierCharging()) << "a picked present";
    desk->setCurPresent(nullptr);
    desk->launchCashierChargingCash();
    EXPECT_TRUE(desk->isCashierCharging());
    EXPECT_EQ(cashier->getAnimationID(), "C");
    EXPECT_FALSE(desk->isWaiting());
    desk->setCurPresent(present());
    EXPECT_FALSE(desk->isAvailable()) << "busy while charging";
    desk->setCurPresent(nullptr);
    // This launch comes while charging is already running and must change nothing. Charging is
    // still on after 1400 and over by 1600, which brackets its length.
    desk->launchCashierChargingCash();
    step(1400);
    EXPECT_TRUE(desk->isCashierCharging()) << "a second launch did not restart anything";
    step(200);
    EXPECT_FALSE(desk->isCashierCharging());
    EXPECT_EQ(cashier->getAnimationID(), "W");
    EXPECT_TRUE(desk->isWaiting());
}

TEST_F(CashdeskTest, APresentGivesEveryClientAtTheServiceFullJoy) {
    loadEmpty();
    auto bar = service("bar");
    auto a = makeClient("M1");
    auto b = makeClient("W1");
    seat(bar, a);
    seat(bar, b);
    // The two clients start from different joys, one of them negative, to show that the present
    // sets joy to 1 and does not add a fixed amount.
    a->setJoy(-0.6f);
    b->setJoy(0.2f);
    auto gift = present();
    desk->setCurPresent(gift);
    clearSounds();
    desk->sendCashierToService(bar);
    EXPECT_EQ(played("sound.CashierStart"), 1);
    // Sending the cashier uses up the picked present at once, while the service stays set until
    // the cashier is back at the desk.
    EXPECT_EQ(desk->getCurPresent(), nullptr);
    EXPECT_EQ(desk->getCurService(), bar);
    EXPECT_FALSE(desk->isWaiting());
    EXPECT_TRUE(desk->getCashier()->isMoving());
    // The first 3000 covers the way to the bar and the handing over, the second the way back. The
    // desk counts as busy through both.
    step(3000);
    EXPECT_FLOAT_EQ(a->joy(), 1.0f);
    EXPECT_FLOAT_EQ(b->joy(), 1.0f);
    EXPECT_EQ(played("sound.PresentSound"), 1);
    step(3000);
    EXPECT_EQ(desk->getCurService(), nullptr) << "back at the desk";
    EXPECT_TRUE(desk->isWaiting());
    // The desk has already let go of the present, so the test's own pointer is what still lets its
    // fading be checked.
    EXPECT_FLOAT_EQ(gift->getAlpha(), 0.0f) << "the present faded out";
    EXPECT_FALSE(gift->enabled()) << "a present is given once";
}

TEST_F(CashdeskTest, WithNobodyThereTheCashierWalksBackSilently) {
    loadEmpty();
    desk->setCurPresent(present());
    clearSounds();
    desk->sendCashierToService(service("dance"));
    // The time covers the way there and back. Having nobody to give to must not leave the cashier
    // standing at the service or the desk busy.
    step(6000);
    EXPECT_EQ(played("sound.PresentSound"), 0);
    EXPECT_TRUE(desk->isWaiting());
    EXPECT_EQ(desk->getCashier()->cell().x, desk->deskCell().x);
    EXPECT_EQ(desk->getCashier()->cell().y, desk->deskCell().y);
}

TEST_F(CashdeskTest, TheSceneDrivesThePresentByClicks) {
    loadEmpty();
    auto gift = present();
    // A present of the pane is picked only while the desk waits.
    EXPECT_TRUE(scene->dispatch(std::make_shared<kq::event::KQEvent>(gift, 1)));
    EXPECT_EQ(desk->getCurPresent(), gift);
    // A service without clients drops it.
    scene->dispatch(service("dance")->getEvent());
    EXPECT_EQ(desk->getCurPresent(), nullptr);
    EXPECT_TRUE(desk->isWaiting());
    // A busy service gets the cashier.
    seat(service("bar"), makeClient());
    // The same present can be picked again, because dropping it at an empty service did not give
    // it away.
    scene->dispatch(std::make_shared<kq::event::KQEvent>(gift, 1));
    scene->dispatch(service("bar")->getEvent());
    EXPECT_EQ(desk->getCurService(), service("bar"));
    // A new present is offered here while the cashier is on its way to the bar, so the scene must
    // leave the event unhandled.
    EXPECT_FALSE(scene->dispatch(std::make_shared<kq::event::KQEvent>(present(), 1))) << "busy: nothing picked";
}

}  // namespace
}  // namespace game::vn::srv
