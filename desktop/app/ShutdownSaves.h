#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace kq::core {
class Object;
}
namespace kq::engine {
class ScreenManager;
}

namespace kq::desktop::app {

class SettingsLayers;

// What the host saves when the program ends, whatever ended it: the screens are cleared, the
// sound preferences saved and the sounds released, the cursor switch and the open profile
// stored and the storage closed, then the user's "config.ini" written (with the profile and
// full screen). Each step logs its own failure and the next one runs.
class ShutdownSaves {
public:
    struct State {
        std::shared_ptr<kq::engine::ScreenManager> screens;
        // Releases every sound of the audio back end; empty when audio never came up.
        std::function<void()> clearAudio;
        // Storage was set up by this run (else nothing is stored or written).
        bool storageUp = false;
        bool cursorsOn = false;
        // The mode start-up settled on (nothing when it ended before reading it: the user's
        // own value is then kept).
        std::optional<bool> fullscreen;
        // Names the failures in the log.
        const kq::core::Object* source = nullptr;
    };

    ShutdownSaves() = delete;
    static void perform(const State& state, SettingsLayers& settings);
};

}  // namespace kq::desktop::app
