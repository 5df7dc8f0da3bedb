#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace game::screen {

// A prompt with two buttons that switch all sound on or off. It stays open: its file closes
// it with a back button.
class EnableSounds : public MenuScreen {
public:
    static constexpr const char* DEFAULT_XML = "screens/sounds.select.xml";
    static constexpr int32_t EVENT_ID_SOUND_ON = 1;
    static constexpr int32_t EVENT_ID_SOUND_OFF = 2;

    EnableSounds() : EnableSounds(DEFAULT_XML) {}
    explicit EnableSounds(std::string fileName) : MenuScreen(std::move(fileName)) {}
    ~EnableSounds() override = default;

    using MenuScreen::process;
    // 1: all sound on, 2: all sound off (both true); other ids as the menu.
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
};

}  // namespace game::screen
