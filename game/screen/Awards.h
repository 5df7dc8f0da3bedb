#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ivo/VListButton.h"
#include "shell/screen/MenuScreen.h"

namespace game::vn::screen {

// The trophy cabinet ("screen/awards/awards.xml"): 20 trophies in four rows of five; an
// earned one shows its cup, the others their progress in percent.
class Awards : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/awards/awards.xml";
    static constexpr std::array<int32_t, 20> ids{11, 12, 13, 14, 15, 21, 22, 23, 24, 25,
                                                 31, 32, 33, 34, 35, 41, 42, 43, 44, 45};

    // A trophy button whose description pane "trophy" fades in while it is highlighted.
    class VListButton0 : public kq::ivo::VListButton {
    public:
        bool setState(int32_t s) override;
        void showTrophy(bool show);

    private:
        bool cardShown = false;
    };

    explicit Awards(std::string fileName = FILE) : MenuScreen(std::move(fileName)) {}
    ~Awards() override = default;

    using MenuScreen::init;
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
};

}  // namespace game::vn::screen
