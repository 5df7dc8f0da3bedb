/*
 * Turns two event ids into the global mute switch of AudioPlayer and reports them as handled.
 * Other ids, and a null event, go on to MenuScreen, whose answer is returned.
 */
#include "shell/screen/EnableSounds.h"

#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"

namespace game::screen {

bool EnableSounds::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (event) {
        switch (event->getID()) {
            case EVENT_ID_SOUND_ON:
                kq::engine::AudioPlayer::mute(false);
                return true;
            case EVENT_ID_SOUND_OFF:
                kq::engine::AudioPlayer::mute(true);
                return true;
            default:
                break;
        }
    }
    return MenuScreen::process(event);
}

}  // namespace game::screen
