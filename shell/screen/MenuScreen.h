#pragma once

#include <memory>
#include <string>

#include "engine/vo/FocusHandler.h"
#include "shell/screen/XMLScreen.h"

namespace game::screen {

// The base of the game's menus: Backspace or Escape released goes back (closes the screen),
// and the engine events 0 and -1 of its buttons go back and quit.
class MenuScreen : public XMLScreen, public kq::vo::FocusHandler {
public:
    MenuScreen() = default;
    explicit MenuScreen(std::string fileName) : XMLScreen(std::move(fileName)) {}
    ~MenuScreen() override = default;

    // Backspace or Escape released closes the screen (true); everything else goes to the
    // screen base.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    // 0: close, -1: quit (both true); any other id is not taken.
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // Takes nothing; menus that want to know when they come to the top override it.
    bool process(const std::shared_ptr<kq::event::FocusEvent>& event) override;

protected:
    // Every plain button of the screen that still shows its pressed look (the one clicked to
    // open another screen) looks as it does at rest again. Radio groups, check boxes and
    // sliders keep their states: there the look is the setting. Run when the screen comes
    // back on top, for screens that ask for it (a choice shown by a pressed button, as the
    // club styles are, must stay).
    void releasePressedButtons();
    void setReleasePressedOnReturn(bool release) { releaseOnReturn_ = release; }

private:
    bool releaseOnReturn_ = false;
};

}  // namespace game::screen
