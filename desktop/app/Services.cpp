// The platform services the program installs at start-up, in one place: each desktop
// service is one entry here.

#include <vector>

#include "desktop/app/Application.h"
#include "desktop/app/EventThread.h"
#include "desktop/app/SdlDisplayDevice.h"
#include "desktop/app/Window.h"
#include "desktop/engine/FontManager.h"
#include "desktop/engine/Properties.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Log.h"

namespace kq::desktop::app {

Application::Services Application::defaultServices() {
    Services s;
    // The packaged settings: "config.ini" in the working directory.
    s.readPackagedSettings = [](Settings& cfg) {
        desktop::engine::Properties packaged;
        if (desktop::engine::Storage::loadFile("config.ini", packaged)) {
            for (const auto& [key, value] : packaged) {
                cfg.set(key, value);
            }
        }
    };
    s.installFonts = [] { desktop::engine::FontManager::install(); };
    return s;
}

int Application::main(const std::vector<std::string>& arguments) {
    EventThread events;
    auto device = std::make_shared<SdlDisplayDevice>(events);
    const bool video = events.start(
        [](const SDL_Event& e) {
            auto app = instance();
            if (!app) {
                return;
            }
            auto w = app->getWindow();
            if (e.type == SDL_QUIT) {
                if (w) {
                    auto lock = app->lockScreens();
                    app->onClose();
                }
                return;
            }
            if (w) {
                w->processEvent(e);
            }
        },
        [] {
            if (auto app = instance()) {
                if (auto w = app->getWindow()) {
                    w->present();
                }
            }
        });
    if (!video) {
        kq::core::Log::error("Application", "no video: the window cannot be opened");
    }
    Platform platform;
    platform.device = device;
    platform.events = video ? &events : nullptr;
    const int status = main(arguments, platform, defaultServices());
    events.stop();
    return status;
}

}  // namespace kq::desktop::app
