#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace kq::core {
class Animated;
}
namespace kq::vo {
class VCheckBox;
}

namespace game::screen {

// The options menu: sound and music switches, the master, sound-effect and music volumes,
// the language, full screen and drawn cursors. Every control is optional: the screen looks
// each one up by name in its file and skips what is not there.
class OptionsScreen : public MenuScreen {
public:
    static constexpr int32_t EVENT_ID_SOUND_ONOFF = 1;
    static constexpr int32_t EVENT_ID_MUSIC_ONOFF = 2;
    static constexpr int32_t EVENT_ID_LANG_SELECT = 3;
    static constexpr int32_t EVENT_ID_VOLUME_DEC = 4;
    static constexpr int32_t EVENT_ID_VOLUME_INC = 5;
    static constexpr int32_t EVENT_ID_VOLUME_SET = 6;
    static constexpr int32_t EVENT_ID_VIBRATE_ONOFF = 7;
    static constexpr int32_t EVENT_ID_FULLSCREEN_ONOFF = 8;
    static constexpr int32_t EVENT_ID_VOLUME_SOUND_SET = 9;
    static constexpr int32_t EVENT_ID_VOLUME_MUSIC_SET = 10;
    static constexpr int32_t EVENT_ID_MOUSE_ONOFF = 11;

    explicit OptionsScreen(std::string fileName) : MenuScreen(std::move(fileName)) {}
    ~OptionsScreen() override = default;

    using MenuScreen::init;
    // Reads the file, then shows the current settings on the controls it has.
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;

    // The master volume one step up (+1) or down (-1): 1 / the frame count of a frame
    // animation as the volume control, else 0.1.
    virtual void incVolume(int32_t direction);
    // The master volume (clamped by the audio service).
    virtual void setVolume(float rate);
    // The volume of one kind: 1 sound effects, 2 music.
    virtual void setVolume(float rate, int32_t kind);

    const std::shared_ptr<kq::vo::VCheckBox>& getSoundVO() const { return soundVO; }
    const std::shared_ptr<kq::vo::VCheckBox>& getMusicVO() const { return musicVO; }
    const std::shared_ptr<kq::vo::VCheckBox>& getFullScreenVO() const { return fsVO; }
    const std::shared_ptr<kq::vo::VCheckBox>& getMouseVO() const { return mouseVO; }
    const std::shared_ptr<kq::core::Animated>& getVolumeVO() const { return volumeVO; }

protected:
    // The check box to read for a switch event: the screen's own, else the event's source
    // when that is a check box; null (logged) when there is neither.
    std::shared_ptr<kq::vo::VCheckBox> switchOf(const std::shared_ptr<kq::vo::VCheckBox>& own,
                                                const std::shared_ptr<kq::event::KQEvent>& event) const;
    void selectLanguage();

    std::shared_ptr<kq::core::Animated> volumeVO;
    std::shared_ptr<kq::core::Animated> volumeSoundVO;
    std::shared_ptr<kq::core::Animated> volumeMusicVO;
    std::shared_ptr<kq::vo::VCheckBox> musicVO;
    std::shared_ptr<kq::vo::VCheckBox> soundVO;
    std::shared_ptr<kq::vo::VCheckBox> fsVO;
    std::shared_ptr<kq::vo::VCheckBox> mouseVO;
};

}  // namespace game::screen
