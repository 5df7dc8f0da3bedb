/*
 * Checks how the bar serves its clients, with and without a drink machine. A plain bar shows a
 * glass for each seated client; with a machine, a client who wished the bar may want a cocktail,
 * which is picked in the list, shaken, and handed over by a click on the client's balloon. The
 * tests follow that path through the machine's current mix, the balloon, joy, cash and statistics.
 * A client must have its wish before it is seated, and a drink must be ready before the click that
 * serves it.
 */
#include "game/srv/Bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOAnimation.h"
#include "game/game/ClientEvent.h"
#include "game/srv/DrinkMachine.h"
#include "game/vo/Hud.h"
#include "tests/game/srv/ClubFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::ClubFixture;
using kq::vo::VOAnimation;
using vo::ClientPtr;

class BarCourse : public ClubFixture {
protected:
    // The edits leave the bar as the only service and one service per client, so a client's wish
    // is known to be "bar".
    void loadBar(const std::string& wishPercent = "100", bool withMachine = true) {
        Edits edits{{"services=\"bar rent\" min.client.service.count=\"2\" max.client.service.count=\"2\"",
                     "services=\"bar\" min.client.service.count=\"1\" max.client.service.count=\"1\""},
                    {"wish-percent=\"100\"", "wish-percent=\"" + wishPercent + "\""}};
        if (!withMachine) {
            // Both tags are renamed together to keep the markup balanced. The bar then finds no
            // machine, so dm is null and prepare must not be used.
            edits.emplace_back("<drinks id=\"drinks\"", "<list id=\"nodrinks\"");
            edits.emplace_back("</drinks>", "</list>");
        }
        loadClub(edits);
        bar = get<Bar>("bar");
        ASSERT_NE(bar, nullptr);
        // A fixed seed makes the bar's random draws repeat from run to run.
        bar->random().setSeed(11);
        dm = bar->drinks();
    }
    // A client that came for the bar (its wish was "bar" before it was sent there).
    ClientPtr barClient(float row = 3.0f) {
        auto c = clientAt(3.0f, row);
        // The wish must exist before seating, which turns it into the previous wish. A client
        // seated without it gets no cocktail.
        c->showBaloon();
        EXPECT_EQ(c->getWill(), "bar");
        seat(bar, c);
        EXPECT_EQ(c->getPrevWill(), "bar");
        return c;
    }
    std::shared_ptr<VOAnimation> glass(int k) { return part<VOAnimation>(bar, "glass" + std::to_string(k)); }
    // The animation's frame is the number of the wished cocktail, so tests can set the wish by
    // changing the frame. The result is null when the balloon carries no drink.
    std::shared_ptr<VOAnimation> wish(const ClientPtr& c) {
        return part<VOAnimation>(c->getBaloon(), "drink-wills.animation");
    }
    // Picks drink k and lets it be prepared.
    void prepare(int k) {
        // Setting the index starts the shaking, and the step is long enough for it to finish, so
        // the drink is ready on return.
        part<kq::ivo::VRadioList>(dm, "prep-drinks")->setValueIndex(k);
        step(600);
    }

    std::shared_ptr<Bar> bar;
    std::shared_ptr<DrinkMachine> dm;
};

TEST_F(BarCourse, APlainBarShowsTheGlassOfEachSeatedClient) {
    loadBar("100", false);
    EXPECT_EQ(bar->drinks(), nullptr);
    auto c = barClient();
    EXPECT_TRUE(glass(1)->visible()) << "point A stands in row 0";
    EXPECT_EQ(glass(1)->getFrame(), 0);
    EXPECT_FALSE(glass(2)->visible());
    EXPECT_NE(c->getBaloonID(), "bar-drink") << "no cocktail without a machine";
    step(2100);
    EXPECT_EQ(c->getTotalCost(), 10);
    c->releaseService();
    EXPECT_FALSE(glass(1)->visible()) << "a free point hides its glass";
}

TEST_F(BarCourse, TheWishPercentDecidesTheCocktail) {
    for (const auto& [percent, cocktail] : {std::pair<std::string, bool>{"0", false}, {"100", true}}) {
        SCOPED_TRACE(percent);
        vo::Client::Clear();
        // The "drink" statistic is compared with exact counts, so the first round must not leave
        // its own behind.
        stats::StatsManager::Reset();
        loadBar(percent);
        auto c = barClient();
        EXPECT_EQ(c->getBaloonID() == "bar-drink", cocktail);
        EXPECT_FLOAT_EQ(bar->getServiceTime(), cocktail ? 4.0f : 2.0f) << "waiting-time 4500 / 1000, whole seconds";
        EXPECT_EQ(stat("drink"), cocktail ? 1.0f : 0.0f);
        EXPECT_FALSE(glass(1)->visible()) << "a bar with a machine shows no plain glass";
    }
}

TEST_F(BarCourse, TheCocktailServiceTimeStaysForLaterClients) {
    loadBar("100");
    auto first = barClient();
    ASSERT_EQ(first->getBaloonID(), "bar-drink");
    // A client sent here without wishing the bar has no cocktail but the bar's new time.
    auto second = clientAt(3.0f, 4.0f);
    seat(bar, second);
    EXPECT_NE(second->getBaloonID(), "bar-drink");
    EXPECT_FLOAT_EQ(bar->getServiceTime(), 4.0f);
    // The 2200 passes the old 2 s without reaching the new 4 s, and the further 2000 makes 4200.
    // This shows that the time is kept by the bar and not by the client who brought it.
    step(2200);
    EXPECT_TRUE(second->hasParent(bar.get())) << "not served after the old 2 s";
    step(2000);
    EXPECT_NE(second->getWill(), "") << "served after 4 s";
}

struct MixCase {
    int wished;
    int mixed;
};

class BarMix : public BarCourse, public ::testing::WithParamInterface<MixCase> {};

TEST_P(BarMix, ARightCocktailPaysAndAWrongOneOnlyCostsJoy) {
    const MixCase m = GetParam();
    const bool right = m.wished == m.mixed;
    loadBar("100");
    auto c = barClient();
    ASSERT_NE(wish(c), nullptr);
    // The frame is set by hand so that the wish does not depend on the random draw.
    wish(c)->setFrame(m.wished);
    clearSounds();
    prepare(m.mixed);
    EXPECT_EQ(played("sound.Shaker"), 1);
    EXPECT_EQ(played("sound.CocktailReady"), 1);
    EXPECT_EQ(dm->getCurMix(), m.mixed);
    const auto ready = part<kq::vo::VObject>(dm, "cocktail-ready");
    EXPECT_TRUE(ready->visible());
    EXPECT_EQ(ready->y, part<kq::vo::VObject>(dm, "prep-drinks")->y + DrinkMachine::READY_ROW_STEP * m.mixed) << "beside the drink's row";
    EXPECT_EQ(stat("drink_prepared"), 1.0f);
    EXPECT_TRUE(part<kq::ivo::VRadioList>(dm, "prep-drinks")->enabled());

    // Joy is read right before the click, so the difference of 0.2 up or down comes from the click
    // alone.
    const float joy = c->joy();
    clickBalloon(c);
    EXPECT_EQ(played("sound.BalloonClick"), 1);
    EXPECT_EQ(played("sound.RightCocktail"), right ? 1 : 0);
    EXPECT_EQ(played("sound.WrongCocktail"), right ? 0 : 1);
    EXPECT_FLOAT_EQ(c->joy(), joy + (right ? 0.2f : -0.2f));
    EXPECT_EQ(scene->statsCashReceived, right ? 50 : 0);
    EXPECT_EQ(stat("cocktails_served"), right ? 1.0f : 0.0f);
    EXPECT_EQ(dm->getCurMix(), -1);
    EXPECT_FALSE(ready->visible());
    EXPECT_EQ(c->getBaloon(), nullptr);
    step(1100);  // the drink flies to the client
    EXPECT_TRUE(glass(1)->visible());
    // Frame 0 is the plain glass, so the cocktails are shifted by one: mixing drink 2 shows frame
    // 3.
    EXPECT_EQ(glass(1)->getFrame(), m.mixed + 1) << "the glass shows the drink served";
    step(3000);
    EXPECT_EQ(hud->getEndScore(), right ? 50 : 0);
}

// One matching pair and a mismatch in each direction, so a wrong drink is refused payment whether
// its number is above or below the wished one.
INSTANTIATE_TEST_SUITE_P(Drinks, BarMix, ::testing::Values(MixCase{1, 1}, MixCase{0, 2}, MixCase{2, 0}));

TEST_F(BarCourse, AClickBeforeTheDrinkIsReadyWaitsForTheNextClick) {
    loadBar("100");
    auto c = barClient();
    wish(c)->setFrame(2);
    clickBalloon(c);
    // The early click is remembered as the served client, yet it does not make the finished drink
    // go out by itself.
    EXPECT_EQ(dm->getServedClient(), c);
    prepare(2);
    EXPECT_EQ(dm->getCurMix(), 2) << "the drink waits for the next click";
    EXPECT_EQ(stat("cocktails_served"), 0.0f);
    clickBalloon(c);
    EXPECT_EQ(stat("cocktails_served"), 1.0f);
}

TEST_F(BarCourse, PickingAgainDropsTheReadyDrink) {
    loadBar("100");
    barClient();
    prepare(0);
    EXPECT_EQ(dm->getCurMix(), 0);
    part<kq::ivo::VRadioList>(dm, "prep-drinks")->setValueIndex(1);
    // The ready drink is lost at the moment of the new pick, not when the new one is done. The
    // list stays locked until the shaking ends.
    EXPECT_EQ(dm->getCurMix(), -1);
    EXPECT_FALSE(part<kq::ivo::VRadioList>(dm, "prep-drinks")->enabled()) << "shaking";
    step(600);
    EXPECT_EQ(dm->getCurMix(), 1);
}

TEST_F(BarCourse, AClientServedBeforeItsCocktailWaitEndsKeepsItsNextWish) {
    loadBar("100");
    auto c = barClient();
    ASSERT_EQ(c->getBaloonID(), "bar-drink");
    // The service ends first, at 4 s, and the client gets its next wish. When the cocktail wait
    // runs out at 4.5 s it must not take away that newer balloon.
    step(4600);  // the bar's service (4 s) and the cocktail wait (4.5 s) are over
    EXPECT_TRUE(c->getBaloon() != nullptr) << "the next wish's balloon stays";
    EXPECT_EQ(c->getBaloonID(), "baloon");
}

}  // namespace
}  // namespace game::vn::srv
