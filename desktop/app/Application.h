#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app/DisplayControl.h"
#include "desktop/app/DisplayMode.h"
#include "desktop/app/FrameLoop.h"
#include "desktop/app/LoaderOverlay.h"
#include "desktop/app/LoaderThread.h"
#include "desktop/app/SettingsLayers.h"
#include "desktop/app/UserFolderLock.h"
#include "desktop/app/WindowDisposer.h"
#include "desktop/app/WindowHost.h"
#include "desktop/engine/CursorHost.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/xml/Attributes.h"

namespace kq::core {
class Image;
}  // namespace kq::core
namespace game::screen {
class Loading;
}
namespace kq::engine {
class DataRes;
class ScreenManager;
}  // namespace kq::engine
namespace kq::screen {
class Screen;
}
namespace kq::vo {
class VObject;
}

namespace kq::desktop::app {

class Clock;
class DisplayDevice;
class EventThread;
class Screens;
class Window;

// The desktop host: it owns the process. main() merges the three settings layers (packaged
// "config.ini", the command line, the user's "config.ini"), sets up logging and the platform
// services, lets the game install itself, builds the loading screen and the start screen,
// examines the display, opens the window, runs the frame loop and, whatever happens, performs
// the shutdown saves. Each concern is a type of its own (SettingsLayers, DisplayControl,
// FrameLoop, LoaderOverlay, ShutdownSaves, DebugKeys, UrlOpener); the host wires them and
// owns the window.
//
// Threads and locks: see ARCHITECTURE.md ("Threads and locks"). In short: the main thread
// runs start-up, the frame loop and shutdown; the window-event thread makes every SDL video
// call and turns input into queued engine events under the screen manager's lock; the loader
// thread redraws while the loading overlay is shown, under the loading lock only.
class Application : public kq::core::Object,
                    public kq::core::Application,
                    public WindowHost,
                    public desktop::engine::CursorHost {
public:
    using ScreenPtr = std::shared_ptr<screen::Screen>;
    using LoadingPtr = std::shared_ptr<game::screen::Loading>;
    using VObjectPtr = std::shared_ptr<vo::VObject>;
    using Settings = xml::Attributes;

    // The platform services start-up installs, in one place (see Services.cpp). Each is
    // optional: a missing one is skipped with a note.
    struct Services {
        // The game's install step: registers its element kinds, task kinds and start screens
        // before any screen file is read. The program's entry sets it; the host knows no game.
        std::function<void()> installGame;
        // Reads the packaged "config.ini" into the record.
        std::function<void(Settings& cfg)> readPackagedSettings;
        // Installs the resource service (and with it the settings loader's source).
        std::function<void()> installResources;
        std::function<void()> installFonts;
        // Installs the cursor service (it calls back setCursor/setCursors).
        std::function<void(Application& app)> installCursors;
        std::function<void(const Settings& cfg)> initAudio;
        // Releases every sound of the audio back end.
        std::function<void()> clearAudio;
        // The loading screen for a screen description file.
        std::function<LoadingPtr(const std::string& file)> makeLoading;
        // The splash screen for a file, opening `target` when it ends.
        std::function<ScreenPtr(const std::string& file, const ScreenPtr& target)> makeSplash;
        // Tells the player something before any window is open (a message box); answers
        // false where it cannot (no display).
        std::function<bool(const std::string& title, const std::string& text)> tellPlayer;
    };
    // The exit status of a start that found another copy running on the same user folder.
    static constexpr int STATUS_ALREADY_RUNNING = 2;
    // The program's own services.
    static Services defaultServices();

    // What the host runs on: the display device and the clock, and the window-event thread
    // (null: windows get no platform peer, for headless tests).
    struct Platform {
        std::shared_ptr<DisplayDevice> device;
        Clock* clock = nullptr;
        EventThread* events = nullptr;
    };

    Application(Platform platform, Services services);
    ~Application() override;

    // The program entry: arguments without the program name, the real platform and the given
    // services (usually defaultServices() with the game's install step). Returns the exit status.
    static int main(const std::vector<std::string>& arguments, Services services);
    // The same with a given platform and services (tests). The window-event thread, when
    // given, must be running.
    static int main(const std::vector<std::string>& arguments, Platform platform, Services services);
    // The one instance while main runs, else null.
    static std::shared_ptr<Application> instance();

    // Settings.
    // Each "key=value" argument (split at the first "=") into the command-line record; an
    // argument without "=" is logged and ignored.
    void parseArguments(const std::vector<std::string>& arguments);
    const Settings& getSettings() const { return settings_.merged(); }
    const Settings& getUserSettings() const { return settings_.user(); }
    const Settings& getCommandSettings() const { return settings_.command(); }

    // Start-up, display and window (main thread).
    void initalize();
    void initDisplay();
    void createWindow();
    void closeWindow();
    bool setMode(const std::optional<DisplayMode>& mode, Window* window);
    // The frame loop.
    void run();
    // The shutdown saves and the window's close.
    void shutdown();

    // The full-screen mode chosen from `modes` for a game of w by h on a desktop (see
    // DisplayControl::chooseFullScreenMode).
    static std::optional<DisplayMode> chooseFullScreenMode(const std::vector<DisplayMode>& modes,
                                                           const DisplayMode& desktop, int32_t w,
                                                           int32_t h);
    // The frame loop's sleep after a frame that took dt ms: the rest of the frame period, or
    // 3 ms when the frame ran long; `prev` becomes the step the next frame's cursor gets.
    using Sleep = FrameLoop::Sleep;
    static Sleep sleepRule(int64_t dt, int64_t frameTime);
    // Cuts a value to two decimals for the statistics line (toward zero).
    static float cut(float v);

    // One frame of the loop; answers the sleep it asks for.
    Sleep frame(int64_t prev);

    // kq::core::Application.
    bool edit(const std::shared_ptr<ivo::VOEditBox>& box) override;
    void gc() override {}
    std::optional<std::string> getParam(const std::string& name) override;
    std::string getVersion() override;
    bool isFullScreen() override;
    bool isFullScreen(const Window* window);
    bool isFullScreenSupported() override;
    bool isSwitchScreenModeSupported() override;
    bool isWindowModeSupported() override;
    void openURL(const std::string& url) override;
    void quit() override;
    bool setFullScreen(bool flag) override;
    void setLoadProgress(float rate) override;
    void startLoader() override;
    void stopLoader() override;
    bool switchFullScreenMode() override;

    // Desktop host operations.
    void setCursor(const VObjectPtr& object) override;
    void setCursors(bool flag) override;
    bool getCursors() const { return wndCursorOn.load(); }
    std::shared_ptr<kq::core::Image> createVolatileImage(int32_t w, int32_t h);
    std::shared_ptr<Window> getWindow() const;
    std::shared_ptr<Screens> getScreens() const;
    std::string getLogFileName() const;
    // Deletes the log file, creates the user folder when missing and the file anew.
    std::shared_ptr<std::ostream> getLogFileStream() const;
    std::string getUserDir() const;
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    bool getFullScreenFlag() const { return fullscreen.load(); }
    const std::optional<DisplayMode>& getFsMode() const { return display_.fsMode(); }
    const DisplayMode& getWndMode() const { return display_.wndMode(); }
    LoadingPtr getLoading() const;
    // The loading screen's own lock (a lock of the host's while there is no loading screen).
    std::shared_ptr<std::recursive_mutex> getLoadingLock() const;
    const std::string& getStartScreen() const { return startScreen; }
    bool loaderRunning() const { return loaderRunning_.load(); }
    static std::shared_ptr<kq::engine::DataRes> getRoot();

    // WindowHost (window-event thread).
    std::shared_ptr<kq::engine::ScreenManager> getScreenManager() override;
    std::unique_lock<std::recursive_mutex> lockScreens() override;
    bool isCurrentWindow(const Window* window) override;
    void onClose() override;
    void onMinimize() override;
    void onRestore() override;
    void onActivate() override;
    void onDeactivate() override;
    bool processDebugKeys(const event::KeyEvent& event) override;

    // Process-wide switches.
    static std::atomic<bool> debug;
    static std::atomic<bool> dumpFPS;
    static std::atomic<int64_t> FRAME_TARGET_TIME;

    // The loader thread and the window disposer (their own files).
    using LoaderThread = app::LoaderThread;
    using WindowDisposer = app::WindowDisposer;

private:
    // Both work on the host's own state, as parts of it.
    friend class app::LoaderThread;
    friend class app::WindowDisposer;

    // Takes the window out of the application in one step (null when there was none).
    std::shared_ptr<Window> takeWindow();
    void closeWindow(const std::shared_ptr<Window>& w);
    void createWindowHere();
    // The drawing surface, made once with the first window.
    std::shared_ptr<Screens> makeSurface();
    void startScreen_();
    void runOnEventThread(const std::function<void()>& task);

    Platform platform_;
    Services services_;

    SettingsLayers settings_;
    int32_t width = 800;
    int32_t height = 600;
    std::atomic<bool> fullscreen{true};
    std::shared_ptr<kq::engine::ScreenManager> screens;
    std::atomic<bool> screensStored_{false};
    LoaderOverlay overlay_;
    std::string startScreen;
    std::optional<std::string> locales;
    mutable std::mutex wndMutex_;
    std::shared_ptr<Window> wnd;
    std::shared_ptr<Screens> vscreens;
    VObjectPtr wndCursor;
    std::atomic<bool> wndCursorOn{false};
    DisplayControl display_;
    FrameLoop frames_;
    std::unique_ptr<LoaderThread> loader_;
    std::atomic<bool> loaderRunning_{false};
    bool storageUp_ = false;
    // Start-up ended on a broken install (a StartUpFault): the shutdown saves nothing.
    bool startFaulted_ = false;
    bool audioUp_ = false;
    // The stderr line and the message box of a start that found another copy running.
    void tellAlreadyRunning();
    // Held from start-up to the end of the process: one copy per user folder.
    UserFolderLock folderLock_;
    bool folderBusy_ = false;
    // When this copy started: save temporaries older than it are left by killed saves.
    const std::filesystem::file_time_type started_ = std::filesystem::file_time_type::clock::now();
    // Start-up has read the full-screen setting (shutdown writes the mode back only then).
    bool fullscreenRead_ = false;
};

}  // namespace kq::desktop::app
