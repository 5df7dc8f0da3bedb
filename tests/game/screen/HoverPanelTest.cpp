// Button looks over the packaged screens, driven by pointer events as the window sends them:
// one move per frame, so a fast pointer jumps from one button straight onto another, and the
// panel of the button left must close in that very move (the one entered lights in it, or, below
// the one left, in the pointer's next move); a menu button clicked to open another screen looks
// pressed no more once the menu is back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "game/screen/Awards.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FakeImage.h"
#include "tests/support/OpaqueFolderData.h"

namespace game::vn::screen {
namespace {

using kq::event::MouseEvent;

using OpaqueData = kq::test::OpaqueFolderData;

class HoverPanelTest : public test::PackagedWorld {
protected:
    HoverPanelTest() : PackagedWorld("Anna") { data = std::make_shared<OpaqueData>(); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // The pointer jumps to the middle of `button` (or to (x, y)), and a frame passes; unless
    // `jumpOnly`, it then moves on by a pixel in the next frame, as a pointer coming to rest does.
    void pointAt(kq::screen::Screen& screen, const std::shared_ptr<kq::ivo::IVObject>& button, bool jumpOnly = false) {
        ASSERT_NE(button, nullptr);
        const auto r = button->getAbsRect();
        const int32_t x = r.x + r.width / 2;
        const int32_t y = r.y + r.height / 2;
        ASSERT_TRUE(button->getHandler()->hitSpot(x, y, button.get())) << x << "," << y;
        ASSERT_TRUE(button->getHandler()->hitSpot(x + 1, y, button.get())) << x + 1 << "," << y;
        pointAt(screen, x, y);
        if (!jumpOnly) pointAt(screen, x + 1, y);
    }
    void pointAt(kq::screen::Screen& screen, int32_t x, int32_t y) {
        send(screen, MouseEvent::MOUSE_MOVED, x, y);
        step(20);
    }
    static void send(kq::screen::Screen& screen, int32_t id, int32_t x, int32_t y) {
        const int32_t button = id == MouseEvent::MOUSE_MOVED ? MouseEvent::NOBUTTON : MouseEvent::BUTTON1;
        screen.dispatch(std::make_shared<MouseEvent>(kq::core::ObjectWeak(), id, 0, 0, x, y, 1, button));
    }
    // The map of a player with five nights open, the first visit's hint clicked away.
    void openMap(std::shared_ptr<Map>& map) {
        env.storage->put("map", "levels.opened", "5");
        map = std::make_shared<Map>();
        env.manager->switchTo(map, false, false);
        step(200);
        for (int i = 0; i < 3 && env.manager->top() != map; ++i) {
            env.manager->top()->dispatch(
                std::make_shared<MouseEvent>(kq::core::ObjectWeak(), MouseEvent::MOUSE_CLICKED, 0, 0, 512, 384, 1));
            step(1000);
        }
        ASSERT_EQ(env.manager->top(), map);
    }
    // A click in the middle of `button`, as the window sends it.
    void click(kq::screen::Screen& screen, const std::shared_ptr<kq::ivo::IVObject>& button) {
        ASSERT_NO_FATAL_FAILURE(pointAt(screen, button));
        const auto r = button->getAbsRect();
        for (const int32_t id : {MouseEvent::MOUSE_PRESSED, MouseEvent::MOUSE_RELEASED, MouseEvent::MOUSE_CLICKED}) {
            send(screen, id, r.x + r.width / 2, r.y + r.height / 2);
        }
        step(40);
    }
};

// The trophy button of a cabinet cell.
std::shared_ptr<Awards::VListButton0> trophyButton(Awards& awards, int32_t id) {
    const auto cell = std::dynamic_pointer_cast<kq::vo::VOList>(awards.getByName(std::to_string(id)));
    for (int32_t i = 0; cell && i < cell->size(); ++i) {
        if (auto b = std::dynamic_pointer_cast<Awards::VListButton0>(cell->get(i))) {
            return b;
        }
    }
    return nullptr;
}

TEST_F(HoverPanelTest, OneTrophyCardAtATimeHoweverThePointerJumps) {
    const auto awards = std::make_shared<Awards>();
    env.manager->switchTo(awards, false, false);
    step(200);
    // Neighbours both ways, a jump across rows, and off every trophy.
    const std::vector<int32_t> path = {11, 12, 11, 13, 24, 12, 0, 15, 14};
    const std::vector<int32_t> ids = {11, 12, 13, 14, 15, 24};
    for (const int32_t at : path) {
        SCOPED_TRACE("pointer on " + std::to_string(at));
        if (at == 0) {
            pointAt(*awards, 1000, 5);
        } else {
            pointAt(*awards, trophyButton(*awards, at), true);
            for (const int32_t id : ids) {
                if (id != at) {
                    EXPECT_FALSE(trophyButton(*awards, id)->getByName("trophy")->visible()) << "the card left, " << id;
                }
            }
            pointAt(*awards, trophyButton(*awards, at));
        }
        for (const int32_t id : ids) {
            const auto b = trophyButton(*awards, id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->getByName("trophy")->visible(), id == at) << "trophy " << id;
        }
    }
}

TEST_F(HoverPanelTest, TheMapsRecordPanelClosesWhenThePointerJumpsToAnotherButton) {
    std::shared_ptr<Map> map;
    ASSERT_NO_FATAL_FAILURE(openMap(map));
    const auto button = [&map](const char* name) {
        return std::dynamic_pointer_cast<kq::ivo::IVObject>(map->getByName(name));
    };
    const auto stats = map->getByName("map.stats");
    const auto ship = map->getByName("map.special-level-info");
    const auto mountain = map->getByName("map.mountain-level-info");
    ASSERT_TRUE(stats && ship && mountain);
    struct Step {
        const char* to;
        int64_t stay;  // ms on it
        bool stats, ship, mountain;
    };
    const Step steps[] = {
        {"level.2", 1200, true, false, false},
        {"map.ship-info", 800, false, true, false},
        {"level.3", 1200, true, false, false},
        {"map.mountain-info", 800, false, false, true},
        {"level.2", 1200, true, false, false},
        {"level.4", 100, false, false, false},  // the panel waits for the pointer to stay
        {"level.4", 1200, true, false, false},
        {"map.menu", 200, false, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.to);
        const auto b = button(s.to);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->enabled());
        pointAt(*map, b);
        step(s.stay);
        EXPECT_EQ(stats->visible() && stats->getAlpha() > 0.0f, s.stats) << "the record panel";
        EXPECT_EQ(ship->visible(), s.ship) << "the ship's panel";
        EXPECT_EQ(mountain->visible(), s.mountain) << "the mountain's panel";
    }
}

// The map's "?" buttons: their panel shows on hover and on a click, stays while the pointer is
// on the button, and goes when the pointer leaves or with the next click on it.
TEST_F(HoverPanelTest, TheMapsInfoStaysAfterAClickUntilThePointerLeavesOrTheNextClick) {
    std::shared_ptr<Map> map;
    ASSERT_NO_FATAL_FAILURE(openMap(map));
    const auto button = [&map](const char* name) {
        return std::dynamic_pointer_cast<kq::ivo::IVObject>(map->getByName(name));
    };
    enum class Act { hover, click, away, otherButton };
    struct Step {
        Act act;
        bool shown;
    };
    // Hover, a click and a second; leaving; a click that shows it; leaving straight for a
    // level button; a hover again.
    const Step steps[] = {{Act::hover, true},  {Act::click, true}, {Act::hover, true},       {Act::click, false},
                          {Act::hover, false}, {Act::away, false}, {Act::click, true},       {Act::away, false},
                          {Act::click, true},  {Act::click, false}, {Act::click, true},      {Act::otherButton, false},
                          {Act::hover, true},  {Act::away, false}};
    const struct {
        const char* button;
        const char* panel;
    } infos[] = {{"map.ship-info", "map.special-level-info"}, {"map.mountain-info", "map.mountain-level-info"}};
    for (const auto& info : infos) {
        const auto b = button(info.button);
        const auto panel = map->getByName(info.panel);
        ASSERT_TRUE(b && panel);
        int at = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(info.button) + " step " + std::to_string(at++));
            switch (s.act) {
                case Act::hover:
                    pointAt(*map, b);
                    break;
                case Act::click:
                    ASSERT_NO_FATAL_FAILURE(click(*map, b));
                    break;
                case Act::away:
                    pointAt(*map, 1000, 700);
                    break;
                case Act::otherButton:
                    pointAt(*map, button("level.2"));
                    break;
            }
            step(800);
            EXPECT_EQ(panel->visible() && panel->getAlpha() > 0.5f, s.shown)
                << "the panel: visible " << panel->visible() << ", alpha " << panel->getAlpha();
        }
    }
}

TEST_F(HoverPanelTest, AMenuButtonLooksAtRestWhenItsScreenClosesAgain) {
    using State = kq::ivo::Stateable::State;
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    step(2000);
    const char* names[] = {"profile", "options", "awards", "howtoplay", "credits"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(env.manager->top(), menu);
        const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(menu->getByName(name));
        ASSERT_NE(button, nullptr);
        ASSERT_NO_FATAL_FAILURE(click(*menu, button));
        step(600);
        const auto opened = env.manager->top();
        ASSERT_NE(opened, menu) << "the click opened nothing";
        EXPECT_EQ(button->getState(), static_cast<int32_t>(State::SELECTED)) << "pressed while its screen shows";
        // Back with Escape; the pointer stays where it was, over another screen's place.
        opened->dispatch(std::make_shared<kq::event::KeyEvent>(opened, kq::event::KeyEvent::KEY_RELEASED, 0, 0,
                                                               kq::event::KeyEvent::VK_ESCAPE, char32_t{27},
                                                               kq::event::KeyEvent::KEY_LOCATION_STANDARD));
        step(1500);
        ASSERT_EQ(env.manager->top(), menu);
        for (const char* other : names) {
            const auto b = std::dynamic_pointer_cast<kq::ivo::IVObject>(menu->getByName(other));
            EXPECT_NE(b->getState(), static_cast<int32_t>(State::SELECTED)) << other << " looks pressed";
        }
        // The pointer still on it: the next move shows the hover look as before.
        pointAt(*menu, button);
        EXPECT_EQ(button->getState(), static_cast<int32_t>(State::HIGHLIGHTED));
        pointAt(*menu, 5, 5);
    }
}

}  // namespace
}  // namespace game::vn::screen
