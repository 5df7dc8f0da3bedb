// The packaged results, shop and style screens lay out what they show: the results' ways on and
// the shop's offers stand in one row centred on the screen, however many of them there are, the
// shop's buttons follow its cards and the style choice's buttons its three choices with no
// empty band between.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/LocaleManager.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "game/screen/Finish.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"
#include "tests/game/support/PackagedWorld.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

class ScreenLayout : public test::PackagedWorld {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // The visible ones of `names` on the top screen, checked to stand in one row at one pitch
    // centred on the screen's middle (x 512).
    void expectCentredRow(const std::vector<std::string>& names, size_t count) {
        std::vector<std::shared_ptr<kq::vo::VObject>> shown;
        for (const auto& n : names) {
            if (const auto o = top()->getByName(n); o && o->visible()) shown.push_back(o);
        }
        ASSERT_EQ(shown.size(), count);
        const auto first = shown.front()->getRect(nullptr);
        const auto last = shown.back()->getRect(nullptr);
        EXPECT_NEAR((first.x + last.x + last.width) / 2.0, 512.0, 1.0) << "first at " << first.x << ", last at " << last.x;
        for (size_t i = 1; i < shown.size(); ++i) {
            const auto a = shown[i - 1]->getRect(nullptr);
            const auto b = shown[i]->getRect(nullptr);
            EXPECT_EQ(a.y, b.y);
            EXPECT_GE(b.x - (a.x + a.width), 20) << "a gap between " << i << " and " << i + 1;
            if (i > 1) {
                EXPECT_EQ(b.x - a.x, a.x - shown[i - 2]->getRect(nullptr).x) << "one pitch";
            }
        }
    }
    // The shop's row of buttons stands just below the lowest shown card of `cards`, and the
    // panel ends just below the buttons, centred on the screen: no empty band in between.
    void expectNoBandBelow(const std::vector<std::string>& cards) {
        int32_t cardsBottom = 0;
        for (const auto& n : cards) {
            if (const auto o = top()->getByName(n); o && o->visible()) {
                const auto r = o->getRect(nullptr);
                cardsBottom = std::max(cardsBottom, r.y + r.height);
            }
        }
        ASSERT_GT(cardsBottom, 0);
        const auto panel = top()->getByName("shop-panel");
        ASSERT_NE(panel, nullptr);
        const auto p = panel->getRect(nullptr);
        for (const char* n : {"upgrades.map", "upgrades.menu", "upgrades.play"}) {
            SCOPED_TRACE(n);
            const auto b = top()->getByName(n)->getRect(nullptr);
            EXPECT_GE(b.y - cardsBottom, 12) << "cards end at " << cardsBottom << ", the button starts at " << b.y;
            EXPECT_LE(b.y - cardsBottom, 32) << "cards end at " << cardsBottom << ", the button starts at " << b.y;
            EXPECT_GE(p.y + p.height - (b.y + b.height), 16) << "the panel's frame and shadow below the button";
            EXPECT_LE(p.y + p.height - (b.y + b.height), 32) << "the panel ends at " << p.y + p.height;
        }
        EXPECT_NEAR(p.y + p.height / 2.0, 384.0, 2.0) << "the panel from " << p.y << " to " << p.y + p.height;
    }
};

TEST_F(ScreenLayout, TheResultsWaysOnStandCentredForAWonAndAFailedNight) {
    const struct {
        const char* what;
        int award;
        size_t buttons;
    } cases[] = {{"won", 2, 3}, {"failed", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.storage->put("play", "level", "5");
        env.storage->put("map", "levels.opened", "5");
        const auto finish = std::make_shared<Finish>(Finish::LevelStats{20, 3, 400, 60, 80, 10, 50, 470}, c.award);
        env.manager->switchTo(finish, false, false);
        step(200, 40);
        expectCentredRow({"finish.menu", "finish.map", "finish.ok"}, c.buttons);
        finish->closeAll();
        step(100, 40);
    }
}

TEST_F(ScreenLayout, TheShopCentresOneTwoOrThreeOffersWithNoBandBelowThem) {
    const struct {
        const char* what;
        std::vector<std::string> upgrades;
        size_t offers;  // 0: a new kind handed over as a present
    } cases[] = {{"one offer", {"bar:2"}, 1},
                 {"two offers", {"bar:2", "cafe:2"}, 2},
                 {"three offers", {"bar:3", "cafe:2", "ahockey:2"}, 3},
                 {"a present", {"mgolf:1"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Upgrade::AddUpgrades(c.upgrades);
        const auto shop = std::make_shared<Upgrade>(Upgrade::FILE, 12);
        env.manager->switchTo(shop, false, false);
        step(200, 40);
        ASSERT_EQ(shop->isPresent(), c.offers == 0);
        std::vector<std::string> cards{"present_btn"};
        if (c.offers > 0) {
            cards = {"upgrade.1", "upgrade.2", "upgrade.3"};
            expectCentredRow(cards, c.offers);
            // The recommendation's tag stays on the first card.
            if (const auto tag = shop->getByName("recommended"); tag && tag->visible()) {
                EXPECT_EQ(tag->x - shop->getByName("upgrade.1")->x, 140);
            }
        }
        expectNoBandBelow(cards);
        shop->closeAll();
        step(100, 40);
        for (const char* kind : {"bar", "cafe", "ahockey", "mgolf"}) {
            StatsManager::set("stats_upgrade", kind, static_cast<float>(Upgrade::getCurrentUpgrade(kind)));
        }
    }
}

// The style choice's buttons follow its three choices, with or without the staff's switches,
// which stand in their own panel below the choice's panel, side by side in one row: the choice
// has no button beside a pressed look or an empty band in any case, and neither has the staff's
// panel under one switch or two, in either language.
TEST_F(ScreenLayout, TheStyleChoiceHasNoBandBetweenItsChoicesAndItsButtons) {
    const struct {
        const char* what;
        const char* cashdesk;  // owned level: above 2 brings the cash machine's switch
        const char* level;     // the ship's second night (56) brings the tips boy's
        std::vector<std::string> switches;
    } cases[] = {{"without staff", "1", "20", {}},
                 {"with the cash machine", "3", "20", {"cash-machine"}},
                 {"with the cash machine and the tips boy", "4", "56", {"cash-machine", "tips-boy"}}};
    for (const char* lang : {"en", "ru"}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(lang) + ", " + c.what);
        kq::engine::LocaleManager::setLocale(std::string(lang), false);
        env.storage->put("upgrades", "cashdesk", c.cashdesk);
        env.storage->put("play", "level", c.level);
        const auto style = std::make_shared<StyleSelect>();
        env.manager->switchTo(style, false, false);
        step(200, 40);
        int32_t choicesBottom = 0;
        for (const char* n : {"style1", "style2", "style3"}) {
            const auto r = style->getByName(n)->getRect(nullptr);
            choicesBottom = std::max(choicesBottom, r.y + r.height);
        }
        ASSERT_GT(choicesBottom, 0);
        const auto panel = style->getByName("style-panel");
        ASSERT_NE(panel, nullptr);
        const auto p = panel->getRect(nullptr);
        for (const char* n : {"style.menu", "style.map", "style.play"}) {
            SCOPED_TRACE(n);
            const auto b = style->getByName(n)->getRect(nullptr);
            // Below the choices' names and their two or three lines of description.
            EXPECT_GE(b.y - choicesBottom, 100) << "the choices end at " << choicesBottom << ", the button starts at " << b.y;
            EXPECT_LE(b.y - choicesBottom, 140) << "the choices end at " << choicesBottom << ", the button starts at " << b.y;
            EXPECT_GE(p.y + p.height - (b.y + b.height), 16) << "the panel's frame and shadow below the button";
            EXPECT_LE(p.y + p.height - (b.y + b.height), 32) << "the panel ends at " << p.y + p.height;
        }
        const auto staff = style->getByName("stuff_bg");
        ASSERT_NE(staff, nullptr);
        EXPECT_EQ(staff->visible(), !c.switches.empty());
        if (staff->visible()) {
            const auto s = staff->getRect(nullptr);
            EXPECT_GE(s.y, p.y + p.height) << "the staff's panel below the choice's";
            EXPECT_LE(s.y + s.height, 768);
            int32_t lowest = 0;
            int32_t leftEdge = s.x;
            for (const auto& name : c.switches) {
                SCOPED_TRACE(name);
                const auto box = std::dynamic_pointer_cast<kq::vo::VObject>(style->getByName(name));
                ASSERT_NE(box, nullptr);
                const auto k = box->getAbsRect(nullptr);
                EXPECT_GE(k.y, s.y);
                EXPECT_LE(k.y + k.height, s.y + s.height);
                lowest = std::max(lowest, k.y + k.height);
                // The switch's text beside its box, inside the panel and clear of the next switch.
                const auto row = std::dynamic_pointer_cast<kq::vo::VOList>(box->getParent());
                ASSERT_NE(row, nullptr);
                ASSERT_GE(row->size(), 2);
                const auto t = row->get(1)->getAbsRect(nullptr);
                EXPECT_GT(t.width, 0);
                EXPECT_GE(k.x, leftEdge + 12) << "clear of what stands before it";
                EXPECT_LE(t.x + t.width, s.x + s.width - 16) << "the text ends at " << t.x + t.width;
                leftEdge = t.x + t.width;
            }
            EXPECT_LE(s.y + s.height - lowest, 32) << "no band under the switches: the panel ends at " << s.y + s.height;
        }
        style->closeAll();
        step(100, 40);
    }
    }
    kq::engine::LocaleManager::setLocale(std::string("en"), false);
}

// A card's title has the card's width to itself: however long it is in either language
// ("New: Beach rental"), it wraps inside the card and never reaches the card's tick box.
TEST_F(ScreenLayout, AnOfferCardsTitleStaysClearOfItsTickBox) {
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        kq::engine::LocaleManager::setLocale(std::string(lang), false);
        // The longest titles: kinds the club owns, offered a level up.
        for (const char* kind : {"rent", "concert", "clubsign"}) env.storage->put("upgrades", kind, "1");
        Upgrade::AddUpgrades({"rent:2", "concert:2", "clubsign:2"});
        const auto shop = std::make_shared<Upgrade>(Upgrade::FILE, 12);
        env.manager->switchTo(shop, false, false);
        step(200, 40);
        ASSERT_FALSE(shop->isPresent());
        for (int i = 1; i <= 3; ++i) {
            const auto card = shop->getByName("upgrade." + std::to_string(i));
            const auto title = shop->getByName("up" + std::to_string(i));
            const auto tick = shop->getByName("pick" + std::to_string(i));
            ASSERT_TRUE(card && title && tick) << i;
            const auto c = card->getRect(nullptr), t = title->getRect(nullptr), k = tick->getRect(nullptr);
            EXPECT_GT(t.width, 0) << i;
            EXPECT_GE(t.x, c.x) << i;
            EXPECT_LE(t.x + t.width, c.x + c.width) << i;
            const bool apart = t.x + t.width <= k.x || k.x + k.width <= t.x || t.y + t.height <= k.y || k.y + k.height <= t.y;
            EXPECT_TRUE(apart) << "title " << t.x << "," << t.y << " " << t.width << "x" << t.height << ", tick " << k.x << ","
                               << k.y << " " << k.width << "x" << k.height;
        }
        shop->closeAll();
        step(100, 40);
        for (const char* kind : {"rent", "concert", "clubsign"}) {
            StatsManager::set("stats_upgrade", kind, static_cast<float>(Upgrade::getCurrentUpgrade(kind)));
        }
    }
    kq::engine::LocaleManager::setLocale(std::string("en"), false);
}

}  // namespace
}  // namespace game::vn::screen
