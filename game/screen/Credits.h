#pragma once

#include <string>

#include "shell/screen/MenuScreen.h"

namespace game::vn::screen {

// The credits ("screen/credits/credits.xml"); back goes to the main menu.
class Credits : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/credits/credits.xml";
    explicit Credits(std::string fileName = FILE) : MenuScreen(std::move(fileName)) {}
    ~Credits() override = default;

    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
};

}  // namespace game::vn::screen
