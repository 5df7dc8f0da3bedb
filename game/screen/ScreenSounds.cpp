/*
 * Turns the club screens' click and hover feedback into requests to the screen's own player,
 * dropping them when there is no player.
 */
#include "game/screen/ScreenSounds.h"

#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/Stateable.h"
#include "engine/screen/Screen.h"

namespace game::vn::screen {

void ScreenSounds::play(const kq::screen::Screen* screen, const std::string& name) {
    if (screen == nullptr) {
        return;
    }
    if (const auto player = screen->player()) {
        player->play(name);
    }
}

bool ScreenSounds::highlighted(const std::shared_ptr<kq::event::KQEvent>& event) {
    // A null event, a null source and a source that is not Stateable all read as not highlighted.
    const auto* state = event ? dynamic_cast<const kq::ivo::Stateable*>(event->getSource().get()) : nullptr;
    return state != nullptr && state->getState() == kq::ivo::Stateable::State::HIGHLIGHTED;
}

}  // namespace game::vn::screen
