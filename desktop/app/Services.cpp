// The platform services the program installs at start-up, in one place: each desktop
// service is one entry here.

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "desktop/app/Application.h"
#include "desktop/app/EventThread.h"
#include "desktop/app/SdlDisplayDevice.h"
#include "desktop/app/ShutdownSignals.h"
#include "desktop/app/StartUpFault.h"
#include "desktop/app/Window.h"
#include "desktop/engine/AudioPlayer.h"
#include "desktop/engine/CursorManager.h"
#include "desktop/engine/DataManager.h"
#include "desktop/engine/FontManager.h"
#include "engine/core/Log.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "shell/screen/Loading.h"
#include "shell/screen/SplashScreen.h"

namespace kq::desktop::app {

Application::Services Application::defaultServices() {
    Services s;
    // The packaged "config.ini": the archive's member first, else the working directory's
    // (the archive holds none: the data folder's is the one). Missing, start-up ends.
    s.readPackagedSettings = [](Settings& cfg) {
        if (!desktop::engine::DataManager::getStream("config.ini")) {
            std::error_code ec;
            const std::string here = std::filesystem::current_path(ec).string();
            throw StartUpFault("no config.ini in the data folder " + (here.empty() ? std::string(".") : here) +
                               " (the working folder): the program needs its packaged settings there, "
                               "at least the start screen (screen=<type name>)");
        }
        desktop::engine::DataManager::loadINI("config.ini", cfg);
    };
    s.installResources = [] {
        kq::engine::DataManager::Init(std::make_shared<desktop::engine::DataManager>());
    };
    s.installFonts = [] { desktop::engine::FontManager::install(); };
    s.installCursors = [](Application& app) {
        auto self = std::dynamic_pointer_cast<Application>(app.shared_from_this());
        kq::engine::CursorManager::Init(std::make_shared<desktop::engine::CursorManager>(
            std::weak_ptr<desktop::engine::CursorHost>(self)));
    };
    s.initAudio = [](const Settings& cfg) { desktop::engine::AudioPlayer::Initialize(cfg); };
    s.clearAudio = [] { desktop::engine::AudioPlayer::Uninitialize(); };
    s.makeLoading = [](const std::string& file) { return std::make_shared<game::screen::Loading>(file); };
    s.makeSplash = [](const std::string& file, const ScreenPtr& target) -> ScreenPtr {
        return std::make_shared<game::screen::SplashScreen>(file, target);
    };
    s.tellPlayer = [](const std::string& title, const std::string& text) {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
    };
    return s;
}

int Application::main(const std::vector<std::string>& arguments, Services services) {
    // Before any thread starts, so that every thread shares them. SDL would otherwise put
    // its own in place of SIGINT's and SIGTERM's defaults and turn them into a quit event,
    // which is lost while no window exists.
    ShutdownSignals::install();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    const int status = main(arguments, platform, std::move(services));
    events.stop();
    return status;
}

}  // namespace kq::desktop::app
