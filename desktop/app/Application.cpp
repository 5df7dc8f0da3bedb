#include "desktop/app/Application.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>

#include "desktop/app/Clock.h"
#include "desktop/app/DebugKeys.h"
#include "desktop/app/DisplayDevice.h"
#include "desktop/app/Edit.h"
#include "desktop/app/EventThread.h"
#include "desktop/app/Screens.h"
#include "desktop/app/ShutdownSaves.h"
#include "desktop/app/ShutdownSignals.h"
#include "desktop/app/StartUpFault.h"
#include "desktop/app/UrlOpener.h"
#include "desktop/app/Window.h"
#include "desktop/core/Image.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Exception.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KeyEvent.h"
#include "engine/locale/Locale.h"
#include "engine/locale/LocaleString.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenTypes.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "engine/xml/VOFactory.h"
#include "shell/screen/Loading.h"
#include "shell/screen/XMLScreen.h"

namespace kq::desktop::app {

using kq::core::Log;
namespace fs = std::filesystem;

std::atomic<bool> Application::debug{false};
std::atomic<bool> Application::dumpFPS{false};
std::atomic<int64_t> Application::FRAME_TARGET_TIME{30};

namespace {

std::mutex& appMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Application>& appSlot() {
    static std::shared_ptr<Application> app;
    return app;
}

Application::Platform withClock(Application::Platform platform) {
    if (platform.clock == nullptr) {
        platform.clock = &Clock::system();
    }
    return platform;
}

// Thrown between start-up steps when a signal asked for the end: main() then runs the
// shutdown as after a closed window, with no error.
struct EndRequested : std::runtime_error {
    EndRequested() : std::runtime_error("the end was asked for during start-up") {}
};

void endIfRequested() {
    if (ShutdownSignals::requested() != 0) {
        throw EndRequested();
    }
}

// Start-up is a numbered script of two kinds of step. A required step's failure ends start-up:
// it reaches main() naming the step, main() logs it and the program exits with status 1. An
// optional step's failure is logged and start-up goes on without what it would have set up.
// Before each step a requested end stops start-up.
class StartUpSteps {
public:
    explicit StartUpSteps(const kq::core::Object* source) : source_(source) {}

    template <class F>
    void required(const char* name, F&& step) {
        endIfRequested();
        try {
            step();
        } catch (const StartUpFault&) {
            throw;  // says itself what is missing
        } catch (const std::exception&) {
            throw kq::core::Exception(std::string("start-up step failed: ") + name, std::current_exception());
        }
    }
    template <class F>
    void optional(F&& step) {
        endIfRequested();
        try {
            step();
        } catch (const StartUpFault&) {
            throw;  // ends the start as in a required step
        } catch (const EndRequested&) {
            throw;  // asked for within the step: as between steps
        } catch (const std::exception& e) {
            Log::error(source_, e);
        }
    }

private:
    const kq::core::Object* source_;
};

// The data folder as the player knows it: the working folder the files are read below.
std::string dataFolderText() {
    std::error_code ec;
    const std::string here = fs::current_path(ec).string();
    return here.empty() ? std::string(".") : here;
}

// The description file a screen names as its own when it is made (nothing for a screen that
// reads none, or picks its file only while it is built, as a level from the profile).
std::optional<std::string> ownDescriptionFile(const kq::screen::Screen& screen) {
    const auto* described = dynamic_cast<const game::screen::XMLScreen*>(&screen);
    return described != nullptr ? described->getXMLFileName() : std::nullopt;
}

// Why the start screen that start-up has just built shows nothing, when its content was to
// come from its own description file `file` (ownDescriptionFile when it was made): the file
// was not found (missing, or it could not be opened), or reading it put nothing on the screen
// (an empty, cut or foreign file). Nothing when the screen shows something, has closed itself
// or opened another screen over it, or read another file in its place: those go on as any
// screen does.
std::optional<std::string> unshownStartScreen(const kq::screen::Screen& screen, const std::string& type,
                                              const std::string& file, const kq::engine::ScreenManager& manager) {
    if (ownDescriptionFile(screen) != file || screen.closed() || manager.top().get() != &screen) {
        return std::nullopt;
    }
    const auto& found = screen.getLoadedFiles();
    const std::string what = "the start screen " + type + " cannot be shown: its description file " + file;
    if (std::find(found.begin(), found.end(), file) == found.end()) {
        return what + " is missing or unreadable in the data folder " + dataFolderText() +
               " (the working folder); the program needs the install's screen files there";
    }
    if (!screen.getVOList() || screen.getVOList()->size() == 0) {
        return what + " in the data folder " + dataFolderText() +
               " gives nothing to show (empty, cut short or not a screen description); "
               "the program needs the install's own file there";
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry

Application::Application(Platform platform, Services services)
    : platform_(withClock(std::move(platform))), services_(std::move(services)),
      display_(platform_.device), frames_(*platform_.clock, this) {}

Application::~Application() {
    if (loader_) {
        loader_->stop();
    }
}

std::shared_ptr<Application> Application::instance() {
    std::lock_guard lock(appMutex());
    return appSlot();
}

std::shared_ptr<kq::engine::DataRes> Application::getRoot() {
    static auto root = std::make_shared<kq::engine::DataRes>();
    return root;
}

int Application::main(const std::vector<std::string>& arguments, Platform platform,
                       Services services) {
    auto app = std::make_shared<Application>(std::move(platform), std::move(services));
    {
        std::lock_guard lock(appMutex());
        appSlot() = app;
    }
    kq::engine::Application::Init(app);
    int status = 0;
    try {
        app->parseArguments(arguments);
        app->initalize();
        endIfRequested();
        app->initDisplay();
        endIfRequested();
        app->createWindow();
        app->run();
    } catch (const EndRequested&) {
        // Noted below.
    } catch (const StartUpFault& e) {
        Log::out("Application", Log::ERROR, e.what());
        status = 1;
        app->startFaulted_ = true;
    } catch (const std::exception& e) {
        if (app->folderBusy_) {
            app->tellAlreadyRunning();
            status = STATUS_ALREADY_RUNNING;
        } else {
            Log::error(app.get(), e);
            std::cout << "Application terminated with exception. See log for details." << std::endl;
            std::cout << "Log file : " << app->getLogFileName() << std::endl;
            status = 1;
        }
    }
    if (const int signal = ShutdownSignals::requested(); signal != 0 && status != STATUS_ALREADY_RUNNING) {
        Log::note(app.get(), std::string(ShutdownSignals::name(signal)) + ": ending");
        status = ShutdownSignals::exitStatus(signal);
    }
    app->shutdown();
    kq::engine::Application::Reset();
    {
        std::lock_guard lock(appMutex());
        appSlot().reset();
    }
    return status;
}

void Application::parseArguments(const std::vector<std::string>& arguments) {
    settings_.parseArguments(arguments, this);
}

void Application::tellAlreadyRunning() {
    const std::string title = settings_.merged().get("title", "vantrel2");
    const std::string what = title + " is already running with the user folder " + getUserDir() + ".";
    const std::string then = "Close that copy first; this one ends without changing anything.";
    std::cerr << what << " " << then << std::endl;
    const std::string text = what + "\n\n" + then;
    if (!services_.tellPlayer) {
        return;
    }
    bool shown = false;
    const auto task = [&] { shown = services_.tellPlayer(title + " is already running", text); };
    if (platform_.events != nullptr) {
        platform_.events->call(task);
    } else {
        task();
    }
    if (!shown) {
        std::cerr << "(no display for a message box)" << std::endl;
    }
}

std::string Application::getUserDir() const { return desktop::engine::Storage::userDir(); }

std::string Application::getLogFileName() const { return getUserDir() + "/log.txt"; }

std::shared_ptr<std::ostream> Application::getLogFileStream() const {
    const std::string name = getLogFileName();
    std::error_code ec;
    // The user folder may not exist yet on a first run.
    fs::create_directories(getUserDir(), ec);
    fs::remove(name, ec);
    auto out = std::make_shared<std::ofstream>(name, std::ios::out | std::ios::trunc);
    if (!*out) {
        throw kq::core::Exception("cannot create the log file " + name);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Application::initalize() {
    StartUpSteps steps(this);
    const Settings& cfg = settings_.merged();
    // 0. The screen description reader behind Screen::load, the element names it knows, and
    // the game's own kinds and start screens, before any screen file is read.
    steps.required("install", [this] {
        kq::screen::ScreenXMLParser::install();
        xml::VOFactory::Init();
        if (services_.installGame) {
            services_.installGame();
        } else {
            Log::note("Application", "no game to install: only the engine's kinds and screens exist");
        }
    });
    // 1. Packaged settings, then the command line over them. Without a start screen the
    // program would open a black window that never ends; and where the packaged file is
    // missing, its `title` is too, so the user folder would be another one.
    steps.required("settings", [&] {
        settings_.readPackaged(services_.readPackagedSettings);
        if (!cfg.getValue("screen")) {
            throw StartUpFault("no start screen: neither the packaged config.ini nor the command line names one "
                               "(screen=<type name>; known: " +
                               joined(kq::screen::ScreenTypes::names()) + ")");
        }
    });
    // 1a. One running copy per user folder, before anything is written there: a second
    // copy would share the log and write its stale profile over the first one's.
    steps.required("user folder", [&] {
        const std::string folder = getUserDir();
        switch (folderLock_.take(folder)) {
            case UserFolderLock::Result::TAKEN:
                break;
            case UserFolderLock::Result::BUSY:
                folderBusy_ = true;
                throw kq::core::Exception("another copy is running on the user folder " + folder);
            case UserFolderLock::Result::UNAVAILABLE:
                // A folder that takes no lock file takes no profile either; what fails
                // there is reported where it fails.
                Log::warning(this, "no single-copy lock: " + folderLock_.error());
                break;
        }
    });
    // 2. Debug and the log file come from these two layers only.
    steps.required("log file", [&] {
        debug.store(cfg.get("debug", false));
        if (cfg.get("log.to.file", false)) {
            Log::setStream(getLogFileStream());
        }
    });
    // 3. The user's settings over both.
    steps.required("user settings", [&] { settings_.readUser(); });
    // 4. Log levels.
    Log::setOptions(settings_.logLevels(debug.load()));
    Log::debug(this, "DEBUG MODE");
    Log::debug(this, "start screens: " + joined(kq::screen::ScreenTypes::names()));
    // 5. Frame period.
    FRAME_TARGET_TIME.store(std::max<int64_t>(1, cfg.get("frame.time", int64_t{30})));
    // 6. Storage and the profile.
    std::shared_ptr<kq::engine::Storage> storage;
    steps.required("storage", [&] {
        // This copy holds the folder's lock: every save temporary older than it was left by
        // a save that was killed.
        if (folderLock_.held()) {
            desktop::engine::Storage::removeStaleTemporaries(getUserDir(), started_);
        }
        storage = desktop::engine::Storage::init();
        storageUp_ = true;
        if (auto profile = cfg.getValue("profile")) {
            storage->setProfile(*profile);
        } else {
            storage->load();
        }
    });
    // 7. Resources and fonts.
    steps.required("resources", [&] {
        if (services_.installResources) {
            services_.installResources();
        } else {
            Log::note(this, "no resource service");
        }
        if (services_.installFonts) {
            services_.installFonts();
        } else {
            Log::note(this, "no font service");
        }
    });
    // 8. Logical screen size.
    {
        // No larger than the largest display mode can show scaled down.
        int32_t displayW = 0;
        int32_t displayH = 0;
        if (platform_.device) {
            auto modes = platform_.device->getDisplayModes();
            modes.push_back(platform_.device->getDisplayMode());
            for (const auto& mode : modes) {
                displayW = std::max(displayW, mode.width);
                displayH = std::max(displayH, mode.height);
            }
        }
        std::tie(width, height) = settings_.gameArea(displayW, displayH);
    }
    kq::engine::ScreenManager::setScreenSize(width, height);
    // 9. Cursors and the cursor switch of the profile.
    steps.required("cursors", [&] {
        if (services_.installCursors) {
            services_.installCursors(*this);
        }
        bool on = wndCursorOn.load();
        if (auto value = storage->read("cursors", "on")) {
            on = util::Ascii::equalsIgnoreCase(*value, "true");
        }
        if (kq::engine::CursorManager::getInstance()) {
            kq::engine::CursorManager::SetCursors(on);
        } else {
            setCursors(on);
        }
    });
    // 10. Audio.
    steps.required("audio", [&] {
        if (services_.initAudio) {
            services_.initAudio(cfg);
            audioUp_ = true;
        } else {
            Log::note(this, "no audio back end");
        }
    });
    // 11. Languages.
    locales = cfg.getValue("locales");
    steps.optional([&] { kq::engine::LocaleManager::Init(locales); });
    // 12. The loading screen.
    if (services_.makeLoading) {
        const std::string loadingFile = cfg.get("loading", "screens/loading.xml");
        steps.optional([&] { overlay_.install(services_.makeLoading(loadingFile)); });
    } else {
        Log::note(this, "no loading screen");
    }
    // 13. The loader thread.
    steps.required("loader", [&] {
        loader_ = std::make_unique<LoaderThread>(*this);
        loader_->start();
    });
    // 14. The screen manager.
    steps.required("screen manager", [&] {
        screens = kq::engine::ScreenManager::getInstance();
        if (!screens) {
            kq::engine::ScreenManager::Init(std::make_shared<kq::engine::ScreenManager>());
            screens = kq::engine::ScreenManager::getInstance();
        }
        screens->setParent(shared_from_this());
        screensStored_.store(true);
    });
    // 15. The start screen.
    steps.optional([&] { startScreen_(); });
    // 16. Full screen wanted?
    endIfRequested();
    fullscreen.store(cfg.get("fullscreen", fullscreen.load()));
    fullscreenRead_ = true;
    // 17. The default drawn cursor.
    if (auto name = cfg.getValue("cursor"); name && kq::engine::CursorManager::getInstance()) {
        steps.optional([&] {
            kq::engine::CursorManager::SetDefaultCursor(kq::engine::CursorManager::CreateCursor(*name, getRoot()));
        });
    }
}

void Application::startScreen_() {
    const Settings& cfg = settings_.merged();
    auto name = cfg.getValue("screen");
    startScreen = name.value_or("");
    if (!name || name->empty()) {
        Log::error(this, "empty start screen");
        return;
    }
    ScreenPtr start = kq::screen::ScreenTypes::create(*name);
    ScreenPtr first = start;
    if (auto splash = cfg.getValue("splash")) {
        if (services_.makeSplash) {
            first = services_.makeSplash(*splash, start);
        } else {
            Log::warning(this, "no splash screen type; starting without it");
        }
    }
    const std::optional<std::string> ownFile = ownDescriptionFile(*start);
    std::lock_guard lock(screens->lock());
    screens->switchTo(first, false, true);
    // A start screen without its own description file, or with one that gives it nothing,
    // would leave the window empty until closed: a broken install, which ends the start. Other
    // screens keep the reader's rule and stay empty, and so does a file the start screen picks
    // while it is built (a level named by the profile: the screen leaves it itself). A reading
    // cut short because the end was asked for says nothing of the file. With a splash the
    // start screen is built later, when the splash ends.
    endIfRequested();
    if (first == start && ownFile) {
        if (auto fault = unshownStartScreen(*start, *name, *ownFile, *screens)) {
            throw StartUpFault(*fault);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Display and window

std::optional<DisplayMode> Application::chooseFullScreenMode(const std::vector<DisplayMode>& modes,
                                                             const DisplayMode& desktop, int32_t w,
                                                             int32_t h) {
    return DisplayControl::chooseFullScreenMode(modes, desktop, w, h);
}

void Application::initDisplay() {
    display_.examine(width, height, settings_.merged().get("display.keepresolution", false), this);
}

void Application::runOnEventThread(const std::function<void()>& task) {
    if (platform_.events != nullptr) {
        platform_.events->call(task);
    } else {
        task();
    }
}

void Application::createWindow() {
    runOnEventThread([this] { createWindowHere(); });
}

std::shared_ptr<Screens> Application::makeSurface() {
    const Settings& cfg = settings_.merged();
    auto manager = screens ? screens : kq::engine::ScreenManager::getInstance();
    auto s = std::make_shared<Screens>(manager);
    if (auto tile = cfg.getValue("bgtile")) {
        if (auto image = getRoot()->getImage(*tile)) {
            s->setTile(image->copy(true));
        }
    }
    s->setAliasing(cfg.get("render.aliasing", false));
    s->setQuality(cfg.get("render.quality", false));
    s->setCutOff(cfg.get("render.fcut.min", int64_t{-1}), cfg.get("render.fcut.max", int64_t{-1}));
    if (auto pointer = cfg.getValue("system.cursor")) {
        if (auto image = getRoot()->getImage(*pointer)) {
            s->setSystemCursor(image);
        }
    }
    if (auto ld = getLoading(); ld && ld->visible()) {
        s->setVobj(ld, getLoadingLock());
    }
    EventThread* events = platform_.events;
    if (events != nullptr) {
        s->setRepaintHook([events] { events->requestPaint(); });
    }
    // Typing into edit boxes: our field over SDL's text input. The application owns the
    // surface and with it every field, so `this` outlives them.
    s->setEditFactory(Edit::factory(
        Edit::sdlPlatform([events](std::function<void()> task) {
            if (events != nullptr) {
                events->post(std::move(task));
            } else {
                task();
            }
        }),
        [this] { return lockScreens(); }));
    return s;
}

void Application::createWindowHere() {
    const Settings& cfg = settings_.merged();
    // 1.
    closeWindow();
    // 2.
    if (!fullscreen.load() && !isWindowModeSupported()) {
        Log::note(this, "forced to fullscreen");
        fullscreen.store(true);
    }
    // 3. The drawing surface, once.
    if (!vscreens) {
        auto s = makeSurface();
        std::lock_guard lock(wndMutex_);
        vscreens = s;
    }
    // 4. The title, a language's text of that name first.
    std::string title = cfg.get("title", "KQ-App");
    try {
        if (auto language = kq::engine::LocaleManager::getLocale()) {
            if (auto text = language->get(title)) {
                title = text->getValue();
            }
        }
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
    // 5. The window.
    auto w = std::make_shared<Window>(*this, vscreens, title);
    if (platform_.events != nullptr && !w->open(width, height, fullscreen.load())) {
        throw kq::core::Exception("the window cannot be created");
    }
    w->init();
    vscreens->validate();
    // 6. Full screen.
    if (fullscreen.load() && !display_.enterFullScreen(*w)) {
        fullscreen.store(false);
    }
    // 7. Fit.
    w->setMode(fullscreen.load() ? display_.fsMode() : std::nullopt, display_.wndMode());
    // 9. The icon (before the window is published, so nothing else touches it meanwhile).
    if (auto icon = cfg.getValue("icon")) {
        if (auto image = getRoot()->tryGetImage(*icon)) {
            w->setIcon(image);
        }
    }
    // 10. Published last.
    {
        std::lock_guard lock(wndMutex_);
        wnd = w;
    }
    // 8.
    setCursor(wndCursor);
    w->present();
}

std::shared_ptr<Window> Application::takeWindow() {
    std::lock_guard lock(wndMutex_);
    return std::exchange(wnd, nullptr);
}

std::shared_ptr<Screens> Application::getScreens() const {
    std::lock_guard lock(wndMutex_);
    return vscreens;
}

std::shared_ptr<Window> Application::getWindow() const {
    std::lock_guard lock(wndMutex_);
    return wnd;
}

void Application::closeWindow() { closeWindow(takeWindow()); }

void Application::closeWindow(const std::shared_ptr<Window>& w) {
    if (!w) {
        return;
    }
    try {
        if (fullscreen.load()) {
            display_.leaveFullScreen();
        }
        runOnEventThread([&w] { w->hide(); });
        WindowDisposer(*this, w).start();
    } catch (const std::exception& e) {
        Log::error(DisplayControl::LOG_SOURCE, e);
    }
}

bool Application::setMode(const std::optional<DisplayMode>& mode, Window* window) {
    return display_.setMode(mode, window);
}

bool Application::isFullScreen() {
    auto w = getWindow();
    return w && isFullScreen(w.get());
}

bool Application::isFullScreen(const Window* window) { return display_.isFullScreen(window); }

bool Application::isFullScreenSupported() { return display_.isFullScreenSupported(); }

bool Application::isWindowModeSupported() { return display_.isWindowModeSupported(width, height); }

bool Application::isSwitchScreenModeSupported() {
    return isFullScreenSupported() && isWindowModeSupported();
}

bool Application::setFullScreen(bool flag) {
    if (isFullScreen() == flag) {
        return true;
    }
    runOnEventThread([this, flag] {
        closeWindow();
        fullscreen.store(flag);
        createWindowHere();
    });
    Log::note(this, display_.modeFor(fullscreen.load()).toString());
    return fullscreen.load() == flag;
}

bool Application::switchFullScreenMode() { return setFullScreen(!isFullScreen()); }

// ---------------------------------------------------------------------------------------------
// Frame loop

Application::Sleep Application::sleepRule(int64_t dt, int64_t frameTime) {
    return FrameLoop::sleepRule(dt, frameTime);
}

float Application::cut(float v) { return FrameLoop::cut(v); }

Application::Sleep Application::frame(int64_t prev) {
    auto w = getWindow();
    // Headless (no window-event thread) windows have no peer but are drawn all the same.
    const bool drawn = w && vscreens && (w->hasPeer() || platform_.events == nullptr);
    return frames_.frame(prev, *screens, drawn ? w.get() : nullptr, vscreens.get(), dumpFPS.load(),
                         FRAME_TARGET_TIME.load());
}

void Application::run() {
    Log::note(this, "START");
    int64_t prev = 0;
    while (screens && !screens->finished()) {
        if (ShutdownSignals::requested() != 0) {
            // As a closed window ends the loop.
            std::lock_guard lock(screens->lock());
            screens->finish();
            break;
        }
        const Sleep s = frame(prev);
        prev = s.prev;
        if (!platform_.clock->sleep(s.sleep)) {
            return;
        }
    }
    try {
        closeWindow();
    } catch (const std::exception& e) {
        Log::error(DisplayControl::LOG_SOURCE, e);
    }
    if (vscreens) {
        vscreens->reset();
    }
    Log::note(this, "STOP");
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void Application::shutdown() {
    if (loader_) {
        loader_->stop();
    }
    ShutdownSaves::State state;
    state.screens = screens;
    if (audioUp_) {
        state.clearAudio = services_.clearAudio;
    }
    // A start that ended on a broken install changed nothing the player did: nothing is
    // saved, so the user's files stay as they were.
    state.storageUp = storageUp_ && !startFaulted_;
    state.cursorsOn = wndCursorOn.load();
    if (fullscreenRead_) {
        state.fullscreen = fullscreen.load();
    }
    state.source = this;
    ShutdownSaves::perform(state, settings_);
    closeWindow();
}

// ---------------------------------------------------------------------------------------------
// Host operations

bool Application::edit(const std::shared_ptr<ivo::VOEditBox>& box) {
    return vscreens ? vscreens->edit(box) : false;
}

std::optional<std::string> Application::getParam(const std::string& name) {
    return settings_.merged().getValue(name);
}

std::string Application::getVersion() { return settings_.merged().get("version", "1.0.0"); }

void Application::openURL(const std::string& url) { UrlOpener::open(url, this); }

void Application::quit() {
    if (screens) {
        screens->finish();
    }
}

Application::LoadingPtr Application::getLoading() const { return overlay_.get(); }

std::shared_ptr<std::recursive_mutex> Application::getLoadingLock() const { return overlay_.lock(); }

void Application::setLoadProgress(float rate) {
    // The screen readers report at every element: a screen being read when the end is asked
    // for stops there (the reader logs the reason and keeps what it read), and so does every
    // later one, so the frame or the start-up step that loads it ends soon.
    if (const int signal = ShutdownSignals::requested(); signal != 0) {
        throw kq::core::Exception(std::string("loading stopped: ") + ShutdownSignals::name(signal) + " ends the program");
    }
    overlay_.setProgress(rate, vscreens.get(), *platform_.clock);
}

void Application::startLoader() { overlay_.start(vscreens.get()); }

void Application::stopLoader() { overlay_.stop(vscreens.get(), *platform_.clock); }

void Application::setCursor(const VObjectPtr& object) {
    wndCursor = object;
    if (vscreens) {
        vscreens->setCursor(wndCursorOn.load() ? object : nullptr);
        vscreens->repaint();
    }
}

void Application::setCursors(bool flag) {
    wndCursorOn.store(flag);
    setCursor(wndCursor);
}

std::shared_ptr<kq::core::Image> Application::createVolatileImage(int32_t w, int32_t h) {
    if (!getWindow()) {
        return nullptr;
    }
    return core::Image::CreateImage(w, h);
}

// ---------------------------------------------------------------------------------------------
// Window host

std::shared_ptr<kq::engine::ScreenManager> Application::getScreenManager() {
    return screens ? screens : kq::engine::ScreenManager::getInstance();
}

std::unique_lock<std::recursive_mutex> Application::lockScreens() {
    auto manager = getScreenManager();
    if (platform_.events != nullptr) {
        return platform_.events->lockServicing(manager->lock());
    }
    return std::unique_lock<std::recursive_mutex>(manager->lock());
}

bool Application::isCurrentWindow(const Window* window) {
    std::lock_guard lock(wndMutex_);
    return wnd.get() == window;
}

void Application::onClose() {
    Log::note(this, "CLOSE");
    closeWindow();
    if (auto manager = getScreenManager()) {
        manager->finish();
    }
}

void Application::onMinimize() {
    Log::note(this, "MINIMIZE");
    auto w = getWindow();
    if (fullscreen.load() && w && isFullScreen(w.get())) {
        display_.suspend();
    }
}

void Application::onRestore() {
    Log::note(this, "RESTORE");
    auto w = getWindow();
    if (fullscreen.load() && w && !isFullScreen(w.get())) {
        Log::note(this, "RESUME FS");
        setMode(display_.fsMode(), w.get());
    }
}

void Application::onActivate() {
    Log::note(this, "ACTIVATE");
    setCursor(wndCursor);
    if (auto manager = getScreenManager()) {
        manager->resume();
    }
    kq::engine::AudioPlayer::Activate();
}

void Application::onDeactivate() {
    if (auto manager = getScreenManager()) {
        manager->pause();
    }
    if (vscreens) {
        vscreens->setCursor(nullptr);
    }
    kq::engine::AudioPlayer::Deactivate();
    Log::note(this, "DEACTIVATE");
    auto w = getWindow();
    if (w && (w->hasPeer() || platform_.events == nullptr) && fullscreen.load() &&
        isFullScreen(w.get())) {
        Log::note(this, "SUSPEND FS");
        w->minimize();
    }
}

bool Application::processDebugKeys(const event::KeyEvent& e) {
    return DebugKeys::process(e, debug.load(), dumpFPS, vscreens.get(), getScreenManager());
}

}  // namespace kq::desktop::app
