// The upgrade shop: which pending upgrades it queues and in what order, what each offer
// slot shows, and what taking one stores.

#include "game/screen/Upgrade.h"

#include <map>
#include <string>
#include <vector>

#include "engine/vo/VOInt.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// Follows an upgrade from the statistics that make it available, through the queue and the offer
// slots, to the stored result. The available kinds, the owned levels and the recommended kind have
// to be set before a shop is constructed, because the constructor builds the queue from them.
// Opening the shop through the manager then fills the slots and picks the first offer, or shows a
// present instead. Event 2 takes what is picked or presented, and the tests read the outcome back
// from storage.
class UpgradeShopTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Upgrade::FILE, "upgrades.xml");
        env.files->addFile("screen/game/level.7.xml", test::gameData("level.1.xml"));
    }
    // Exactly these kinds are available at these levels (the statistics set keeps its values
    // in name order).
    void available(const std::map<std::string, float>& levels) {
        // Kinds set by an earlier case would otherwise stay available: a case with line at 4 would
        // leave line in the queue of the next case that doesn't name it.
        for (const char* kind : {"ahockey", "bar", "cafe", "line", "darts", "dance", "woofer", "woofer-s"}) {
            StatsManager::set("stats_upgrade", kind, 0.0f);
        }
        for (const auto& [kind, level] : levels) {
            StatsManager::set("stats_upgrade", kind, level);
        }
    }
    // The default level is the one whose level file SetUp serves, so taking an upgrade can go on
    // to the play screen.
    std::shared_ptr<Upgrade> openShop(int32_t level = 7) {
        auto shop = std::make_shared<Upgrade>(Upgrade::FILE, level);
        env.manager->switchTo(shop, true, false);
        return shop;
    }
    // A removed object may still be found by name while it is marked deleted, so both states count
    // as gone.
    bool gone(Upgrade& shop, const std::string& name) {
        const auto vo = shop.getByName(name);
        return vo == nullptr || vo->deleted();
    }
};

TEST_F(UpgradeShopTest, TheQueueIsTheExchangeSortOfThePendingKinds) {
    const struct {
        const char* what;
        std::map<std::string, float> levels;  // every kind here is owned at 1
        const char* recommended;
        std::vector<std::string> order;
    } cases[] = {
        // Pending 1, 2, 2, 3 in name order: each exchange moves the later of the tied kinds
        // first, unlike a stable sort (line, bar, cafe, ahockey).
        {"ties", {{"ahockey", 2}, {"bar", 3}, {"cafe", 3}, {"line", 4}}, "", {"line", "cafe", "bar", "ahockey"}},
        {"the recommended kind first, in any case",
         {{"ahockey", 2}, {"bar", 3}, {"cafe", 2}, {"line", 4}}, "CAFE", {"cafe", "line", "bar", "ahockey"}},
        {"a recommended first kind stays, its followers tie",
         {{"ahockey", 2}, {"bar", 3}, {"cafe", 3}}, "ahockey", {"ahockey", "bar", "cafe"}},
        {"all equal: the set's order", {{"ahockey", 2}, {"bar", 2}, {"cafe", 2}}, "", {"ahockey", "bar", "cafe"}},
        {"a recommended kind without an upgrade changes nothing",
         {{"ahockey", 2}, {"bar", 3}}, "darts", {"bar", "ahockey"}},
        {"owned levels are no offers", {{"ahockey", 1}, {"bar", 0.5f}, {"cafe", 2}}, "", {"cafe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        available(c.levels);
        // All cases share one profile, so the recommendation is written even when it is empty, to
        // replace the one before.
        env.storage->put("service", "recommended", c.recommended);
        // Constructing the shop is enough to build the queue; it is never put on the screen stack
        // here.
        const Upgrade shop(Upgrade::FILE, 7);
        EXPECT_EQ(shop.queueNames(), c.order);
        EXPECT_FALSE(shop.isPresent());
        EXPECT_EQ(shop.findOnly(), -1);
    }
}

TEST_F(UpgradeShopTest, OffersShowTheNextLevelOfEachKindAndTheFirstIsPicked) {
    env.storage->put("upgrades", "cafe", "2");
    env.storage->put("service", "recommended", "woofer");
    StatsManager::set("stats", "upgrades_purchased", 5.0f);
    // Both kinds have one level pending, cafe from 2 to 3 and woofer from nothing to 1. Name order
    // would put cafe first, so woofer leads only through the recommendation.
    available({{"cafe", 3}, {"woofer", 1}});
    const auto shop = openShop();
    // The slot checks below rely on this order, so a wrong queue ends the test here.
    ASSERT_EQ(shop->queueNames(), (std::vector<std::string>{"woofer", "cafe"}));

    // A decoration not owned yet is offered for purchase, an owned kind as an upgrade.
    EXPECT_NE(list(*shop, "upgrade.1")->getByName("pic-woofer1"), nullptr);
    EXPECT_EQ(key(*shop, "up1"), "purchase.woofer");
    EXPECT_EQ(key(*shop, "val1"), "upgrades.woofer_up1");
    EXPECT_NE(list(*shop, "upgrade.2")->getByName("pic-cafe3"), nullptr);
    EXPECT_EQ(key(*shop, "up2"), "upgrades.cafe");
    EXPECT_EQ(key(*shop, "val2"), "upgrades.cafe_up3");
    EXPECT_TRUE(gone(*shop, "upgrade.3"));
    EXPECT_FALSE(gone(*shop, "upgrade.2"));
    EXPECT_TRUE(shop->getByName("recommended")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOLocaleString>(list(*shop, "info_bar")->getByName("level-name"))
                  ->getName()
                  .value_or(""),
              "map.level.7");
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOInt>(shop->getByName("upgrades.left"))->getInt(), 46);

    // The shop's own pick of the first offer makes no click.
    EXPECT_EQ(shop->getChecked(), 1);
    EXPECT_TRUE(button(*shop, "upgrades.play")->enabled());
    EXPECT_EQ(env.sounds("click"), 0);
    // Event 1002 comes from the second offer. Slots count from 1, and getChecked gives 0 when
    // nothing is picked.
    raise(*shop, button(*shop, "upgrade.2"), 1002, false);
    EXPECT_EQ(shop->getChecked(), 2);
    EXPECT_EQ(env.sounds("click"), 1);

    // Only the picked offer is stored: cafe goes from 2 to 3, woofer stays absent and the purchase
    // count goes from 5 to 6. The recommendation is cleared although another kind was taken.
    raise(*shop, 2);
    EXPECT_EQ(stored("upgrades", "cafe"), "3");
    EXPECT_EQ(stored("upgrades", "woofer"), "<absent>");
    EXPECT_EQ(stored("upgradesapply", "level"), "7");
    EXPECT_EQ(stored("service", "recommended"), "");
    EXPECT_EQ(stored("play", "level"), "7");
    EXPECT_EQ(StatsManager::getValue("stats", "upgrades_purchased"), 6.0f);
    EXPECT_NE(top<Play>(), nullptr);
    EXPECT_TRUE(Upgrade::IsUpgradesApply(7)) << "the shop is done for this level";
}

TEST_F(UpgradeShopTest, TheRecommendedMarkerNeedsAChoiceAndARecommendation) {
    // The marker needs at least two offers, so a single offer goes unmarked even when it is the
    // recommended one. In the last case dance turns the shop into a present, which hides the
    // marker too.
    const struct {
        const char* what;
        std::map<std::string, float> levels;
        const char* recommended;
        bool marker;
    } cases[] = {
        {"two offers, one recommended", {{"bar", 2}, {"cafe", 2}}, "bar", true},
        {"three offers, no recommendation", {{"bar", 2}, {"cafe", 2}, {"line", 2}}, "", false},
        {"a single offer", {{"bar", 2}}, "bar", false},
        {"a present", {{"bar", 2}, {"dance", 1}}, "bar", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        available(c.levels);
        env.storage->put("service", "recommended", c.recommended);
        const auto shop = openShop();
        EXPECT_EQ(shop->getByName("recommended")->visible(), c.marker);
        env.manager->clear();
    }
}

TEST_F(UpgradeShopTest, ANewKindIsHandedOverAsAPresent) {
    // The bar has an ordinary upgrade pending, yet the present takes over the whole shop. Being
    // unowned is not enough for that: an unowned woofer is offered for purchase in a slot.
    available({{"bar", 2}, {"dance", 1}});
    const auto shop = openShop();
    EXPECT_TRUE(shop->isPresent());
    // The first slot stays in the screen but hidden, while the other two are removed.
    EXPECT_FALSE(shop->getByName("upgrade.1")->visible());
    EXPECT_TRUE(gone(*shop, "upgrade.2"));
    EXPECT_TRUE(gone(*shop, "upgrade.3"));
    const auto present = list(*shop, "present_btn");
    EXPECT_TRUE(present->visible());
    EXPECT_NE(present->getByName("pic-dance"), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOLocaleString>(present->getByName("service_name"))->getName().value_or(""),
              "present.dance");
    EXPECT_EQ(key(*shop, "present_dsc"), "upgrades.dance_up1");
    EXPECT_TRUE(shop->getByName("present_dsc")->visible());

    raise(*shop, 2);  // nothing picked: the present is taken
    EXPECT_EQ(stored("upgrades", "dance"), "1");
    EXPECT_EQ(stored("upgrades", "bar"), "<absent>");
}

TEST_F(UpgradeShopTest, TheWooferBringsItsOtherPieces) {
    // Taking woofer raises all four pieces by one from their own levels, an absent piece counting
    // as 0: woofer 1 to 2, woofer-right 2 to 3, and both small ones to 1. Taking woofer-s raises
    // that piece alone.
    const struct {
        const char* kind;
        std::map<std::string, std::string> after;
    } cases[] = {
        {"woofer",
         {{"woofer", "2"}, {"woofer-right", "3"}, {"woofer-s", "1"}, {"woofer-s-right", "1"}}},
        {"woofer-s", {{"woofer", "1"}, {"woofer-right", "2"}, {"woofer-s", "1"}, {"woofer-s-right", "<absent>"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        env.storage->setProfile(c.kind);
        env.storage->put("upgrades", "woofer", "1");
        // Starting woofer-right at a level other than woofer's shows that it is raised by one and
        // not set to woofer's new level.
        env.storage->put("upgrades", "woofer-right", "2");
        // Level 2 is available, but a purchase takes one level at a time, so an unowned woofer-s
        // ends at 1.
        available({{c.kind, 2}});
        const auto shop = openShop();
        raise(*shop, 2);
        for (const auto& [piece, level] : c.after) {
            EXPECT_EQ(stored("upgrades", piece), level) << piece;
        }
        env.manager->clear();
    }
}

TEST_F(UpgradeShopTest, TakingNothingKeepsTheShop) {
    // With an empty map every kind is set to 0, so the shop has nothing to offer or pick.
    available({});
    const auto shop = openShop();
    EXPECT_EQ(shop->getChecked(), 0);
    // With nothing to take, the event must neither close the shop nor mark the level as done.
    raise(*shop, 2);
    EXPECT_EQ(top<Upgrade>(), shop);
    EXPECT_EQ(stored("upgradesapply", "level"), "<absent>");
}

}  // namespace
}  // namespace game::vn::screen
