#pragma once

#include "shell/screen/OptionsScreen.h"

namespace game::vn::screen {

// The club's options ("screen/options.xml"): the shell's options with the title from the
// parameter "title" and the pane and ok button sliding in.
class Options : public ::game::screen::OptionsScreen {
public:
    static constexpr const char* FILE = "screen/options.xml";
    Options() : OptionsScreen(FILE) {}
    ~Options() override = default;

    using OptionsScreen::init;
    void init() override;
    using OptionsScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
};

}  // namespace game::vn::screen
