#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace game::vn::screen {

// The main menu ("screen/menu.xml"), the root of the front end: it opens the level map and
// asks for the exit confirmation.
class Menu : public game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/menu.xml";
    static constexpr int32_t EVENT = 5060;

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

    // Goes back to a main menu on the stack, else switches `from` to a new one (opening the
    // map on its first focus when `openMap`).
    static void backToMenu(const kq::screen::ScreenPtr& from, bool openMap);

private:
    void openConfirmation();
    // Click, hide, and open `screen` over the menu (not modal, no loading overlay).
    void openScreen(const kq::screen::ScreenPtr& screen);

    bool openMap = false;
    bool openedAddProfile = false;
};

}  // namespace game::vn::screen
