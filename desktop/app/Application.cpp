#include "desktop/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/app/Clock.h"
#include "desktop/app/DisplayDevice.h"
#include "desktop/app/Edit.h"
#include "desktop/app/EventThread.h"
#include "desktop/app/ScreenTypes.h"
#include "desktop/app/Screens.h"
#include "desktop/app/Window.h"
#include "desktop/core/Image.h"
#include "desktop/engine/Properties.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Exception.h"
#include "engine/core/Image.h"
#include "shell/screen/Loading.h"
#include "desktop/app/Edit.h"
#include "engine/core/Log.h"
#include "engine/core/Updatable.h"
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
#include "engine/screen/ScreenXMLParser.h"
#include "engine/xml/VOFactory.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

extern char** environ;

namespace kq::desktop::app {

using kq::core::Log;
using util::Numbers;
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

// The source of display-device errors in the log.
constexpr const char* DEVICE = "DisplayDevice";

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::string boolText(bool b) { return b ? "true" : "false"; }

std::string modeText(const DisplayMode& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height) + " bits" +
           std::to_string(m.bits) + " hz:" + std::to_string(m.refresh);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry

Application::Application(Platform platform, Services services)
    : platform_(std::move(platform)), services_(std::move(services)),
      loadingLock_(std::make_shared<std::recursive_mutex>()) {
    if (platform_.clock == nullptr) {
        platform_.clock = &Clock::system();
    }
}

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
        app->initDisplay();
        app->createWindow();
        app->run();
    } catch (const std::exception& e) {
        Log::error(app.get(), e);
        std::cout << "Application terminated with exception. See log for details." << std::endl;
        std::cout << "Log file : " << app->getLogFileName() << std::endl;
        status = 1;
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
    for (const auto& arg : arguments) {
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            Log::warning(this, "argument ignored (no key=value): " + arg);
            continue;
        }
        cmdcfg.set(arg.substr(0, eq), arg.substr(eq + 1));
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
    // The screen description reader behind Screen::load and the element names it knows.
    kq::screen::ScreenXMLParser::install();
    xml::VOFactory::Init();
    // 1. Packaged settings, then the command line over them.
    if (services_.readPackagedSettings) {
        services_.readPackagedSettings(cfg);
    }
    cfg.putAll(cmdcfg);
    // 2. Debug and the log file come from these two layers only.
    debug.store(cfg.get("debug", false));
    if (cfg.get("log.to.file", false)) {
        Log::setStream(getLogFileStream());
    }
    // 3. The user's settings over both.
    {
        desktop::engine::Properties user;
        desktop::engine::Storage::load("config.ini", user);
        for (const auto& [key, value] : user) {
            usercfg.set(key, value);
        }
        cfg.putAll(usercfg);
    }
    // 4. Log levels.
    std::string letters = upper(cfg.get("log.level", "NWE"));
    if (debug.load()) {
        letters += "D";
    }
    Log::setOptions(letters);
    Log::debug(this, "DEBUG MODE");
    // 5. Frame period.
    FRAME_TARGET_TIME.store(std::max<int64_t>(1, cfg.get("frame.time", int64_t{30})));
    // 6. Storage and the profile.
    auto storage = desktop::engine::Storage::init();
    storageUp_ = true;
    if (auto profile = cfg.getValue("profile")) {
        storage->setProfile(*profile);
    } else {
        storage->load();
    }
    // 7. Resources and fonts.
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
    // 8. Logical screen size.
    width = cfg.get("w", int32_t{800});
    height = cfg.get("h", int32_t{600});
    if (width <= 0 || height <= 0) {
        Log::error(this, "bad game size " + std::to_string(width) + "x" + std::to_string(height) +
                             ", 800x600 used");
        width = 800;
        height = 600;
    }
    kq::engine::ScreenManager::setScreenSize(width, height);
    // 9. Cursors and the cursor switch of the profile.
    if (services_.installCursors) {
        services_.installCursors(*this);
    }
    {
        bool on = wndCursorOn.load();
        if (auto value = storage->read("cursors", "on")) {
            on = util::Ascii::equalsIgnoreCase(*value, "true");
        }
        if (kq::engine::CursorManager::getInstance()) {
            kq::engine::CursorManager::SetCursors(on);
        } else {
            setCursors(on);
        }
    }
    // 10. Audio.
    if (services_.initAudio) {
        services_.initAudio(cfg);
        audioUp_ = true;
    } else {
        Log::note(this, "no audio back end");
    }
    // 11. Languages.
    locales = cfg.getValue("locales");
    try {
        kq::engine::LocaleManager::Init(locales);
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
    // 12. The loading screen.
    const std::string loadingFile = cfg.get("loading", "screens/loading.xml");
    if (services_.makeLoading) {
        try {
            auto ld = services_.makeLoading(loadingFile);
            if (ld) {
                ld->init(std::make_shared<kq::engine::DataRes>());
                ld->hide();
                std::lock_guard lock(loadingMutex_);
                loading = ld;
                // The loading screen's own lock, kept alive with the screen.
                loadingLock_ = std::shared_ptr<std::recursive_mutex>(ld, &ld->getLock());
            }
        } catch (const std::exception& e) {
            Log::error(this, e);
        }
    } else {
        Log::note(this, "no loading screen");
    }
    // 13. The loader thread.
    loader_ = std::make_unique<LoaderThread>(*this);
    loader_->start();
    // 14. The screen manager.
    screens = kq::engine::ScreenManager::getInstance();
    if (!screens) {
        kq::engine::ScreenManager::Init(std::make_shared<kq::engine::ScreenManager>());
        screens = kq::engine::ScreenManager::getInstance();
    }
    screens->setParent(shared_from_this());
    screensStored_.store(true);
    // 15. The start screen.
    startScreen_();
    // 16. Full screen wanted?
    fullscreen.store(cfg.get("fullscreen", fullscreen.load()));
    // 17. The default drawn cursor.
    if (auto name = cfg.getValue("cursor")) {
        if (kq::engine::CursorManager::getInstance()) {
            try {
                kq::engine::CursorManager::SetDefaultCursor(
                    kq::engine::CursorManager::CreateCursor(*name, getRoot()));
            } catch (const std::exception& e) {
                Log::error(this, e);
            }
        }
    }
}

void Application::startScreen_() {
    auto name = cfg.getValue("screen");
    startScreen = name.value_or("");
    if (!name || name->empty()) {
        Log::error(this, "empty start screen");
        return;
    }
    try {
        ScreenPtr start = ScreenTypes::create(*name);
        ScreenPtr first = start;
        if (auto splash = cfg.getValue("splash")) {
            if (services_.makeSplash) {
                first = services_.makeSplash(*splash, start);
            } else {
                Log::warning(this, "no splash screen type; starting without it");
            }
        }
        std::lock_guard lock(screens->lock());
        screens->switchTo(first, false, true);
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
}

// ---------------------------------------------------------------------------------------------
// Display

std::optional<DisplayMode> Application::chooseFullScreenMode(const std::vector<DisplayMode>& modes,
                                                             const DisplayMode& desktop, int32_t w,
                                                             int32_t h) {
    const float desk = static_cast<float>(desktop.width) / static_cast<float>(desktop.height);
    std::optional<DisplayMode> choice;
    for (const auto& m : modes) {
        if (m.width < w || m.height < h || m.height <= 0) {
            continue;
        }
        const float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
        if (std::fabs(aspect - desk) > 0.15f) {
            continue;
        }
        if (!choice) {
            choice = m;
            continue;
        }
        const int64_t area = int64_t{m.width} * m.height;
        const int64_t choiceArea = int64_t{choice->width} * choice->height;
        if (area <= choiceArea && m.bits >= choice->bits && m.refresh >= choice->refresh) {
            choice = m;
        }
    }
    return choice;
}

void Application::initDisplay() {
    auto& gd = platform_.device;
    if (!gd) {
        throw kq::core::Exception("no display device");
    }
    wndMode = dspMode = gd->getDisplayMode();
    Log::note(this, "Display: " + gd->getIDstring() + " mem free: " +
                        Numbers::floatToText(static_cast<float>(gd->getAvailableAcceleratedMemory()) /
                                             1048576.0f) +
                        " Mb");
    Log::note(this, "WIN mode: " + modeText(wndMode));
    if (cfg.get("display.keepresolution", false)) {
        fsMode = wndMode;
    } else {
        fsMode = chooseFullScreenMode(gd->getDisplayModes(), wndMode, width, height);
    }
    if (fsMode) {
        Log::note(this, " FS mode: " + modeText(*fsMode));
    }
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

void Application::createWindowHere() {
    // 1.
    closeWindow();
    // 2.
    if (!fullscreen.load() && !isWindowModeSupported()) {
        Log::note(this, "forced to fullscreen");
        fullscreen.store(true);
    }
    // 3. The drawing surface, once.
    if (!vscreens) {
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
        if (platform_.events != nullptr) {
            EventThread* events = platform_.events;
            s->setRepaintHook([events] { events->requestPaint(); });
        }
        // Typing into edit boxes: our field over SDL's text input. The application owns the
        // surface and with it every field, so `this` outlives them.
        EventThread* events = platform_.events;
        s->setEditFactory(Edit::factory(
            Edit::sdlPlatform([events](std::function<void()> task) {
                if (events != nullptr) {
                    events->post(std::move(task));
                } else {
                    task();
                }
            }),
            [this] { return lockScreens(); }));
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
    if (fullscreen.load()) {
        try {
            if (!fsMode) {
                throw kq::core::Exception("no display mode for full screen");
            }
            platform_.device->setDisplayMode(*fsMode);
            platform_.device->setFullScreenWindow(w.get());
            dspMode = *fsMode;
        } catch (const std::exception& e) {
            Log::error(DEVICE, e);
            fullscreen.store(false);
            try {
                platform_.device->setFullScreenWindow(nullptr);
            } catch (const std::exception& again) {
                Log::error(DEVICE, again);
            }
        }
    }
    // 7. Fit.
    w->setMode(fullscreen.load() ? fsMode : std::nullopt, wndMode);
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
        if (fullscreen.load() && platform_.device) {
            if (fsMode && !(*fsMode == wndMode)) {
                platform_.device->setDisplayMode(wndMode);
            }
            dspMode = wndMode;
            platform_.device->setFullScreenWindow(nullptr);
        }
        runOnEventThread([&w] { w->hide(); });
        WindowDisposer(*this, w).start();
    } catch (const std::exception& e) {
        Log::error(DEVICE, e);
    }
}

bool Application::setMode(const std::optional<DisplayMode>& mode, Window* window) {
    try {
        if (window != nullptr) {
            platform_.device->setFullScreenWindow(window);
        }
        if (mode && !(*mode == dspMode)) {
            platform_.device->setDisplayMode(*mode);
        }
        if (mode) {
            dspMode = *mode;
        }
        if (window == nullptr) {
            platform_.device->setFullScreenWindow(nullptr);
        }
        return true;
    } catch (const std::exception& e) {
        Log::error(DEVICE, e);
        return false;
    }
}

bool Application::isFullScreen() {
    auto w = getWindow();
    return w && isFullScreen(w.get());
}

bool Application::isFullScreen(const Window* window) {
    return platform_.device && platform_.device->getFullScreenWindow() == window;
}

bool Application::isFullScreenSupported() {
    return platform_.device && platform_.device->isFullScreenSupported();
}

bool Application::isWindowModeSupported() { return width < wndMode.width && height < wndMode.height; }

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
    const DisplayMode& m = fullscreen.load() && fsMode ? *fsMode : wndMode;
    Log::note(this, m.toString());
    return fullscreen.load() == flag;
}

bool Application::switchFullScreenMode() { return setFullScreen(!isFullScreen()); }

// ---------------------------------------------------------------------------------------------
// Frame loop

Application::Sleep Application::sleepRule(int64_t dt, int64_t frameTime) {
    if (dt < frameTime) {
        return {frameTime - dt, frameTime};
    }
    return {3, dt + 3};
}

float Application::cut(float v) {
    return static_cast<float>(Numbers::toInt(v * 100.0f)) / 100.0f;
}

Application::Sleep Application::frame(int64_t prev) {
    Clock& clock = *platform_.clock;
    auto w = getWindow();
    int64_t dt = 0;
    // Headless (no window-event thread) windows have no peer but are drawn all the same.
    if (w && vscreens && (w->hasPeer() || platform_.events == nullptr)) {
        const int64_t t0 = clock.now();
        if (!screens->paused()) {
            std::lock_guard lock(screens->lock());
            const int64_t t1 = clock.now();
            w->updateMouse();
            screens->updateTo(clock.now());
            {
                std::lock_guard cursor(vscreens->cursorLock());
                if (auto u = std::dynamic_pointer_cast<kq::core::Updatable>(vscreens->getCursor())) {
                    u->update(prev);
                }
            }
            if (dumpFPS.load()) {
                updT += clock.now() - t1;
            }
            vscreens->redraw();
        }
        dt = clock.now() - t0;
    }
    if (vscreens) {
        vscreens->addFDT(dt);
    }
    if (dumpFPS.load()) {
        fpsT += dt;
        fpsCnt += 1;
        if (fpsCnt > 100) {
            logStatistics();
            fpsT = updT = 0;
            fpsCnt = 0;
        }
    }
    return sleepRule(dt, FRAME_TARGET_TIME.load());
}

void Application::logStatistics() {
    const float d = vscreens ? vscreens->dbgGetAVGDrawT(true) : 0.0f;
    const float f = static_cast<float>(fpsT) / static_cast<float>(fpsCnt);
    const float u = static_cast<float>(updT) / static_cast<float>(fpsCnt);
    const float avg = vscreens ? vscreens->getAvgFDT() : 0.0f;
    const float total = d + f + u;
    Log::note(this, "SAVG fdt:" + Numbers::floatToText(cut(avg)) + "ms AVG frame:" +
                        Numbers::floatToText(cut(d + f)) + "ms update:" +
                        Numbers::floatToText(cut(u)) + "ms fps:" +
                        Numbers::floatToText(cut(total > 0.0f ? 1000.0f / total : 0.0f)));
}

void Application::run() {
    Log::note(this, "START");
    int64_t prev = 0;
    while (screens && !screens->finished()) {
        const Sleep s = frame(prev);
        prev = s.prev;
        if (!platform_.clock->sleep(s.sleep)) {
            return;
        }
    }
    try {
        closeWindow();
    } catch (const std::exception& e) {
        Log::error(DEVICE, e);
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
    auto storage = kq::engine::Storage::getInstance();
    // 1.
    try {
        if (screens) {
            std::lock_guard lock(screens->lock());
            screens->clear();
        }
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
    // 2.
    try {
        if (storage) {
            kq::engine::AudioPlayer::savePrefs();
        }
        if (audioUp_ && services_.clearAudio) {
            services_.clearAudio();
        }
        kq::engine::AudioPlayer::Reset();
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
    if (storage && storageUp_) {
        try {
            // 3. - 5.
            storage->write("cursors", "on", boolText(wndCursorOn.load()));
            if (auto profile = storage->getProfile()) {
                usercfg.set("profile", *profile);
            }
            storage->close();
        } catch (const std::exception& e) {
            Log::error(this, e);
        }
    }
    // 6.
    usercfg.set("fullscreen", boolText(fullscreen.load()));
    // 7.
    if (storageUp_) {
        // The storage's save logs "PROFILE : save: " + the file.
        desktop::engine::Properties props;
        for (const auto& [key, value] : usercfg.values()) {
            props.set(key, value);
        }
        desktop::engine::Storage::save("config.ini", props);
    }
    // 8.
    closeWindow();
}

// ---------------------------------------------------------------------------------------------
// Host operations

bool Application::edit(const std::shared_ptr<ivo::VOEditBox>& box) {
    return vscreens ? vscreens->edit(box) : false;
}

std::optional<std::string> Application::getParam(const std::string& name) { return cfg.getValue(name); }

std::string Application::getVersion() { return cfg.get("version", "1.0.0"); }

void Application::openURL(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        Log::error(this, "openURL: only http and https addresses are opened: " + url);
        return;
    }
    // The address is one argument of the opener; no shell sees it.
    std::string opener = "xdg-open";
    std::vector<char*> argv{opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::error(this, "openURL: cannot start " + opener + " (" + std::to_string(rc) + ")");
        return;
    }
    // Reap it off the calling thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void Application::quit() {
    if (screens) {
        screens->finish();
    }
}

Application::LoadingPtr Application::getLoading() const {
    std::lock_guard lock(loadingMutex_);
    return loading;
}

std::shared_ptr<std::recursive_mutex> Application::getLoadingLock() const {
    std::lock_guard lock(loadingMutex_);
    return loadingLock_;
}

void Application::setLoadProgress(float rate) {
    auto ld = getLoading();
    if (ld && ld->visible()) {
        {
            std::lock_guard lock(*getLoadingLock());
            ld->setProgress(rate);
        }
        if (vscreens) {
            vscreens->repaint();
        }
        if (std::fabs(rate - lastProgress) > 0.1f) {
            platform_.clock->sleep(10);
        }
    }
    lastProgress = rate;
}

void Application::startLoader() {
    auto ld = getLoading();
    if (!ld) {
        return;
    }
    {
        std::lock_guard lock(*getLoadingLock());
        ld->setProgress(0.0f);
        ld->show();
    }
    if (vscreens) {
        vscreens->setVobj(ld, getLoadingLock());
        vscreens->repaint();
    }
}

void Application::stopLoader() {
    auto ld = getLoading();
    if (ld) {
        {
            std::lock_guard lock(*getLoadingLock());
            ld->setProgress(1.0f);
        }
        if (vscreens) {
            vscreens->repaint();
        }
        platform_.clock->sleep(100);
        std::lock_guard lock(*getLoadingLock());
        ld->hide();
    }
    if (vscreens) {
        vscreens->setVobj(nullptr);
        vscreens->repaint();
    }
    lastProgress = -1.0f;
}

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
        try {
            if (!(dspMode == wndMode)) {
                platform_.device->setDisplayMode(wndMode);
            }
            dspMode = wndMode;
            platform_.device->setFullScreenWindow(nullptr);
        } catch (const std::exception& e) {
            Log::error(DEVICE, e);
        }
    }
}

void Application::onRestore() {
    Log::note(this, "RESTORE");
    auto w = getWindow();
    if (fullscreen.load() && w && !isFullScreen(w.get())) {
        Log::note(this, "RESUME FS");
        setMode(fsMode, w.get());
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
    using event::KeyEvent;
    const bool consumed = e.getKeyCode() == KeyEvent::VK_F10;
    if (!debug.load() || e.getID() != KeyEvent::KEY_PRESSED) {
        return consumed;
    }
    switch (e.getKeyCode()) {
        case KeyEvent::VK_0: dumpFPS.store(!dumpFPS.load()); break;
        case KeyEvent::VK_Q:
            if (vscreens) {
                vscreens->addFDT(1000);
            }
            break;
        case KeyEvent::VK_T:
            if (auto top = getScreenManager()->top(); top && top->player()) {
                top->player()->nextTrack();
            }
            break;
        case KeyEvent::VK_F5:
            if (auto top = getScreenManager()->top()) {
                top->clear();
                top->init();
            }
            break;
        default: break;
    }
    return consumed;
}

// ---------------------------------------------------------------------------------------------
// Threads

Application::LoaderThread::LoaderThread(Application& app) : app_(app) {}

Application::LoaderThread::~LoaderThread() { stop(); }

void Application::LoaderThread::start() {
    app_.loaderRunning_.store(true);
    thread_ = std::thread([this] { run(); });
}

void Application::LoaderThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Application::LoaderThread::run() {
    Log::note(&app_, "LOADER UPDATE START");
    Clock& clock = *app_.platform_.clock;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    try {
        int64_t prev = 0;
        bool ended = false;
        for (;;) {
            auto ld = app_.getLoading();
            if (!ld) {
                break;
            }
            // Start-up stores the manager after this thread starts: until then the instance
            // is the one it will store.
            manager = app_.screensStored_.load() ? app_.screens : kq::engine::ScreenManager::getInstance();
            if (!manager || manager->finished()) {
                ended = true;
                break;
            }
            int64_t d = 0;
            if (ld->visible()) {
                const int64_t t0 = clock.now();
                auto surface = app_.getScreens();
                if (!manager->paused() && surface) {
                    std::lock_guard lock(*app_.getLoadingLock());
                    ld->update(prev);
                    surface->redraw();
                }
                d = clock.now() - t0;
            }
            const Sleep s = sleepRule(d, FRAME_TARGET_TIME.load());
            prev = s.prev;
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, std::chrono::milliseconds(s.sleep), [this] { return stop_; })) {
                app_.loaderRunning_.store(false);
                return;  // interrupted: ends at once
            }
        }
        // Only a finished program loses its window here: without a loading screen the loop
        // ends at once, and closing then could take the window the start-up just opened.
        if (ended) {
            app_.closeWindow();
        }
    } catch (const std::exception& e) {
        Log::error(&app_, e);
        // A dead loader must not leave a program without a way to end.
        if (manager) {
            manager->finish();
        }
    }
    Log::note(&app_, "LOADER UPDATE STOPPED");
    app_.loaderRunning_.store(false);
}

Application::WindowDisposer::WindowDisposer(Application& app, std::shared_ptr<Window> dwnd)
    : app_(app), dwnd_(std::move(dwnd)) {}

void Application::WindowDisposer::start() {
    auto w = std::move(dwnd_);
    if (app_.platform_.events != nullptr) {
        app_.platform_.events->post([w] { w->dispose(); });
    } else {
        w->dispose();
    }
}

}  // namespace kq::desktop::app
