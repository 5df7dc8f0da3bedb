// Times the club game without a window, through the program's own start-up and drawing back
// end, on the packaged data:
//  - start: from the entry of main (after the count of the nights below) to the first drawn
//    frame of the start screen (the packaged setting `screen`), start-up as the program makes
//    it (settings, game install, storage,
//    resources, fonts, audio, loading screen, start screen), then the first update and redraw
//    of the 1024x768 back buffer;
//  - level 1: from the switch to its play screen (as the level map makes it) to its first
//    drawn frame, and the same less the time the host slept holding its loading screen's
//    full bar (the load itself);
//  - the busiest night (each packaged level played on the bench's seed by the data check's
//    quick player, before the program starts: the most guests over the night, then the most at
//    once, then the higher level), in the club the levels before it have built, played to its
//    results on a fake clock of 30 ms frames by a
//    scripted player (the level runs' quick player, every 90 ms: each waiting client sent where
//    it wishes to go, each paying one clicked, each bill picked up), with its particle effects running: the median
//    and 99th percentile of update + draw per frame, beside a floor measured in the same run:
//    each frame's pictures (and filled rectangles) drawn again by bare cairo at the same places
//    with the same alphas onto a cleared buffer, and nothing else. Frames and floors alternate, so a busy machine
//    slows both alike; the ratio is the figure to watch;
//  - the peak resident memory of the process.
//
// Usage: level_timing [data folder] [level number] [most frames]; the folder defaults to the
// source tree's data/, the level to the busiest one. The user folder is a temporary one,
// removed at the end. KQ_BENCH_SILENT=1 runs without the audio back end (to see what sound
// costs); KQ_BENCH_TRACE=1 prints every 500th frame's size of the scene and memory;
// KQ_BENCH_PICTURES=1 lists the 3000th frame's pictures and KQ_BENCH_SHOT=<file.png> saves it.

#include <cairo.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/NotingRender.h"
#include "headless/QuickPlayer.h"
#include "tools/datacheck/DataCheck.h"

#include "desktop/app/Application.h"
#include "desktop/app/Clock.h"
#include "desktop/app/DisplayDevice.h"
#include "desktop/app/Screens.h"
#include "desktop/core/Graphics.h"
#include "desktop/core/Image.h"
#include "desktop/core/Render.h"
#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOParticles.h"
#include "game/Install.h"
#include "game/screen/Finish.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"

#ifndef KQ_DATA_DIR
#define KQ_DATA_DIR "data"
#endif

namespace {

using kq::bench::drawFloor;
using kq::bench::NotingRender;
using kq::bench::Picture;

using Clock = std::chrono::steady_clock;
using kq::desktop::core::Surface;
namespace fs = std::filesystem;
namespace vn = game::vn;

// Where the first music track of an evening ends, in ms of the evening.
constexpr int kFirstTrackEnd = 64000;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A desktop of 1920 x 1080 with no full screen: the program opens a window of the game's
// size, which has no platform peer here.
class HeadlessDisplay : public kq::desktop::app::DisplayDevice {
public:
    using DisplayMode = kq::desktop::app::DisplayMode;
    std::string getIDstring() override { return "headless"; }
    int64_t getAvailableAcceleratedMemory() override { return 0; }
    DisplayMode getDisplayMode() override { return DisplayMode{1920, 1080, 32, 60}; }
    std::vector<DisplayMode> getDisplayModes() override { return {getDisplayMode()}; }
    bool isFullScreenSupported() override { return false; }
    bool isDisplayChangeSupported() override { return false; }
    void setFullScreenWindow(kq::desktop::app::Window* window) override { fullScreen_ = window; }
    kq::desktop::app::Window* getFullScreenWindow() override { return fullScreen_; }
    void setDisplayMode(const DisplayMode&) override {}

private:
    kq::desktop::app::Window* fullScreen_ = nullptr;
};


// The system clock, noting how long the host has slept: its loading screen holds the full
// bar for a while after a load, which is no part of the load.
class NotingClock : public kq::desktop::app::Clock {
public:
    int64_t now() override { return system().now(); }
    bool sleep(int64_t ms) override {
        const auto from = std::chrono::steady_clock::now();
        const bool slept = system().sleep(ms);
        slept_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        return slept;
    }
    double slept() const { return slept_; }

private:
    double slept_ = 0.0;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(q * (v.size() - 1) + 0.5)));
    return v[i];
}

// The night the bench plays: the bench's seed on the busiest level, each packaged level's
// night counted by playing it. The data check's quick player
// plays every level on this seed in the club the levels before it built; the most guests
// over the night wins, then the most in the club at once, then the higher level, so no two
// levels tie. Once spawn intervals of two levels became equal a rule on the files' figures
// chose the lighter of them.
constexpr uint64_t kNightSeed = 53;

struct NightLoad {
    int n = 0;
    int guests = 0;
    int atOnce = 0;
    int levels = 0;  // levels played to their end
};

bool busier(const NightLoad& a, const NightLoad& b) {
    if (a.guests != b.guests) return a.guests > b.guests;
    if (a.atOnce != b.atOnce) return a.atOnce > b.atOnce;
    return a.n > b.n;
}

// In a child process made before the program starts: the check installs fakes of the engine's
// services (storage, files, audio) for itself, which must not meet the program's.
NightLoad busiestNight(const fs::path& data) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return {};
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return {};
    }
    if (child == 0) {
        close(fds[0]);
        datacheck::DataCheck check(data);
        check.setSeed(kNightSeed);
        for (int n = 1; n < 1000; ++n) {
            const std::string name = "screen/game/level." + std::to_string(n) + ".xml";
            if (!fs::exists(data / name)) break;
            check.check(name);
            const auto& night = check.night();
            if (night.level != n) continue;  // not played to its end: not counted
            const std::string line = std::to_string(n) + " " + std::to_string(night.guests) + " " +
                                     std::to_string(night.mostAtOnce) + "\n";
            if (write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char block[4096];
    for (ssize_t got; (got = read(fds[0], block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    NightLoad best;
    std::istringstream lines(text);
    for (NightLoad l; lines >> l.n >> l.guests >> l.atOnce;) {
        ++best.levels;
        if (best.n == 0 || busier(l, best)) {
            const int levels = best.levels;
            best = l;
            best.levels = levels;
        }
    }
    return best;
}

// The living particles below `node` (emitters anywhere in the screen's tree).
int countParticles(const kq::vo::VObjectPtr& node, int depth = 0) {
    if (!node || depth > 64) {
        return 0;
    }
    int n = 0;
    if (const auto p = std::dynamic_pointer_cast<kq::vo::VOParticles>(node)) {
        n += p->getCount();
    }
    if (const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(node)) {
        for (int32_t i = 0; i < list->size(); ++i) {
            n += countParticles(list->get(i), depth + 1);
        }
    }
    return n;
}

// The resident memory now, in MB.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Draws one frame of the application's screens into its back buffer, as the frame loop does.
void appFrame(kq::desktop::app::Application& app, kq::engine::ScreenManager& manager, int64_t now) {
    std::lock_guard lock(manager.lock());
    manager.updateTo(now);
    if (auto s = app.getScreens()) {
        s->redraw();
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto start = Clock::now();
    const std::string data = argc > 1 ? argv[1] : KQ_DATA_DIR;
    const int wanted = argc > 2 ? std::atoi(argv[2]) : 0;
    // A cut for profiling runs: at most this many frames of the busiest level.
    const int frameLimit = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200000;
    std::error_code ec;
    fs::current_path(data, ec);
    if (ec) {
        std::fprintf(stderr, "cannot enter the data folder %s: %s\n", data.c_str(), ec.message().c_str());
        return 1;
    }
    // A user folder of its own, and no sound device.
    char tmpl[] = "/tmp/level_timing.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path user = tmpl;
    // Before the program starts: the night to play, unless one was asked for.
    const NightLoad busy = wanted > 0 ? NightLoad{} : busiestNight(fs::current_path());
    if (wanted <= 0 && busy.n == 0) {
        std::fprintf(stderr, "no packaged level was played to its end\n");
        return 1;
    }
    // The start-up is timed from here: the count of the nights is not the program's.
    if (wanted <= 0) start = Clock::now();
    setenv("APPDATA", user.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    using kq::desktop::app::Application;
    Application::Platform platform;
    platform.device = std::make_shared<HeadlessDisplay>();
    NotingClock clock;
    platform.clock = &clock;
    auto services = Application::defaultServices();
    services.installGame = [] { game::vn::install(); };
    if (std::getenv("KQ_BENCH_SILENT")) {
        services.initAudio = nullptr;
    }
    auto app = std::make_shared<Application>(platform, services);
    kq::engine::Application::Init(app);
    int status = 0;
    try {
        // 1. Start-up as the program makes it, up to the first drawn frame of the start screen.
        app->parseArguments({"fullscreen=false", "log.level=E", "profile=bench"});
        app->initalize();
        app->initDisplay();
        app->createWindow();
        auto manager = kq::engine::ScreenManager::getInstance();
        int64_t now = 1000;
        appFrame(*app, *manager, now);  // the manager's clock starts here
        now += 30;
        appFrame(*app, *manager, now);
        const auto menuDrawn = Clock::now();
        const std::string startScreen = app->getStartScreen();
        const double menuMB = residentMB();

        // 2. Level 1, as the level map opens it.
        if (!vn::stats::StatsManager::initialized()) {
            vn::stats::StatsManager::Init();
        }
        auto storage = kq::engine::Storage::getInstance();
        storage->write("play", "level", "1");
        const auto levelStart = Clock::now();
        const double sleptBefore = clock.slept();
        {
            std::lock_guard lock(manager->lock());
            // As the map opens a level: the stack is cleared first, so nothing lies under it.
            manager->clear();
            manager->switchTo(std::make_shared<vn::screen::Play>());
        }
        now += 30;
        appFrame(*app, *manager, now);
        const auto levelDrawn = Clock::now();
        const double levelSlept = clock.slept() - sleptBefore;
        const bool levelOk = std::dynamic_pointer_cast<vn::screen::Play>(manager->top()) != nullptr;
        const double levelMB = residentMB();

        // 3. The busiest level, played to its results.
        const int n = wanted > 0 ? wanted : busy.n;
        storage->write("play", "level", std::to_string(n));
        // The club as a player owns it after winning the levels before: the services the
        // level's clients wish stand on the floor.
        for (const auto& [kind, owned] : datacheck::DataCheck::ownedBefore(fs::current_path(), n)) {
            storage->write("upgrades", kind, std::to_string(owned));
        }
        std::shared_ptr<vn::screen::Play> play;
        {
            std::lock_guard lock(manager->lock());
            play = std::make_shared<vn::screen::Play>();
            manager->clear();
            manager->switchTo(play);
        }
        if (play->isLevelBroken() || !play->getScene()) {
            throw kq::core::Exception("level " + std::to_string(n) + " cannot be played");
        }
        const double busyMB = residentMB();
        const auto scene = play->getScene();
        const auto hud = play->getHud();
        scene->random().setSeed(kNightSeed);
        // A player of the late levels has seen every tutorial: no hint pauses the level.
        vn::stats::StatsManager::set("stats", "hint_opened", 1.0f);

        auto buffer = Surface::create(1024, 768);
        NotingRender render(std::make_shared<kq::desktop::core::Graphics>(buffer));
        // The hints of the packaged settings (render.aliasing and render.quality off).
        render.setAliasing(app->getSettings().get("render.aliasing", false));
        render.setQuality(app->getSettings().get("render.quality", false));
        auto floorBuffer = Surface::create(1024, 768);
        cairo_t* floorCr = cairo_create(floorBuffer.get());
        render.pictures.reserve(4096);
        std::vector<double> frames;
        std::vector<double> floors;
        std::vector<double> visibleFloors;
        std::size_t pictures = 0;
        std::size_t maxPictures = 0;
        int particles = 0;
        int maxClients = 0;
        vn::test::QuickPlayer player;
        std::shared_ptr<vn::screen::Finish> results;
        int f = 0;
        for (; f < frameLimit && !results; ++f) {
            // The fake clock runs faster than the music, which plays in real time: the music
            // is moved on where its first track (64-77 s) ends in a real evening, so that the
            // evening's later tracks (MIDI, through the synthesizer) play here too.
            if (f == kFirstTrackEnd / 30 && play->player()) {
                std::lock_guard lock(manager->lock());
                play->player()->nextTrack();
            }
            if (f % 3 == 0) {
                std::lock_guard lock(manager->lock());
                player.look(scene, hud);
            }
            now += 30;
            const kq::bench::FrameTimes t = kq::bench::timeFrame(*manager, render, buffer, floorCr, now);
            results = std::dynamic_pointer_cast<vn::screen::Finish>(manager->top());
            if (std::getenv("KQ_BENCH_TRACE") && f % 500 == 0) {
                std::fprintf(stderr, "TRACE f=%d scene=%d play=%d rss=%.1f heap=%.1f frame=%.3f pics=%zu\n", f, scene->size(),
                             play->getVOList()->size(), residentMB(), mallinfo2().uordblks / 1048576.0, t.frame, render.pictures.size());
            }
            if (const char* shot = std::getenv("KQ_BENCH_SHOT"); shot != nullptr && f == 3000) {
                cairo_surface_write_to_png(buffer.get(), shot);
            }
            if (std::getenv("KQ_BENCH_PICTURES") && f == 3000) {
                for (const Picture& p : render.pictures) {
                    std::fprintf(stderr, "PIC %s %p %dx%d at %.0f,%.0f+%d,%d dst %dx%d alpha %.2f m %.2f %.2f %.2f %.2f\n",
                                 p.fill ? "fill" : "image", static_cast<void*>(p.image.get()), p.image.get() ? p.image.width() : 0,
                                 p.image.get() ? p.image.height() : 0, p.matrix[4], p.matrix[5], p.dx1, p.dy1,
                                 p.dx2 - p.dx1, p.dy2 - p.dy1, p.alpha, p.matrix[0], p.matrix[1], p.matrix[2],
                                 p.matrix[3]);
                }
            }
            if (f >= 10 && !results) {
                frames.push_back(t.frame);
                floors.push_back(t.floor);
                visibleFloors.push_back(t.visibleFloor);
                pictures += render.pictures.size();
                maxPictures = std::max(maxPictures, render.pictures.size());
                particles = std::max(particles, countParticles(play->getVOList()));
                maxClients = std::max(maxClients, vn::vo::Client::CountClients());
            }
        }
        cairo_destroy(floorCr);

        const double frame = percentile(frames, 0.5);
        const double floor = percentile(floors, 0.5);
        std::printf("start to the first frame of the start screen (%s): %.1f ms\n", startScreen.c_str(),
                    msBetween(start, menuDrawn));
        std::printf("level 1: loaded in %.1f ms (the switch to its first frame, %.1f ms, less the %.1f ms the host "
                    "slept showing the loading screen's full bar)%s\n",
                    msBetween(levelStart, levelDrawn) - levelSlept, msBetween(levelStart, levelDrawn), levelSlept,
                    levelOk ? "" : " (the level did not open)");
        if (wanted > 0) {
            std::printf("level %d, as asked (seed %llu)\n", n, static_cast<unsigned long long>(kNightSeed));
        } else {
            std::printf("the busiest night: level %d on seed %llu, of %d packaged levels played by the data check's quick "
                        "player: %d guests over the night, up to %d at once\n",
                        n, static_cast<unsigned long long>(kNightSeed), busy.levels, busy.guests, busy.atOnce);
        }
        std::printf("level %d played here: "
                    "%zu frames of 30 ms to its results%s (score %d, grade %d); up to %d clients and %d particles at once; "
                    "%d clients came, %d left unserved; %d services assigned, %d payments, %d bills picked up "
                    "(%d cash, %d tips), %d cash and %d tips lost\n",
                    n, frames.size(), results ? "" : " (did not end)",
                    results ? results->getLevelStats()[7] : 0, results ? results->getAward() : 0, maxClients,
                    particles, scene->statsClientsSpawned, scene->statsClientsLost, player.services,
                    player.clicks["pay"], player.clicks["cash bill"] + player.clicks["tips bill"],
                    scene->statsCashReceived, scene->statsTipsReceived, scene->statsCashLost, scene->statsTipsLost);
        std::printf("frame (update + draw, 1024x768): median %.3f ms, 99th percentile %.3f ms\n", frame,
                    percentile(frames, 0.99));
        std::printf("floor (bare cairo, the same pictures and fills, %.0f a frame on average, %zu at most): median %.3f ms, "
                    "99th percentile %.3f ms\n",
                    frames.empty() ? 0.0 : double(pictures) / frames.size(), maxPictures, floor,
                    percentile(floors, 0.99));
        std::printf("frame/floor (medians): %.2f\n", floor > 0 ? frame / floor : 0.0);
        const double visibleFloor = percentile(visibleFloors, 0.5);
        std::printf("floor of their visible parts (bare cairo drawing moved decoded pictures as the program does: "
                    "only their visible bounds, opaque ones copied): median %.3f ms; frame/floor %.2f\n",
                    visibleFloor, visibleFloor > 0 ? frame / visibleFloor : 0.0);
        std::printf("peak resident memory: %.1f MB (resident: %.1f MB with the start screen, %.1f MB with level 1, "
                    "%.1f MB with level %d loaded, %.1f MB at its results)\n",
                    peakResidentKiB() / 1024.0, menuMB, levelMB, busyMB, n, residentMB());
        if (!results) {
            status = 2;
        }
        std::lock_guard lock(manager->lock());
        manager->clear();
    } catch (const std::exception& e) {
        kq::core::Log::error(app.get(), e);
        status = 1;
    }
    app->shutdown();
    kq::engine::Application::Reset();
    fs::remove_all(user, ec);
    return status;
}
