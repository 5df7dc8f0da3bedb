/*
 * Runs the main menu from its opening animation to the screens it leads to. The init step sets off
 * the logo, the gulls and the wave; the last two keep going because each flight or roll ends by
 * raising an event that the event handler answers with the next one. A focus gain decides what the
 * player meets: the new-profile dialog, the level map, or the buttons sliding in. Button clicks
 * arrive as numbered events that open other screens. The handles of running slides, springs and
 * logo steps are kept so that they can be cut short before a dialog stops the menu's time.
 */
#include "game/screen/Menu.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/core/TimerAnimator.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VObject.h"
#include "engine/vo/ZPoint.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/Scale.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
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
#include "game/vo/Spring2.h"

namespace game::vn::screen {

using kq::event::KeyEvent;
namespace effect = kq::vo::effect;

namespace {


// The names by which the slide and its early end both look the buttons up. A name the menu's file
// does not have is skipped, and "play" is told apart by name because it rests in a column of its
// own.
constexpr std::array<const char*, 6> BUTTONS{"play", "profile", "options", "awards", "credits", "howtoplay"};

}  // namespace

Menu::Menu() : Menu(false) {}

// The flag waits until a focus gain that finds a player profile; that one clears it and opens the
// map.
Menu::Menu(bool openMap) : MenuScreen(FILE), openMap(openMap) { setReleasePressedOnReturn(true); }

void Menu::init() {
    MenuScreen::init();
    if (const auto music = params()->getValue("music.menuBG"); music && !music->empty() && player()) {
        player()->addTrack(*music);
    }
    // The menu owns these events, so they are given a weak pointer to it; a strong one kept inside
    // them would hold the menu alive through its own members.
    const auto self = weak_from_this();
    eventBirdLeft = std::make_shared<kq::event::KQEvent>(self, EVENT_BIRD_LEFT);
    eventBirdRight = std::make_shared<kq::event::KQEvent>(self, EVENT_BIRD_RIGHT);
    eventWave = std::make_shared<kq::event::KQEvent>(self, EVENT_WAVE);
    eventSea = std::make_shared<kq::event::KQEvent>(self, EVENT_SEA);

    wave = getByName("wave");
    if (wave) {
        // Read before the first roll, since each roll starts by putting the wave back at this
        // depth.
        waveZ = wave->z;
    }
    sea = std::dynamic_pointer_cast<kq::vo::VOAnimation>(getByName("sea"));
    animateWave();

    // The two steps join up: the first ends at 400 ms with scale 1.1 and alpha 0.5, exactly where
    // the second begins, and the logo is at rest after 600 ms. Both handles are kept for
    // settleLogo.
    if (const auto logo = getByName("logo")) {
        // Grows past its size while fading in, then settles.
        logoIntro.push_back(animate(400, 0, Tasks{std::make_shared<effect::Scale>(logo, 0.1f, 1.1f),
                                                  std::make_shared<effect::Fade>(logo, 0.0f, 0.5f)}));
        logoIntro.push_back(animate(200, 400, Tasks{std::make_shared<effect::Scale>(logo, 1.1f, 1.0f),
                                                    std::make_shared<effect::Fade>(logo, 0.5f, 1.0f)}));
    }
    if (const auto birds = std::dynamic_pointer_cast<kq::core::Animated>(getByName("birds"))) {
        if (const auto cycle = animate(4000, birds)) {
            cycle->loop(kq::core::Animator::Repeat::CYCLE, -1);
        }
    }

    // The gulls are only created here; each is put on the screen when its flight starts. The
    // second one has no event scheduled now, because the end of the first flight raises it.
    bird_l = std::dynamic_pointer_cast<kq::vo::VOAnimation>(kq::xml::VOFactory::Create("bird", res_));
    bird_r = std::dynamic_pointer_cast<kq::vo::VOAnimation>(kq::xml::VOFactory::Create("bird_r", res_));
    if (bird_l) {
        // As its own source the gull starts its first flight from the place its definition gave
        // it.
        eventBirdLeft->setSource(bird_l);
        schedule(0, eventBirdLeft);
    }
    if (const auto graphics = getByName("menu-graphics")) {
        // Shown again when the menu gets the focus.
        graphics->setVisible(false);
    }
}

// Runs on each focus gain that leaves the menu in view. A button is pushed 200 px to the right of
// where it stands and a spring pulls it to its resting column, so "play" standing at 870 starts
// from 1070 and is drawn back to 870. The four lower buttons then get a further push and a wait
// from showButton, which is why those calls follow the loop.
void Menu::animateMenu() {
    slides.clear();
    for (const char* name : BUTTONS) {
        const auto button = getByName(name);
        if (!button) {
            continue;
        }
        button->move(button->x + 200, button->y, button->z);
        const int32_t target = std::string_view(name) == "play" ? PLAY_X : BUTTON_X;
        // The old spring must leave the task list before its entry is overwritten, as the map
        // holds the handle needed to remove it.
        if (const auto old = springs.find(name); old != springs.end()) {
            removeTask(old->second);
        }
        const auto spring = std::make_shared<vo::Spring2>(button, target, vo::Spring2::CFM, vo::Spring2::R, vo::Spring2::MASS,
                                                          vo::Spring2::AxesX);
        springs[name] = spring;
        addTask(spring);
    }
    showButton("options", 80);
    showButton("awards", 160);
    showButton("credits", 240);
    showButton("howtoplay", 320);
}

// The hider and the shift share the delay: "awards" with 160 stays hidden until 160 ms, then
// appears and travels its 300 px until 280 ms. The shift is relative, so it undoes just the push
// made here, while the button's spring takes care of the 200 px from animateMenu.
void Menu::showButton(const std::string& name, int64_t delay) {
    const auto button = getByName(name);
    if (!button) {
        return;
    }
    button->move(button->x + 300, button->y, button->z);
    button->setVisible(false);
    slides.push_back(animate(delay, std::make_shared<effect::Hider>(button, false, true)));
    slides.push_back(animate(120, delay, Tasks{std::make_shared<effect::Shift>(button, -300, 0, 0)}));
}

// The tasks go first, because a spring or shift still running would carry a button away from the
// place it is given below. The places are absolute, so the result is the same at whatever point
// the slide was, and a call with nothing running does no harm.
void Menu::settleButtons() {
    for (const auto& slide : slides) {
        if (slide) removeTask(slide);
    }
    slides.clear();
    for (const auto& [name, spring] : springs) {
        removeTask(spring);
    }
    springs.clear();
    for (const char* name : BUTTONS) {
        if (const auto button = getByName(name)) {
            button->move(std::string_view(name) == "play" ? PLAY_X : BUTTON_X, button->y, button->z);
            button->setVisible(true);
        }
    }
}

// Sets the values the intro's second step ends with, after both steps are removed so that neither
// can scale or fade the logo again. A later call finds the list empty and just sets the same
// values.
void Menu::settleLogo() {
    for (const auto& step : logoIntro) {
        if (step) removeTask(step);
    }
    logoIntro.clear();
    if (const auto logo = getByName("logo")) {
        logo->scaleTo(1.0f, 1.0f);
        logo->setAlpha(1.0f);
    }
}

// The two gulls take turns through the source of `next`. If the left gull starts at x = s, it ends
// at s + 1074 and raises the right gull's event with itself as the source; the right gull then
// starts from there and flies -1074 back to s. Without `from` the gull starts where it stands.
// Without a gull or a next event nothing starts, and the chain ends there.
void Menu::animateBird(const std::shared_ptr<kq::vo::VOAnimation>& bird, const std::shared_ptr<kq::vo::VObject>& from,
                       int32_t dx, const std::shared_ptr<kq::event::KQEvent>& next) {
    if (!bird || !next) {
        return;
    }
    const kq::vo::ZPoint start = from ? kq::vo::ZPoint(from->x, from->y, from->z)
                                      : kq::vo::ZPoint(bird->x, bird->y, bird->z);
    bird->move(start.x, start.y, start.z);
    add(bird);
    // Set before the flight, so that the event raised at its end tells the handler which gull
    // arrived, and thereby where the next one starts.
    next->setSource(bird);
    const kq::vo::ZPoint to(start.x + dx, start.y, start.z);
    animate(8000, 0, next, Tasks{std::make_shared<effect::Fly>(bird, start, to)});
    bird->setTime(700.0f);
}

// One round takes 6 seconds: 2 of waiting unseen, 2 rolling in, 2 fading out, with the second
// delay of 4000 being the first delay plus the first duration. Each half shifts by 20, so the wave
// goes from (472, 455) to (512, 495) and must be put back before the next round. The event at the
// end of the second half calls this method again.
void Menu::animateWave() {
    if (!wave) {
        return;
    }
    // Back to its own depth too: each roll lifts it by 2.
    wave->move(472, 455, waveZ);
    wave->setAlpha(0.0f);
    animate(2000, 2000, Tasks{std::make_shared<effect::Shift>(wave, 20, 20, 1),
                              std::make_shared<effect::Fade>(wave, 0.0f, 1.0f)});
    animate(2000, 4000, eventWave,
            Tasks{std::make_shared<effect::Shift>(wave, 20, 20, 1), std::make_shared<effect::Fade>(wave, 1.0f, 0.0f)});
}

// A menu found on the stack is used again, and the map is opened over it here, since its own flag
// is only set when a menu is built. Otherwise the new menu carries the flag and opens the map
// itself. `from` may be null, in which case the manager does the switching.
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

// The dialog goes over whatever screen is on top, which need not be the menu; the menu itself is
// used only when there is no manager or no top screen.
void Menu::openConfirmation() {
    settleButtons();
    const auto dialog = Confirmation::getInstance();
    const auto manager = kq::engine::ScreenManager::getInstance();
    const auto top = manager ? manager->top() : nullptr;
    (top ? top : std::static_pointer_cast<kq::screen::Screen>(shared_from_this()))->open(dialog, true, false);
}

// Answers only a focus gain of the menu itself. The profile is checked before the map flag, so a
// menu asked to open the map while no player exists keeps that wish until a later focus gain finds
// a profile.
bool Menu::process(const std::shared_ptr<kq::event::FocusEvent>& event) {
    if (event->getID() != kq::event::FocusEvent::TYPE::GET || event->getSource().get() != this) {
        return false;
    }
    const std::string profile = kq::engine::Storage::getInstance()
                                    ? kq::engine::Storage::getInstance()->getProfile().value_or("")
                                    : "";
    if (profile.empty()) {
        // Without a player profile the new-profile dialog is asked for, once per menu. The
        // buttons stand on their panel behind it, but no player's name above them.
        if (!openedAddProfile) {
            // The dialog is asked for through event 23 after 10 ms, so this handler can finish
            // setting up the buttons first. The flag below keeps later focus gains from asking
            // again.
            schedule(10, std::make_shared<kq::event::KQEvent>(weak_from_this(), 23, -1));
            openedAddProfile = true;
        }
        if (const auto graphics = getByName("menu-graphics")) {
            graphics->setVisible(true);
        }
        if (const auto name = getByName("profile_name")) {
            name->setVisible(false);
        }
        animateMenu();
        return false;
    }
    if (openMap) {
        // Cleared before the event is sent, so that coming back from the map shows the buttons
        // instead of opening the map again.
        openMap = false;
        // The same event as the first menu button's, so the click sound and the hiding of the
        // graphics happen in one place.
        schedule(0, std::make_shared<kq::event::KQEvent>(weak_from_this(), 1, -1));
        return true;
    }
    if (const auto graphics = getByName("menu-graphics")) {
        graphics->setVisible(true);
    }
    if (const auto name = getByName("profile_name")) {
        name->setVisible(true);
    }
    FrontEnd::setParams(*this, "profile_name", {profile});
    animateMenu();
    return false;
}

// Hiding the menu here obliges dispatch to show it again when the focus returns.
void Menu::openScreen(const kq::screen::ScreenPtr& screen) {
    ScreenSounds::click(this);
    hide();
    open(screen, false, false);
}

// Events 1 to 6 open the menu's screens, the higher ones answer dialogs and restart the
// decorations. An ID not listed goes to the base class.
bool Menu::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 1:
            ScreenSounds::click(this);
            // The map is modal over a menu that stays visible, so only the menu's graphics are
            // hidden; the next focus gain shows them again.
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
        // Takes over the player name left in "User"/"profile". The profile is set and saved before
        // the sending screen closes, because the focus then returning to the menu reads it. An
        // empty name changes nothing and leaves that screen open.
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
            // A name left from an earlier choice is wiped, so that an event 13 or 5060 arriving
            // without a new name does nothing.
            kq::engine::Storage::set("User", "profile", "");
            // The dialog stops the menu's time: its intro ends now, not halfway behind it.
            settleButtons();
            settleLogo();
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
        case EVENT_BIRD_LEFT:
        case EVENT_BIRD_RIGHT: {
            const auto source = std::dynamic_pointer_cast<kq::vo::VObject>(event->getSource());
            const bool left = event->getID() == EVENT_BIRD_LEFT;
            const auto& bird = left ? bird_l : bird_r;
            // Must come before the removal below: the new gull takes its starting place from the
            // one that arrived.
            animateBird(bird, source, left ? BIRD_FLIGHT : -BIRD_FLIGHT, left ? eventBirdRight : eventBirdLeft);
            // The gull that just arrived leaves; the very first flight starts from the flying
            // gull itself, which must stay.
            if (source && source != bird) {
                remove(source);
            }
            return true;
        }
        case EVENT_WAVE:
            animateWave();
            return true;
        case EVENT_SEA:
            animateSea();
            return true;
        default:
            return MenuScreen::process(event);
    }
}

// The hidden menu has to be shown before the event is passed on, so the focus check stands ahead
// of everything else. Of the keys, a press stops here, while a release other than Backspace or
// Escape still reaches the base class.
bool Menu::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto focus = std::dynamic_pointer_cast<kq::event::FocusEvent>(event);
        focus && focus->getID() == kq::event::FocusEvent::TYPE::GET && focus->getSource().get() == this && !visible()) {
        // Back on top after a screen it opened: the menu hid itself for that screen, and a
        // hidden screen would take no event at all.
        show();
    }
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event)) {
        if (key->getID() == KeyEvent::KEY_PRESSED) {
            return true;
        }
        if (key->getID() == KeyEvent::KEY_RELEASED &&
            (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
            // The dialog is a shared one, so what "yes" does is registered on it before it opens.
            const auto dialog = Confirmation::getInstance();
            dialog->registerConfirmObject(std::make_shared<Confirmation::ExitConfirm>(dialog));
            openConfirmation();
            return true;
        }
    }
    return MenuScreen::dispatch(event);
}

}  // namespace game::vn::screen
