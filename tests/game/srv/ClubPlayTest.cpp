#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/srv/Bar.h"
#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOAnimation.h"
#include "game/srv/Rent.h"
#include "tests/game/srv/ClubFixture.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::ClubFixture;

class ClubPlay : public ClubFixture {};

// The club with every activity runs on its own for a while: clients spawn, are sent to the
// bar and the rental as they wish, and leave; nothing is logged as an error.
TEST_F(ClubPlay, TheClubRunsWithClientsSentToTheirWishes) {
    load(clubText({{"clientsAtStart=\"0\"", "clientsAtStart=\"2\""}}));
    auto bar = get<Bar>("bar");
    auto rent = get<Rent>("rent");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(rent, nullptr);
    int sent = 0;
    for (int t = 0; t < 400; ++t) {
        step(100);
        for (const auto& c : vo::Client::GetClients()) {
            const auto at = c->getService();
            if (!at || at->getName() != "line" || c->isMoving()) continue;
            const auto& wish = c->getWill();
            const std::shared_ptr<vo::Service> target =
                wish == "bar" ? std::static_pointer_cast<vo::Service>(bar)
                              : wish == "rent" ? std::static_pointer_cast<vo::Service>(rent) : nullptr;
            if (target && target->getFreePoint() && target->assign(c)) ++sent;
        }
        // The rental's clients get the item they wish.
        for (const auto& c : vo::Client::GetClients()) {
            if (!c->hasParent(rent.get()) || c->getBaloonID() != "rent-baloon" || !c->getBaloon()) continue;
            const auto wish = part<kq::vo::VOAnimation>(c->getBaloon(), "rent-wills.animation");
            const int k = wish ? wish->getFrame() : 0;
            rent->getMachine()->getItemPane()->setValueIndex(k == 0 ? 1 : 0);  // two items: the other index
            clickBalloon(c);
        }
    }
    EXPECT_GT(sent, 2);
    EXPECT_GT(scene->statsClientsSpawned, 2);
    EXPECT_GT(stat("items_rented") + stat("cocktails_served") + scene->statsCashReceived, 0.0f);
    // (The fixture's HUD lacks its effect pictures; those lines are the HUD's.)
    for (const auto& line : log.lines('E')) {
        EXPECT_NE(line.find("Hud"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace game::vn::srv
