// How the paced player, playing as a person, serves the bar's cocktails: each ready drink goes
// to a guest whose balloon shows it, and a ready drink nobody waiting wishes does not block the
// mixer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOAnimation.h"
#include "game/srv/Bar.h"
#include "game/srv/DrinkMachine.h"
#include "headless/QuickPlayer.h"
#include "tests/game/srv/ClubFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::ClubFixture;
using ::game::vn::test::QuickPlayer;
using kq::vo::VOAnimation;

class BarPacedPlay : public ClubFixture {
protected:
    void loadBar() {
        // Only the bar; the guests wait long for their cocktails, so only the player's choices
        // decide what they get.
        loadClub({{"services=\"bar rent\" min.client.service.count=\"2\" max.client.service.count=\"2\"",
                   "services=\"bar\" min.client.service.count=\"1\" max.client.service.count=\"1\""},
                  {"waiting-time=\"4500\"", "waiting-time=\"60000\""}});
        bar = get<Bar>("bar");
        ASSERT_NE(bar, nullptr);
        dm = bar->drinks();
        ASSERT_NE(dm, nullptr);
    }
    // A guest seated at the bar who wishes cocktail `drink`.
    vo::ClientPtr drinker(float row, int drink) {
        auto c = clientAt(3.0f, row);
        c->showBaloon();
        seat(bar, c);
        const auto wish = part<VOAnimation>(c->getBaloon(), "drink-wills.animation");
        EXPECT_NE(wish, nullptr) << "a cocktail balloon";
        if (wish) wish->setFrame(drink);
        return c;
    }

    std::shared_ptr<Bar> bar;
    std::shared_ptr<DrinkMachine> dm;
};

TEST_F(BarPacedPlay, APersonServesEveryCocktailToTheGuestWhoWishesIt) {
    struct Case {
        const char* what;
        std::vector<int> wishes;  // the seated guests' cocktails
        int readyAtStart;         // a drink mixed before, whose guest left (-1: none)
    };
    const Case cases[] = {
        {"two guests wishing different cocktails", {0, 2}, -1},
        {"a ready drink nobody wishes", {1}, 2},
        {"a ready drink for the second guest only", {0, 2}, 2},
    };
    for (const auto& c : cases) {
        for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            TearDown();
            SetUp();
            loadBar();
            if (c.readyAtStart >= 0) {
                part<kq::ivo::VRadioList>(dm, "prep-drinks")->setValueIndex(c.readyAtStart);
                step(600);
                ASSERT_EQ(dm->getCurMix(), c.readyAtStart);
            }
            std::vector<vo::ClientPtr> guests;
            float row = 3.0f;
            for (const int w : c.wishes) guests.push_back(drinker(row++, w));
            clearSounds();
            const float before = stat("cocktails_served");
            QuickPlayer player(600, QuickPlayer::Person{seed});
            int64_t now = 0;
            const auto served = [&] { return stat("cocktails_served") - before; };
            while (now < 30000 && served() < static_cast<float>(c.wishes.size())) {
                player.act(scene, hud, now);
                step(20);
                now += 20;
            }
            EXPECT_EQ(played("sound.WrongCocktail"), 0) << "no guest got another's cocktail";
            EXPECT_EQ(served(), static_cast<float>(c.wishes.size())) << "every wished cocktail served";
        }
    }
}

}  // namespace
}  // namespace game::vn::srv
