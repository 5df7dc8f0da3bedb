#include "game/screen/Menu.h"

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "game/screen/Confirmation.h"
#include "game/screen/AddProfile.h"
#include "game/screen/Awards.h"
#include "game/screen/Credits.h"
#include "game/screen/FrontEnd.h"
#include "game/screen/Howtoplay.h"
#include "game/screen/Map.h"
#include "game/screen/Options.h"
#include "game/screen/Profile.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

using kq::event::KeyEvent;

Menu::Menu() : Menu(false) {}

Menu::Menu(bool openMap) : MenuScreen(FILE), openMap(openMap) {}

void Menu::init() {
    MenuScreen::init();
    if (const auto music = params()->getValue("music.menuBG"); music && !music->empty() && player()) {
        player()->addTrack(*music);
    }
    if (const auto graphics = getByName("menu-graphics")) {
        // Shown again when the menu gets the focus.
        graphics->setVisible(false);
    }
}

void Menu::backToMenu(const kq::screen::ScreenPtr& from, bool openMap) {
    const auto manager = kq::engine::ScreenManager::getInstance();
    if (manager && manager->backTo<Menu>()) {
        if (openMap) {
            if (const auto menu = manager->top()) {
                menu->open(std::make_shared<Map>(), true, false);
            }
        }
        return;
    }
    const auto menu = std::make_shared<Menu>(openMap);
    if (from) {
        from->switchTo(menu);
    } else if (manager) {
        manager->switchTo(menu);
    }
}

void Menu::openConfirmation() {
    const auto dialog = Confirmation::getInstance();
    const auto manager = kq::engine::ScreenManager::getInstance();
    const auto top = manager ? manager->top() : nullptr;
    (top ? top : std::static_pointer_cast<kq::screen::Screen>(shared_from_this()))->open(dialog, true, false);
}

bool Menu::process(const std::shared_ptr<kq::event::FocusEvent>& event) {
    if (event->getID() != kq::event::FocusEvent::TYPE::GET || event->getSource().get() != this) {
        return false;
    }
    const std::string profile = kq::engine::Storage::getInstance()
                                    ? kq::engine::Storage::getInstance()->getProfile().value_or("")
                                    : "";
    if (profile.empty()) {
        // Without a player profile the new-profile dialog is asked for, once per menu.
        if (!openedAddProfile) {
            schedule(10, std::make_shared<kq::event::KQEvent>(weak_from_this(), 23, -1));
            openedAddProfile = true;
        }
        return false;
    }
    if (openMap) {
        openMap = false;
        schedule(0, std::make_shared<kq::event::KQEvent>(weak_from_this(), 1, -1));
        return true;
    }
    if (const auto graphics = getByName("menu-graphics")) {
        graphics->setVisible(true);
    }
    FrontEnd::setParams(*this, "profile_name", {profile});
    return false;
}

void Menu::openScreen(const kq::screen::ScreenPtr& screen) {
    ScreenSounds::click(this);
    hide();
    open(screen, false, false);
}

bool Menu::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 1:
            ScreenSounds::click(this);
            if (const auto graphics = getByName("menu-graphics")) {
                graphics->setVisible(false);
            }
            open(std::make_shared<Map>(), true, false);
            return true;
        case 2:
            openScreen(std::make_shared<Profile>());
            return true;
        case 3:
            openScreen(std::make_shared<Options>());
            return true;
        case 4:
            openScreen(std::make_shared<Awards>());
            return true;
        case 5:
            openScreen(std::make_shared<Credits>());
            return true;
        case 6:
            openScreen(std::make_shared<Howtoplay>());
            return true;
        case 13:
        case EVENT: {
            const std::string p = kq::engine::Storage::get("User", "profile", "");
            if (!p.empty()) {
                if (const auto storage = kq::engine::Storage::getInstance()) {
                    storage->setProfile(p);
                    storage->save();
                }
                if (const auto screen = FrontEnd::sourceScreen(event)) {
                    screen->close();
                }
            }
            return true;
        }
        case 23:
            kq::engine::Storage::set("User", "profile", "");
            open(std::make_shared<AddProfile>(), true, false);
            return true;
        case 30:
            kq::engine::AudioPlayer::loadPrefs();
            if (const auto screen = FrontEnd::sourceScreen(event)) {
                screen->close();
            }
            return true;
        case -1:
            openConfirmation();
            return true;
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        default:
            return MenuScreen::process(event);
    }
}

bool Menu::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event)) {
        if (key->getID() == KeyEvent::KEY_PRESSED) {
            return true;
        }
        if (key->getID() == KeyEvent::KEY_RELEASED &&
            (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
            const auto dialog = Confirmation::getInstance();
            dialog->registerConfirmObject(std::make_shared<Confirmation::ExitConfirm>(dialog));
            openConfirmation();
            return true;
        }
    }
    return MenuScreen::dispatch(event);
}

}  // namespace game::vn::screen
