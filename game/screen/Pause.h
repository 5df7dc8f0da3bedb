#pragma once

#include <memory>
#include <string>

#include "shell/screen/OptionsScreen.h"

namespace game::vn::screen {

// The pause dialog over the play screen: the options controls plus resume, restart and
// menu. Its buttons' events are set by its file; restart (3002) and menu (3003) reach the
// play screen, its parent.
class Pause : public ::game::screen::OptionsScreen {
public:
    static constexpr const char* FILE = "screen/pause/pause.xml";

    explicit Pause(std::string fileName = FILE);
    ~Pause() override = default;

    using OptionsScreen::init;
    // The options screen's init, the title, and the parts sliding in.
    void init() override;
    // Backspace or Escape released closes the dialog; event 0 and a hovered button play
    // their sounds before the base handling.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;

private:
    // `name` starts `dx` px off its place and slides back over 250 ms after `delay` ms.
    void slideIn(const std::string& name, int32_t dx, int64_t delay);
};

}  // namespace game::vn::screen
