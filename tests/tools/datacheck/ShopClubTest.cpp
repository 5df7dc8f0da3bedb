// The data check's shop (ShopClub) against the upgrade screen itself: night after night over
// the packaged levels both queue the same offers in the same order and hand over the same one,
// and the packaged table lets the shop's player own every step offered before each level.

#include "tools/datacheck/ShopClub.h"

#include <map>
#include <string>
#include <vector>

#include "engine/engine/Storage.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"
#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

using datacheck::ShopClub;
using screen::Upgrade;

class ShopClubTest : public ScreenFixture {};

// Cases the packaged levels do not meet: ties, a recommended kind, a present among upgrades.
TEST_F(ShopClubTest, QueuesAndTakesAsTheShopScreenDoes) {
    const struct {
        const char* what;
        std::vector<std::string> won;
        std::map<std::string, int32_t> owned;
    } cases[] = {
        {"ties fall as the exchange sort lets them", {"ahockey:2", "bar:3", "cafe:3", "line:4"}, {}},
        {"the recommended kind first", {"ahockey:2", "bar:3", "cafe:2", "cafe:r"}, {}},
        {"a present before the upgrades", {"bar:3", "darts:1", "mgolf:1"}, {}},
        {"a decoration is no present", {"bar:2", "woofer:1"}, {}},
        {"owned levels are no offers", {"bar:2", "cafe:3"}, {{"bar", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stats::StatsManager::Reset();
        env.initStats();
        ShopClub club;
        for (const auto& [kind, level] : c.owned) {
            kq::engine::Storage::set("upgrades", kind, level);
            club.owned[kind] = level;
        }
        Upgrade::AddUpgrades(c.won);
        club.won(c.won);
        const Upgrade shop(Upgrade::FILE, 7);
        const auto ours = club.shop();
        EXPECT_EQ(ours.offers, shop.queueNames());
        EXPECT_EQ(ours.taken, shop.isPresent() ? shop.findOnly() : (shop.queueNames().empty() ? -1 : 0));
        kq::engine::Storage::set("service", "recommended", "");
        // The kinds owned here are ones every club starts with at 1.
        for (const auto& [kind, level] : c.owned) kq::engine::Storage::set("upgrades", kind, 1);
    }
}

TEST_F(ShopClubTest, ThePackagedNightsGiveEveryStepOfferedBeforeTheNextLevel) {
    const auto data = kq::test::FolderDataManager::packagedData();
    ShopClub club;
    std::map<std::string, int32_t> everyOffer;
    for (int32_t n = 1; n <= 57; ++n) {
        SCOPED_TRACE("before level " + std::to_string(n));
        // What the shop's player owns equals every step offered so far.
        EXPECT_EQ(datacheck::DataCheck::ownedBefore(data, n), club.owned);
        for (const auto& [kind, level] : everyOffer) {
            EXPECT_EQ(club.owned.count(kind) ? club.owned.at(kind) : -1, level) << kind;
        }
        const auto items = ShopClub::offersOf(data, n);
        Upgrade::AddUpgrades(items);
        club.won(items);
        for (const auto& item : items) {
            const auto colon = item.find(':');
            everyOffer[item.substr(0, colon)] = std::stoi(item.substr(colon + 1));
        }
        if (n + 1 > ShopClub::kLastShop) continue;
        const Upgrade shop(Upgrade::FILE, n + 1);
        const auto ours = club.shop();
        ASSERT_EQ(ours.offers, shop.queueNames());
        const std::string bought = club.buy();
        if (!bought.empty()) {
            kq::engine::Storage::set("upgrades", bought, club.owned.at(bought));
            kq::engine::Storage::set("service", "recommended", "");
        }
    }
}

}  // namespace
}  // namespace game::vn::test
