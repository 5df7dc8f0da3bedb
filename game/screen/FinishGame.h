#pragma once

#include <string>

#include "shell/screen/XMLScreen.h"

namespace game::vn::screen {

// The end-of-game picture ("screen/finish_game/finish_game.xml"); a click closes it.
class FinishGame : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/finish_game/finish_game.xml";
    explicit FinishGame(std::string fileName = FILE) : XMLScreen(std::move(fileName)) {}
    ~FinishGame() override = default;

    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
};

}  // namespace game::vn::screen
