// The music-style choice before a concert: the style chosen last comes back selected without
// a sound, a player's choice plays its style, and the two switches follow the club.

#include "game/screen/StyleSelect.h"

#include <string>

#include "engine/event/KeyEvent.h"
#include "engine/vo/VCheckBox.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;
using State = kq::ivo::Stateable::State;

// Follows the style screen from stored values to its buttons and switches, and from clicks back to
// storage. A test writes the statistics and profile values first, because the screen takes its
// selection and switches from them when it opens; openStyles then puts it on the stack and runs
// one frame. Clicks are raised as events whose id tells the screen what happened. Tests that open
// a screen per case clear the screen manager after each one, so the next case starts with an empty
// stack.
class StyleSelectTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(StyleSelect::FILE, "styleselect.xml");
        // Starting the concert opens the play screen for level 8, which needs a level file; the
        // data of level 1 will do, as only the kind of screen is checked.
        env.files->addFile("screen/game/level.8.xml", test::gameData("level.1.xml"));
        env.storage->put("play", "level", "8");
    }
    std::shared_ptr<StyleSelect> openStyles() {
        auto s = std::make_shared<StyleSelect>();
        env.manager->switchTo(s, true, false);
        // One frame, with the queue drained before and after it, lets the events of the screen's
        // own selection arrive before a test looks at states and sounds.
        step(20);
        return s;
    }
    long styleSounds() const {
        return env.sounds("sound.styleRelax") + env.sounds("sound.styleRock") + env.sounds("sound.styleCountry");
    }
};

TEST_F(StyleSelectTest, TheLastStyleComesBackSelectedWithoutASound) {
    const struct {
        float stored;
        int32_t style;
        const char* selected;  // the buttons are listed style1, style3, style2
    } cases[] = {{0.0f, 1, "style1"}, {0.5f, 1, "style1"}, {1.0f, 1, "style1"}, {2.0f, 2, "style3"}, {3.0f, 3, "style2"}, {3.9f, 3, "style2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StatsManager::set("level", "cur_style", c.stored);
        const auto s = openStyles();
        EXPECT_EQ(StyleSelect::getStyle(), c.style);
        EXPECT_EQ(button(*s, c.selected)->getState(), State::SELECTED);
        // The sound counts are not reset between cases, so one sound in an early case would also
        // fail the later ones.
        EXPECT_EQ(styleSounds(), 0) << "the program's own selection is silent";
        EXPECT_TRUE(s->playsSound()) << "only the selection's own event is silent";
        env.manager->clear();
    }
}

TEST_F(StyleSelectTest, APlayersChoicePlaysItsStyleAndPlayCountsIt) {
    StatsManager::set("level", "cur_style", 2.0f);
    StatsManager::set("level", "style3", 4.0f);
    const auto s = openStyles();
    const struct {
        const char* button;
        int32_t id;
        const char* sound;
    } clicks[] = {{"style1", 101, "sound.styleRelax"}, {"style2", 102, "sound.styleRock"}, {"style3", 103, "sound.styleCountry"}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.button);
        raise(*s, button(*s, c.button), c.id, false);
        EXPECT_EQ(StyleSelect::getStyle(), c.id - 100);
        EXPECT_EQ(env.sounds(c.sound), 1);
    }
    // Event 60 starts the concert with the last style clicked. That style's count goes from 4 to
    // 5, while style2, clicked but not played, stays at 0.
    raise(*s, 60);
    EXPECT_EQ(StatsManager::getValue("level", "cur_style"), 3.0f);
    EXPECT_EQ(StatsManager::getValue("level", "style3"), 5.0f);
    EXPECT_EQ(StatsManager::getValue("level", "style2"), 0.0f);
    EXPECT_NE(top<Play>(), nullptr);
}

TEST_F(StyleSelectTest, TheSwitchesFollowTheClub) {
    // The cash switch appears with cash desk 3 but not with 2, and its tick comes from the
    // profile: TRUE counts in capitals too, and an absent value means unticked. The tips switch
    // needs either 3 ship levels on gold, 2 being too few, or level 56.
    const struct {
        const char* what;
        const char* cashdesk;  // owned level, nullptr: the default
        const char* cashOn;    // profile "cashdesk", nullptr: absent
        float onGold;
        const char* level;
        bool cash, cashChecked, tips;
    } cases[] = {
        {"a plain club", nullptr, "true", 0.0f, "8", false, false, false},
        {"the third cash desk, switched on", "3", "TRUE", 0.0f, "8", true, true, false},
        {"the third cash desk, never switched", "3", nullptr, 0.0f, "8", true, false, false},
        {"the second cash desk", "2", "true", 0.0f, "8", false, false, false},
        {"three ship levels on gold", nullptr, nullptr, 3.0f, "8", false, false, true},
        {"two ship levels on gold", nullptr, nullptr, 2.0f, "8", false, false, false},
        {"the ship level 56", nullptr, nullptr, 0.0f, "56", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A profile of its own keeps a case's cash desk values from reaching the next one, since a
        // nullptr case writes nothing. The gold count and the level are written every time.
        env.storage->setProfile(c.what);
        if (c.cashdesk) env.storage->put("upgrades", "cashdesk", c.cashdesk);
        if (c.cashOn) env.storage->put("cashdesk", "", c.cashOn);
        env.storage->put("play", "level", c.level);
        StatsManager::set("stats", "ship_levels_on_gold", c.onGold);
        const auto s = openStyles();
        const auto box = std::dynamic_pointer_cast<kq::vo::VCheckBox>(s->getByName("cash-machine"));
        // The cast gives null when the screen has no such object, so a missing switch is told
        // apart from an unticked one.
        EXPECT_EQ(box != nullptr, c.cash);
        if (box) {
            EXPECT_EQ(box->getValue(), c.cashChecked);
        }
        EXPECT_EQ(s->getByName("tips-boy") != nullptr, c.tips);
        EXPECT_EQ(s->getByName("stuff_bg")->visible(), c.cash || c.tips);
        env.manager->clear();
    }
}

TEST_F(StyleSelectTest, TheSwitchesAreStoredInTheProfile) {
    // Cash desk 3 and level 56 together bring up both switches.
    env.storage->put("upgrades", "cashdesk", "3");
    env.storage->put("play", "level", "56");
    const auto s = openStyles();
    const auto cash = std::dynamic_pointer_cast<kq::vo::VCheckBox>(s->getByName("cash-machine"));
    const auto tips = std::dynamic_pointer_cast<kq::vo::VCheckBox>(s->getByName("tips-boy"));
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(tips, nullptr);
    // The box gets its value before the event is raised, because the handler stores what the box
    // holds at that moment. Opposite values show that each switch writes to its own section.
    cash->setValue(true);
    raise(*s, cash, 98, false);
    tips->setValue(false);
    raise(*s, tips, 99, false);
    EXPECT_EQ(stored("cashdesk", ""), "true");
    EXPECT_EQ(stored("tipsboy", ""), "false");
}

TEST_F(StyleSelectTest, EscapeOrBackspaceLeaveForTheMapThroughTheWindowsKeys) {
    // Through the screen manager, as the window hands keys over: the press and the release of
    // one key stroke both go to the top screen, and the stroke must end on the map, not on the
    // main menu that a release reaching the map would leave.
    serve(Map::FILE, "map.xml");
    env.files->addFile(Menu::FILE, "<param/>");
    using kq::event::KeyEvent;
    for (const int32_t code : {KeyEvent::VK_ESCAPE, KeyEvent::VK_BACK_SPACE}) {
        SCOPED_TRACE(code);
        // The stack is menu, map, styles. The test keeps its own pointers to the screens, so
        // closed() can still be asked after one has left the stack.
        const auto menu = std::make_shared<Menu>();
        env.manager->switchTo(menu, false, false);
        const auto map = std::make_shared<Map>();
        menu->open(map, true, false);
        const auto s = std::make_shared<StyleSelect>();
        map->open(s, true, false);
        step(20);
        for (const int32_t id : {KeyEvent::KEY_PRESSED, KeyEvent::KEY_RELEASED}) {
            // The manager hands each event to the screen on top at that time, and the frame in
            // between lets the press take effect before the release arrives.
            env.manager->dispatch(std::make_shared<KeyEvent>(env.manager, id, code));
            step(20);
        }
        EXPECT_EQ(env.manager->top(), map) << where();
        EXPECT_TRUE(s->closed());
        EXPECT_FALSE(map->closed());
        env.manager->clear();
    }
}

}  // namespace
}  // namespace game::vn::screen
