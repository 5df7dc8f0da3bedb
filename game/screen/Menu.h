#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace kq::vo {
class VObject;
class VOAnimation;
}
namespace game::vn::vo {
class Spring2;
}

namespace game::vn::screen {

// The main menu ("screen/menu.xml"), the root of the front end: it opens the level map and
// asks for the exit confirmation.
class Menu : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/menu.xml";
    static constexpr int32_t EVENT = 5060;
    static constexpr int32_t EVENT_BIRD_LEFT = 5061;
    static constexpr int32_t EVENT_BIRD_RIGHT = 5062;
    static constexpr int32_t EVENT_WAVE = 5063;
    static constexpr int32_t EVENT_SEA = 5064;
    // Where the buttons come to rest: "play" and the others.
    static constexpr int32_t PLAY_X = 870;
    static constexpr int32_t BUTTON_X = 901;
    // How far a gull flies in one crossing.
    static constexpr int32_t BIRD_FLIGHT = 1074;

    Menu();
    // With `openMap` the menu opens the level map as soon as it gets the focus.
    explicit Menu(bool openMap);
    ~Menu() override = default;

    using MenuScreen::init;
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    bool process(const std::shared_ptr<kq::event::FocusEvent>& event) override;
    // Backspace or Escape released asks whether to quit; other key presses are consumed.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;

    bool willOpenMap() const { return openMap; }

    // The buttons slide in from the right on springs, the lower ones one after another.
    void animateMenu();
    // The button `name` waits hidden for `delay` ms 300 px to the right, then slides back.
    void showButton(const std::string& name, int64_t delay);
    // The slide ended at once, every button shown in its column: a dialog over the menu
    // stops the menu's time, and would keep the buttons where they were halfway.
    void settleButtons();
    // The logo's intro ended at once, for the same reason.
    void settleLogo();
    // The gull `bird` starts where `from` is, flies `dx` across in 8 s and then raises
    // `next` (whose source it becomes); its wings beat all the while.
    void animateBird(const std::shared_ptr<kq::vo::VOAnimation>& bird, const std::shared_ptr<kq::vo::VObject>& from,
                     int32_t dx, const std::shared_ptr<kq::event::KQEvent>& next);
    // The wave rolls in and fades out again, then starts over.
    void animateWave();
    // The sea needs no animation of its own (its frames cycle by themselves).
    void animateSea() {}

    const std::shared_ptr<kq::vo::VOAnimation>& getBirdLeft() const { return bird_l; }
    const std::shared_ptr<kq::vo::VOAnimation>& getBirdRight() const { return bird_r; }

    // Goes back to a main menu on the stack, else switches `from` to a new one (opening the
    // map on its first focus when `openMap`).
    static void backToMenu(const kq::screen::ScreenPtr& from, bool openMap);

private:
    void openConfirmation();
    // Click, hide, and open `screen` over the menu (not modal, no loading overlay).
    void openScreen(const kq::screen::ScreenPtr& screen);

    std::shared_ptr<kq::vo::VObject> wave;
    int32_t waveZ = 0;
    std::shared_ptr<kq::vo::VOAnimation> sea;
    std::shared_ptr<kq::vo::VOAnimation> bird_r;
    std::shared_ptr<kq::vo::VOAnimation> bird_l;
    std::shared_ptr<kq::event::KQEvent> eventBirdLeft;
    std::shared_ptr<kq::event::KQEvent> eventBirdRight;
    std::shared_ptr<kq::event::KQEvent> eventWave;
    std::shared_ptr<kq::event::KQEvent> eventSea;
    // One spring per button: a new slide replaces the last one instead of adding a second
    // pull on the same button.
    std::map<std::string, std::shared_ptr<vo::Spring2>> springs;
    // The lower buttons' waits and slides of the last focus gain.
    std::vector<AnimatorPtr> slides;
    // The logo's grow and settle steps.
    std::vector<AnimatorPtr> logoIntro;
    bool openMap = false;
    bool openedAddProfile = false;
};

}  // namespace game::vn::screen
