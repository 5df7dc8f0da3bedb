// Leaving a front-end screen for the main menu or the level map: back to the one already on
// the stack, a new one only when there is none.

#include <functional>
#include <memory>
#include <string>

#include "engine/event/KeyEvent.h"

#include "game/screen/Awards.h"
#include "game/screen/Credits.h"
#include "game/screen/Howtoplay.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// Serves the real layouts of the map, shop, styles and awards, while the menu, credits and rules
// make do with an empty "<param/>", since these tests drive them by events and never look at their
// widgets.
class BackToMenuTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Map::FILE, "map.xml");
        serve(Upgrade::FILE, "upgrades.xml");
        serve(StyleSelect::FILE, "styleselect.xml");
        serve(Awards::FILE, "awards.xml");
        env.files->addFile(Menu::FILE, "<param/>");
        env.files->addFile(Credits::FILE, "<param/>");
        env.files->addFile(Howtoplay::FILE, "<param/>");
    }
};

// One way out of a screen. The screen comes from a factory rather than as a ready object because a
// table row is used for more than one screen: each use needs a fresh one that has not been closed
// before.
struct Leave {
    const char* what;
    std::function<kq::screen::ScreenPtr()> make;
    // The number means something only to the screen that receives it: 0 leads to the menu from
    // five of the screens, but the shop takes 3 for the menu and 1 for the map.
    int32_t event;
};

const Leave toMenu[] = {
    {"awards", [] { return std::make_shared<Awards>(); }, 0},
    {"credits", [] { return std::make_shared<Credits>(); }, 0},
    {"rules", [] { return std::make_shared<Howtoplay>(); }, 0},
    {"styles", [] { return std::make_shared<StyleSelect>(); }, 0},
    {"map", [] { return std::make_shared<Map>(); }, 0},
    {"shop", [] { return std::make_shared<Upgrade>(Upgrade::FILE, 3); }, 3},
};

// The menu opens the screen itself, so leaving has to unwind to that object. Comparing pointers is
// what tells the old menu from a newly built one, and a size of 1 shows that the left screen is
// not still beneath or above it.
TEST_F(BackToMenuTest, BackToTheMenuOnTheStack) {
    for (const auto& c : toMenu) {
        SCOPED_TRACE(c.what);
        const auto menu = std::make_shared<Menu>();
        env.manager->switchTo(menu, false, false);
        const auto screen = c.make();
        menu->open(screen, false, false);
        step(20);
        raise(*screen, c.event);
        step(20);
        EXPECT_EQ(env.manager->top(), menu) << "the same menu";
        EXPECT_EQ(env.manager->size(), 1);
        // Holds for the map's own row too: once the map has left for the menu, the value has to
        // read 0.
        EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 0.0f) << "no map is shown";
        // Empties the stack for the next row; leftovers would spoil its size check and could offer
        // a menu to return to.
        env.manager->clear();
    }
}

TEST_F(BackToMenuTest, ANewMenuOnlyWithoutOne) {
    for (const auto& c : toMenu) {
        SCOPED_TRACE(c.what);
        const auto screen = c.make();
        env.manager->switchTo(screen, false, false);
        step(20);
        raise(*screen, c.event);
        step(20);
        // Only the type can be checked here, as the test never held the menu that the screen made.
        // The size of 1 below shows that this menu replaced the screen instead of covering it.
        EXPECT_NE(top<Menu>(), nullptr);
        EXPECT_EQ(env.manager->size(), 1);
        env.manager->clear();
    }
}

// Each row runs twice: first over a menu and a map, where the same map must come back, then alone,
// where both a menu and a map have to be made.
TEST_F(BackToMenuTest, BackToTheMapOnTheStackOrANewOneOverANewMenu) {
    const Leave toMap[] = {
        {"shop", [] { return std::make_shared<Upgrade>(Upgrade::FILE, 3); }, 1},
        {"styles", [] { return std::make_shared<StyleSelect>(); }, 50},
    };
    for (const auto& c : toMap) {
        SCOPED_TRACE(c.what);
        const auto menu = std::make_shared<Menu>();
        env.manager->switchTo(menu, false, false);
        const auto map = std::make_shared<Map>();
        menu->open(map, true, false);
        const auto screen = c.make();
        map->open(screen, true, false);
        // With the value at 0 before the event, the 1 expected below can come only from the map
        // being shown again, not from its first opening.
        StatsManager::set("stats", "map_screen_opened", 0.0f);  // as the map leaves for the shop
        step(20);
        raise(*screen, c.event);
        step(20);
        EXPECT_EQ(env.manager->top(), map) << "the same map";
        EXPECT_EQ(env.manager->size(), 2);
        EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 1.0f) << "the map is shown again";
        env.manager->clear();

        // The second pass has neither map nor menu on the stack, so both of the screens counted
        // below must be new.
        const auto alone = c.make();
        env.manager->switchTo(alone, true, false);
        step(20);
        raise(*alone, c.event);
        step(20);
        ASSERT_NE(top<Map>(), nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<Menu>(top<Map>()->getParent()), nullptr) << "opened from a new menu";
        EXPECT_EQ(env.manager->size(), 2);
        env.manager->clear();
    }
}

// Checks the press and the release separately: the press must leave the screen on top, and only
// the release goes back to the map.
TEST_F(BackToMenuTest, TheBackKeysLeaveTheShopAndTheStylesAsTheirMapButtonsDo) {
    using kq::event::KeyEvent;
    // Where the screen was opened from: the map (the styles also from the shop the map opened,
    // which hides itself), or nothing, as after the results of a night.
    enum class From { map, shopOverMap, nothing };
    struct Case {
        const char* what;
        bool styles;
        From from;
        int32_t key;
    };
    const Case cases[] = {
        {"shop: escape, over the map", false, From::map, KeyEvent::VK_ESCAPE},
        {"shop: backspace, over the map", false, From::map, KeyEvent::VK_BACK_SPACE},
        {"shop: escape, alone", false, From::nothing, KeyEvent::VK_ESCAPE},
        {"styles: escape, over the map", true, From::map, KeyEvent::VK_ESCAPE},
        {"styles: backspace, over the map", true, From::map, KeyEvent::VK_BACK_SPACE},
        {"styles: escape, over the shop over the map", true, From::shopOverMap, KeyEvent::VK_ESCAPE},
        {"styles: escape, alone", true, From::nothing, KeyEvent::VK_ESCAPE},
    };
    // Sends the key straight to the screen, not through the manager. The character follows the
    // code, 27 for Escape and 8 for anything else, so a third key in the table would need its own
    // character here.
    const auto key = [](const kq::screen::ScreenPtr& on, int32_t id, int32_t code) {
        on->dispatch(std::make_shared<KeyEvent>(on, id, 0, 0, code, code == KeyEvent::VK_ESCAPE ? char32_t{27} : char32_t{8},
                                                KeyEvent::KEY_LOCATION_STANDARD));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays null when the screen is opened alone; the checks at the end use this to tell
        // whether there is an old map to compare with.
        std::shared_ptr<Map> map;
        // The two branches yield pointers to different classes, so one is cast to the common
        // screen pointer to give the conditional expression a single type.
        const kq::screen::ScreenPtr screen =
            c.styles ? kq::screen::ScreenPtr(std::make_shared<StyleSelect>()) : std::make_shared<Upgrade>(Upgrade::FILE, 3);
        if (c.from == From::nothing) {
            env.manager->switchTo(screen, true, false);
        } else {
            const auto menu = std::make_shared<Menu>();
            env.manager->switchTo(menu, false, false);
            map = std::make_shared<Map>();
            menu->open(map, true, false);
            // The styles are opened by the shop after it has hidden itself. Going back must skip
            // that shop and reach the map below it.
            if (c.from == From::shopOverMap) {
                const auto shop = std::make_shared<Upgrade>(Upgrade::FILE, 3);
                map->open(shop, true, false);
                step(20);
                shop->hide();
                shop->open(screen, true, false);
            } else {
                map->open(screen, true, false);
            }
        }
        step(20);
        key(screen, KeyEvent::KEY_PRESSED, c.key);
        step(20);
        EXPECT_EQ(env.manager->top(), screen) << "the press alone goes nowhere";
        key(screen, KeyEvent::KEY_RELEASED, c.key);
        step(20);
        ASSERT_NE(top<Map>(), nullptr) << "back on the map";
        EXPECT_FALSE(env.manager->contains(screen)) << "the screen is gone";
        if (map) {
            EXPECT_TRUE(screen->closed());
            EXPECT_EQ(top<Map>(), map) << "the same map";
            EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 1.0f) << "the map is shown again";
        }
        EXPECT_NE(std::dynamic_pointer_cast<Menu>(top<Map>()->getParent()), nullptr) << "over a menu";
        // The menu and the map alone, whatever the start was. In the row with the shop, a hidden
        // shop left on the stack would make this 3.
        EXPECT_EQ(env.manager->size(), 2);
        env.manager->clear();
    }
}

}  // namespace
}  // namespace game::vn::screen
