#pragma once

#include <memory>
#include <string>

namespace kq::event {
class KQEvent;
}
namespace kq::screen {
class Screen;
}

namespace game::vn::screen {

// The club screens' shared sound rules: a click plays the sound the screen parameter
// "sound.btnClick" names, a hovered (highlighted) button the one "sound.btnHover" names.
class ScreenSounds {
public:
    // The screen's player plays the sound named by `name` (a parameter or a file name);
    // nothing without a screen or a player.
    static void play(const kq::screen::Screen* screen, const std::string& name);
    static void click(const kq::screen::Screen* screen) { play(screen, "sound.btnClick"); }
    static void hover(const kq::screen::Screen* screen) { play(screen, "sound.btnHover"); }
    // The event's source is in the highlighted state (the pointer is on it).
    static bool highlighted(const std::shared_ptr<kq::event::KQEvent>& event);
    // The hover event (100) of a button: the hover sound when its source is highlighted;
    // answers whether it was.
    static bool hoverIfHighlighted(const kq::screen::Screen* screen,
                                   const std::shared_ptr<kq::event::KQEvent>& event) {
        if (!highlighted(event)) return false;
        hover(screen);
        return true;
    }
};

}  // namespace game::vn::screen
