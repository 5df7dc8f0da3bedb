#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Updatable.h"
#include "engine/geom/Rectangle.h"

namespace kq::screen {
class Screen;
}
namespace kq::vo {
class VObject;
}

namespace game::vn::screen {

// In debug mode the top screen tells the log where a player would click it, in game-area
// pixels, so that a run of the real program can be driven from outside by real input (the
// club floor has its own report, vo::ClickReport):
//   "clickable screen <screen> <x> <y>"        each time a screen becomes the top one and has
//                                              rested there: the middle of what it shows
//                                              (a hint goes at a click anywhere)
//   "clickable button <screen> <name> <x> <y>" a visible, enabled button that the screen's
//                                              description files name, once it has rested
//                                              where it is (buttons slide in); again after it
//                                              moved
//   "clickable button <screen> <name> none"    once it is hidden, disabled or gone
// <screen> is the screen's type name ("Menu", "Map"). The report is a task of the screen
// manager that only the program's debug mode adds; no other run pays for it.
class ButtonReport : public kq::core::Object, public kq::core::Updatable {
public:
    // How long a screen or a button must stay where it is before it is reported, in ms.
    static constexpr int64_t REST = 200;

    // Adds a report to the screen manager's tasks when the program runs in debug mode and
    // none is there yet; answers whether one is there then.
    static bool install();

    void update(int64_t dt) override;

private:
    struct Button {
        std::string name;
        std::weak_ptr<kq::vo::VObject> object;
        // Where it was last seen, since when, and whether that place was looked at.
        kq::geom::Rectangle rect;
        bool placed = false;
        int64_t rested = 0;
        bool looked = false;
        // What the log last said of it: "x y", "none", or nothing yet.
        std::string said;
    };

    // The buttons of the new top screen: those its description files name (club floor
    // services aside).
    void collect(kq::screen::Screen& screen);
    void reportScreen(kq::screen::Screen& screen);
    void reportButton(Button& button, int64_t dt);
    // No visible, enabled button but `except` takes the pointer at (x, y).
    bool uncovered(const kq::vo::VObject* except, int32_t x, int32_t y) const;

    std::weak_ptr<kq::screen::Screen> top;
    std::string screenName;
    int64_t screenRested = 0;
    bool screenSaid = false;
    std::vector<Button> buttons;
};

}  // namespace game::vn::screen
