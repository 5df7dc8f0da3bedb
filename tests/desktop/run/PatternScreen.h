#pragma once

#include <memory>
#include <string>

#include "engine/screen/Screen.h"

namespace kq::test {

// A start screen for runs of the real program in tests: it fills the game area with colour
// bars and writes "PROBE PRESS x y" (game coordinates) to the log for every mouse press and
// "PROBE KEY c" for every typed character, so a script can see what reached the game.
class PatternScreen : public screen::Screen {
public:
    static constexpr const char* TYPE = "test.Pattern";
    // Registers the type with the program's start-screen registry.
    static void Register();

    PatternScreen() = default;
    using Screen::init;
    void init() override {}
    using Screen::show;
    void show(core::Render& render) override;
    bool dispatch(const std::shared_ptr<event::Event>& event) override;
};

}  // namespace kq::test
