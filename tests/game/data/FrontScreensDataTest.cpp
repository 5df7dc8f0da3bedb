// The packaged front screens (main menu, players, new player, options, trophies, credits,
// rules, pause and confirmation) opened through their real classes over the real data
// folder and both languages: nothing is missing or logged, and the buttons the files give
// raise what the screens handle, so the menu can be walked headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/AudioPlayer.h"
#include "engine/engine/Storage.h"
#include "engine/ivo/Stateable.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/event/MouseEvent.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOString.h"
#include "game/screen/AddProfile.h"
#include "game/screen/Awards.h"
#include "game/screen/Confirmation.h"
#include "game/screen/Credits.h"
#include "game/game/TutorialHint.h"
#include "game/screen/Howtoplay.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Options.h"
#include "game/screen/Pause.h"
#include "game/screen/Play.h"
#include "game/screen/Profile.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FolderDataManager.h"

namespace game::vn::screen {
namespace {

using ScreenPtr = std::shared_ptr<kq::screen::Screen>;

class FrontScreensData : public test::PackagedWorld, public ::testing::WithParamInterface<const char*> {
protected:
    FrontScreensData() : PackagedWorld("Anna") {}
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install(GetParam())); }
};

struct ScreenCase {
    const char* file;
    std::function<ScreenPtr()> make;
    // What the screen's class looks up by name (ids) or makes from a definition (refs).
    std::vector<std::string> ids;
    std::vector<std::string> refs;
};

std::vector<ScreenCase> screenCases() {
    std::vector<std::string> cabinet{"back"};
    std::vector<std::string> cups;
    for (const int32_t id : Awards::ids) {
        cabinet.push_back(std::to_string(id));
        cups.push_back("cup" + std::to_string(id));
    }
    return {
        {Menu::FILE, [] { return std::make_shared<Menu>(); },
         {"wave", "sea", "logo", "birds", "menu-graphics", "profile_name", "play", "profile", "options", "awards",
          "credits", "howtoplay", "quit"},
         {"bird", "bird_r"}},
        {Profile::FILE, [] { return std::make_shared<Profile>(); },
         {"edit", "profile.1", "newprofile.1", "profile.6", "newprofile.6", "profile.clients_served",
          "profile.money_total", "profile.game_progress", "profile.time_played", "delete", "back"},
         {}},
        {AddProfile::FILE, [] { return std::make_shared<AddProfile>(); }, {"name", "ok", "cancel"}, {}},
        {Options::FILE, [] { return std::make_shared<Options>(); },
         {"title", "options.ok", "options.pane", "media", "nomedia", "sound", "music", "volume", "volume-sound",
          "volume-music", "fullscreen", "mouse", "language"},
         {}},
        {Awards::FILE, [] { return std::make_shared<Awards>(); }, cabinet, cups},
        {Credits::FILE, [] { return std::make_shared<Credits>(); }, {"text", "back"}, {}},
        {Howtoplay::FILE, [] { return std::make_shared<Howtoplay>(); }, {"screens", "left_button", "right_button", "back"},
         {"text0", "text1", "text2", "text3", "text4", "text5"}},
        {Pause::FILE, [] { return std::make_shared<Pause>(); },
         {"title", "pause.restart", "pause.resume", "pause.quit", "options.pane", "sound", "music"},
         {}},
        {Confirmation::FILE, [] { return Confirmation::getInstance(); }, {"confirm-label", "yes", "no"}, {}},
    };
}

TEST_P(FrontScreensData, EveryScreenOpensWithAllItLooksUpAndNothingLogged) {
    for (const auto& c : screenCases()) {
        SCOPED_TRACE(c.file);
        const auto screen = c.make();
        env.manager->switchTo(screen, false, false);
        step(200);
        for (const auto& id : c.ids) {
            EXPECT_NE(screen->getByName(id), nullptr) << "element " << id;
        }
        for (const auto& ref : c.refs) {
            EXPECT_NE(screen->getDataRes()->getRefData(ref), nullptr) << "definition " << ref;
        }
        if (const auto cabinet = std::dynamic_pointer_cast<Awards>(screen)) {
            // Every cell holds its trophy button, whose card waits hidden.
            for (const int32_t id : Awards::ids) {
                const auto cell = std::dynamic_pointer_cast<kq::vo::VOList>(cabinet->getByName(std::to_string(id)));
                ASSERT_NE(cell, nullptr) << id;
                std::vector<std::shared_ptr<Awards::VListButton0>> buttons;
                kq::vo::VOList::lookUp<Awards::VListButton0>(cell, buttons);
                ASSERT_EQ(buttons.size(), 1u) << id;
                ASSERT_NE(buttons[0]->getByName("trophy"), nullptr) << id;
                EXPECT_FALSE(buttons[0]->getByName("trophy")->visible()) << id;
                EXPECT_GT(buttons[0]->getWidth(), 100) << id;
            }
            // The pointer on the first trophy: its card fades in; off it, the card goes.
            const auto cell = std::dynamic_pointer_cast<kq::vo::VOList>(cabinet->getByName("11"));
            std::vector<std::shared_ptr<Awards::VListButton0>> buttons;
            kq::vo::VOList::lookUp<Awards::VListButton0>(cell, buttons);
            const auto card = buttons[0]->getByName("trophy");
            buttons[0]->getHandler()->set(kq::ivo::Stateable::State::HIGHLIGHTED, buttons[0].get());
            step(800);
            EXPECT_TRUE(card->visible());
            EXPECT_FLOAT_EQ(card->getAlpha(), 1.0f);
            buttons[0]->getHandler()->set(kq::ivo::Stateable::State::ACTIVE, buttons[0].get());
            EXPECT_FALSE(card->visible());
        }
        // The sounds the screen names are packaged.
        for (const char* sound : {"sound.btnClick", "sound.btnHover"}) {
            const auto file = screen->params()->getValue(sound);
            ASSERT_TRUE(file) << sound;
            EXPECT_TRUE(std::filesystem::exists(kq::test::FolderDataManager::packagedData() / *file)) << *file;
        }
        const auto found = problems();
        EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
        log.clear();
        env.manager->clear();
    }
    // Every font file the screens use names a font the program ships.
    for (const auto& file : fonts->files) {
        EXPECT_TRUE(std::filesystem::exists(kq::test::FolderDataManager::packagedData().parent_path() / "resources" /
                                            "fonts" / file))
            << file;
    }
}

TEST_P(FrontScreensData, PlayLeadsThroughTheMapAndItsFirstVisitsHintToTheFirstNight) {
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    step(100);
    press("play");
    step(200);
    // A new player's first map shows its hint over it; one click and a second close it.
    if (const auto hint = topAs<game::TutorialHint>()) {
        hint->dispatch(std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0,
                                                               512, 700, 1));
        step(1200);
    }
    const auto map = topAs<Map>();
    ASSERT_NE(map, nullptr);
    press("level.1");
    step(200);
    const auto play = topAs<Play>();
    ASSERT_NE(play, nullptr) << "the first night has no shop and no style choice before it";
    EXPECT_FALSE(play->isLevelBroken());
    EXPECT_NE(play->getScene(), nullptr);
    step(1000);
    const auto found = problems();
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST_P(FrontScreensData, TheMenusButtonsLeadThroughEveryScreenAndBack) {
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    step(100);
    ASSERT_EQ(top(), menu);
    EXPECT_TRUE(menu->getByName("menu-graphics")->visible());
    // The pointer on a button: its state event asks for the hover sound.
    const auto play = std::dynamic_pointer_cast<kq::ivo::VListButton>(menu->getByName("play"));
    ASSERT_NE(play, nullptr);
    play->getHandler()->set(kq::ivo::Stateable::State::HIGHLIGHTED, play.get());

    // Players: a new one is named and becomes the current player.
    press("profile");
    ASSERT_NE(topAs<Profile>(), nullptr);
    const auto profiles = topAs<Profile>();
    press("newprofile.2");
    ASSERT_NE(topAs<AddProfile>(), nullptr);
    kq::engine::Storage::set("User", "profile", "Bob");
    press("ok");
    EXPECT_EQ(top(), profiles);
    EXPECT_EQ(env.storage->getProfile().value_or(""), "Bob");
    const auto slot = std::dynamic_pointer_cast<kq::vo::VOList>(profiles->getByName("profile.2"));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(slot->getByName("name"))->getString().value_or(""), "Bob");
    // Picking the first slot makes Anna current again; a new-player dialog can be cancelled.
    log.clear();
    press("profile.1");
    const auto edit = std::dynamic_pointer_cast<kq::ivo::VRadioList>(profiles->getByName("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getValueIndex(), 0) << "the first slot's box is checked";
    EXPECT_EQ(env.storage->getProfile().value_or(""), "Anna") << log.text();
    press("newprofile.3");
    press("cancel");
    EXPECT_EQ(top(), profiles);
    // Back applies the picked player's sound settings.
    kq::engine::Storage::set("Media", "sounds.mute", "true");
    press("back");
    EXPECT_TRUE(kq::engine::AudioPlayer::soundsMuted());
    kq::engine::Storage::set("Media", "sounds.mute", "false");
    kq::engine::AudioPlayer::loadPrefs();
    ASSERT_EQ(top(), menu);
    // The menu slides its buttons in again.
    step(500);
    EXPECT_EQ(menu->getByName("profile_name")->visible(), true);

    // The other screens each go back to the menu with their button.
    struct Visit {
        const char* button;
        std::function<bool()> opened;
        const char* back;
    };
    const Visit visits[] = {
        {"options", [&] { return topAs<Options>() != nullptr; }, "options.ok"},
        {"awards", [&] { return topAs<Awards>() != nullptr; }, "back"},
        {"credits", [&] { return topAs<Credits>() != nullptr; }, "back"},
        {"howtoplay", [&] { return topAs<Howtoplay>() != nullptr; }, "back"},
    };
    for (const auto& v : visits) {
        SCOPED_TRACE(v.button);
        press(v.button);
        ASSERT_TRUE(v.opened());
        if (const auto rules = topAs<Howtoplay>()) {
            // Six pages, turned both ways, each with its own text.
            const auto pages = std::dynamic_pointer_cast<kq::vo::VOAnimation>(rules->getByName("screens"));
            for (int i = 1; i <= 6; ++i) {
                press("right_button");
                EXPECT_EQ(rules->getIndex(), i % 6);
                ASSERT_NE(pages, nullptr);
                EXPECT_EQ(pages->getFramesCount(), 6);
                EXPECT_EQ(pages->getFrame(), i % 6);
                // The page says which of the six it is: the pages go round, so the picture alone
                // does not tell the first from the one after the last.
                std::vector<std::shared_ptr<kq::vo::VOLocaleString>> labels;
                kq::vo::VOList::lookUp<kq::vo::VOLocaleString>(rules->getText(), labels);
                std::string number;
                for (const auto& label : labels) {
                    label->getWidth();  // takes the language's entry
                    if (label->getName().value_or("") == "rules.number" + std::to_string(i % 6 + 1)) number = label->getDrawStr().value_or("");
                }
                EXPECT_NE(number.find(std::to_string(i % 6 + 1)), std::string::npos) << "page " << i % 6 << ": " << number;
                EXPECT_NE(number.find('6'), std::string::npos) << number;
            }
            press("left_button");
            EXPECT_EQ(rules->getIndex(), 5);
        }
        press(v.back);
        EXPECT_TRUE(top() == menu);
        EXPECT_TRUE(menu->visible());
        step(500);
    }

    // Quit asks first; no keeps the game running.
    press("quit");
    const auto dialog = topAs<Confirmation>();
    ASSERT_NE(dialog, nullptr);
    press("no");
    EXPECT_EQ(top(), menu);
    EXPECT_FALSE(env.manager->finished());
    // The one dialog is reused: the answer pressed last does not stay pressed.
    press("quit");
    ASSERT_EQ(topAs<Confirmation>(), dialog);
    for (const char* answer : {"yes", "no"}) {
        EXPECT_EQ(std::dynamic_pointer_cast<kq::ivo::IVObject>(dialog->getByName(answer))->getState(),
                  kq::ivo::Stateable::State::ACTIVE)
            << answer;
    }
    press("yes");
    EXPECT_TRUE(env.manager->finished() || env.host->count("quit") > 0);

    const auto found = problems();
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    const auto sounds = env.audio->requested();
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), "sounds/btn_click.wav"), 0);
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), "sounds/btn_hover.wav"), 0) << "pointing at a button";
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontScreensData, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace game::vn::screen
