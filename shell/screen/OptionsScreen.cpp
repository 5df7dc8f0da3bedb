/*
 * Connects the controls of an options file to the audio player, the locale manager, the host
 * window and the stored cursor choice. init() finds the controls and shows the current settings on
 * them; process() then turns their events into changes of those services. The control pointers
 * stay null for anything the file lacks, so the handlers test them and, for sound and music, fall
 * back to flipping the service's own state. Audio preferences are saved on the close event, while
 * the cursor choice is written as soon as it changes.
 */
#include "shell/screen/OptionsScreen.h"

#include <algorithm>

#include "engine/core/Animated.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/media/Sound.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VSlider.h"
#include "shell/screen/LanguageSelect.h"

namespace game::screen {

using kq::engine::AudioPlayer;

namespace {

// Used both for reading the volumes in init() and for writing them from the sliders, so each
// slider shows the same kind that it changes.
constexpr int32_t kKindSounds = 1;
constexpr int32_t kKindMusic = 2;

// Accepts null, so a getByName() result can be passed straight in when the file has no such
// object.
void setShown(const std::shared_ptr<kq::vo::VObject>& vo, bool shown) {
    if (vo) {
        vo->setVisible(shown);
    }
}

}  // namespace

void OptionsScreen::init() {
    MenuScreen::init();
    // With audio disabled the lookups are skipped and the five audio pointers stay null, even when
    // the file has those controls.
    if (AudioPlayer::isEnabled()) {
        soundVO = std::dynamic_pointer_cast<kq::vo::VCheckBox>(getByName("sound"));
        musicVO = std::dynamic_pointer_cast<kq::vo::VCheckBox>(getByName("music"));
        volumeVO = std::dynamic_pointer_cast<kq::core::Animated>(getByName("volume"));
        volumeSoundVO = std::dynamic_pointer_cast<kq::core::Animated>(getByName("volume-sound"));
        volumeMusicVO = std::dynamic_pointer_cast<kq::core::Animated>(getByName("volume-music"));
        // A checked box means audible, the opposite of the player's muted flag, hence the negation
        // here and again in process().
        if (soundVO) soundVO->setValue(!AudioPlayer::soundsMuted());
        if (musicVO) musicVO->setValue(!AudioPlayer::tracksMuted());
        if (volumeVO) volumeVO->animate(AudioPlayer::getVolume());
        if (volumeSoundVO) volumeSoundVO->animate(AudioPlayer::getVolume(kKindSounds));
        if (volumeMusicVO) volumeMusicVO->animate(AudioPlayer::getVolume(kKindMusic));
    } else {
        setShown(getByName("media"), false);
        setShown(getByName("nomedia"), true);
    }
    // With fewer than two languages there is nothing to switch to.
    if (kq::engine::LocaleManager::size() < 2) {
        setShown(getByName("language"), false);
    }
    const auto host = kq::engine::Application::getInstance();
    fsVO = std::dynamic_pointer_cast<kq::vo::VCheckBox>(getByName("fullscreen"));
    if (fsVO) {
        fsVO->setValue(host && host->isFullScreen());
        // The box is offered only when the host can do both modes; with just one of them a switch
        // would have no second position. Without a host it is hidden too.
        fsVO->setVisible(host && host->isFullScreenSupported() && host->isWindowModeSupported());
    }
    mouseVO = std::dynamic_pointer_cast<kq::vo::VCheckBox>(getByName("mouse"));
    if (mouseVO) {
        // Without a stored choice drawn cursors are off, as start-up leaves them.
        const auto on = kq::engine::Storage::get("cursors", "on");
        // The comparison ignores case, so "TRUE" counts as on; a missing entry or any other text
        // counts as off.
        mouseVO->setValue(on && kq::util::Ascii::equalsIgnoreCase(*on, "true"));
        mouseVO->setVisible(true);
    }
}

std::shared_ptr<kq::vo::VCheckBox> OptionsScreen::switchOf(const std::shared_ptr<kq::vo::VCheckBox>& own,
                                                           const std::shared_ptr<kq::event::KQEvent>& event) const {
    if (own) {
        return own;
    }
    // Covers a file whose box has another name than the one init() looks for: its event still
    // carries the box. The event must not be null, which process() has checked before calling.
    if (auto box = std::dynamic_pointer_cast<kq::vo::VCheckBox>(event->getSource())) {
        return box;
    }
    kq::core::Log::warning(this, "no check box for event " + std::to_string(event->getID()));
    return nullptr;
}

bool OptionsScreen::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (!event) {
        return false;
    }
    switch (event->getID()) {
        case EVENT_ID_CLOSE:
            // Saving comes before the base class handles the event, and is skipped while there is
            // no storage to write to.
            if (kq::engine::Storage::initialized()) {
                AudioPlayer::savePrefs();
            }
            return MenuScreen::process(event);
        case EVENT_ID_SOUND_ONOFF:
            // The box is read as the wanted state: checked gives true, so muteSounds(false).
            // Without a box the event acts as a toggle, and muted sounds become audible.
            AudioPlayer::muteSounds(soundVO ? !soundVO->getValue() : !AudioPlayer::soundsMuted());
            return true;
        case EVENT_ID_MUSIC_ONOFF:
            AudioPlayer::muteTracks(musicVO ? !musicVO->getValue() : !AudioPlayer::tracksMuted());
            return true;
        case EVENT_ID_LANG_SELECT:
            selectLanguage();
            return true;
        case EVENT_ID_VOLUME_DEC:
            incVolume(-1);
            return true;
        case EVENT_ID_VOLUME_INC:
            incVolume(1);
            return true;
        case EVENT_ID_VOLUME_SET:
        case EVENT_ID_VOLUME_SOUND_SET:
        case EVENT_ID_VOLUME_MUSIC_SET:
            // The new volume is read from the slider itself, so an event from any other source
            // changes nothing, yet still counts as taken.
            if (const auto slider = std::dynamic_pointer_cast<kq::vo::VSlider>(event->getSource())) {
                const int32_t id = event->getID();
                if (id == EVENT_ID_VOLUME_SET) {
                    setVolume(slider->getValue());
                } else {
                    setVolume(slider->getValue(), id == EVENT_ID_VOLUME_SOUND_SET ? kKindSounds : kKindMusic);
                }
            }
            return true;
        case EVENT_ID_FULLSCREEN_ONOFF:
            if (const auto box = switchOf(fsVO, event)) {
                if (const auto host = kq::engine::Application::getInstance()) {
                    host->setFullScreen(box->getValue());
                }
            }
            return true;
        case EVENT_ID_MOUSE_ONOFF:
            if (const auto box = switchOf(mouseVO, event)) {
                const bool on = box->getValue();
                // Storing is optional: without storage the cursors still switch, but the choice is
                // not written.
                if (const auto storage = kq::engine::Storage::getInstance()) {
                    storage->write("cursors", "on", std::string(on ? "true" : "false"));
                }
                kq::engine::CursorManager::SetCursors(on);
            }
            return true;
        default:
            return MenuScreen::process(event);
    }
}

void OptionsScreen::selectLanguage() {
    const auto languages = kq::engine::LocaleManager::getList();
    // Three or more languages need a list to choose from; one or two are handled by stepping to
    // the next, without opening a screen.
    if (languages.size() > 2) {
        switchTo(std::make_shared<LanguageSelect>(), true, true);
        return;
    }
    if (languages.empty()) {
        kq::core::Log::warning(this, "no language to select");
        return;
    }
    const auto current = kq::engine::LocaleManager::locale();
    const auto it = std::find(languages.begin(), languages.end(), current);
    // Steps through the list and wraps at its end: with two languages, the second leads back to
    // the first. A current locale that is not in the list also leads to the first. The list is
    // known not to be empty here, so front() is valid.
    const auto next = (it == languages.end() || it + 1 == languages.end()) ? languages.front() : *(it + 1);
    kq::engine::LocaleManager::setLocale(next, true);
}

void OptionsScreen::incVolume(int32_t direction) {
    float step = 0.1f;
    // Matching the step to the frames makes one press move the picture by about one frame: 20
    // frames give 0.05, so volume 0.5 goes to 0.55 or 0.45. The test for a positive count also
    // prevents a division by zero.
    if (const auto animation = std::dynamic_pointer_cast<kq::vo::VOAnimation>(volumeVO)) {
        if (const int32_t frames = animation->getFramesCount(); frames > 0) {
            step = 1.0f / static_cast<float>(frames);
        }
    }
    setVolume(AudioPlayer::getVolume() + static_cast<float>(direction) * step);
    // The control follows the new (clamped) volume.
    if (const auto display = volumeVO) {
        // Reads the volume back from the player rather than reusing the computed sum, which may
        // lie outside the range at either end.
        display->animate(AudioPlayer::getVolume());
    }
}

void OptionsScreen::setVolume(float rate) { AudioPlayer::setVolume(rate); }

void OptionsScreen::setVolume(float rate, int32_t kind) { AudioPlayer::setVolume(rate, kind); }

}  // namespace game::screen
