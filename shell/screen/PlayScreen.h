#pragma once

#include <memory>

#include "engine/event/KeyHandler.h"
#include "engine/event/MouseHandler.h"
#include "engine/util/Random.h"
#include "shell/screen/XMLScreen.h"

namespace kq::event {
class GameEvent;
}

namespace game::screen {

// The base of the screen the game is played on. It owns the game's random generator, lets
// its sounds play asynchronously, offers key and mouse input to its own handlers before its
// objects see it, hands game events to process(GameEvent) and pauses on Escape released.
//
// The screen takes key and mouse input through its handler roles (KeyHandler, MouseHandler),
// which the screen base offers each input event to exactly once; a derived screen overrides
// the process() variants it needs. Overriding one of them hides the others for direct calls
// in the derived class: add `using PlayScreen::process;` there.
class PlayScreen : public XMLScreen, public kq::event::KeyHandler, public kq::event::MouseHandler {
public:
    // No file: the derived screen sets its own.
    PlayScreen();
    ~PlayScreen() override = default;

    using XMLScreen::init;
    // The XML screen's init, then the sound player plays in asynchronous mode.
    void init() override;

    // Hidden, disabled and closed screens take nothing; otherwise the screen base's dispatch,
    // which offers input to the handlers below first, then to the objects.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;

    // A game event goes to process(GameEvent) first; then 0 closes and -1 quits.
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // Not taken here.
    virtual bool process(const std::shared_ptr<kq::event::GameEvent>& event);
    // Escape released pauses the screen (taken); nothing else is taken.
    bool process(const std::shared_ptr<kq::event::KeyEvent>& event) override;
    // Not taken here.
    bool process(const std::shared_ptr<kq::event::MouseEvent>& event) override;

    // The generator shared by everything that plays on this screen (seeded from the clock).
    virtual kq::util::Random& rnd() { return rnd_; }

private:
    kq::util::Random rnd_;
};

}  // namespace game::screen
