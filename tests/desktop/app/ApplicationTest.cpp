/*
 * Checks the desktop application from its settings and command line to its exit status, on a fake
 * display, a fake clock, a captured log and a temporary user folder. Tests of single stages call
 * initalize(), initDisplay() and createWindow() in that order on an application from make(); tests
 * of whole runs hand arguments, platform and services to Application::main. Screen types, the
 * event queue, debug flags and the shutdown request are process-wide, so the fixture puts them
 * back, and tests with several cases call TearDown() and SetUp() between them.
 */
#include "desktop/app/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "desktop/app/Screens.h"
#include "desktop/app/ShutdownSignals.h"
#include "desktop/app/Window.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Exception.h"
#include "shell/screen/Loading.h"
#include "shell/screen/XMLScreen.h"
#include "engine/engine/Application.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KeyEvent.h"
#include "engine/screen/ScreenTypes.h"
#include "game/Install.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDisplayDevice.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/ProbeScreen.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::app {
namespace {

using kq::screen::ScreenTypes;
using test::FakeDisplayDevice;

// Matches `part` anywhere in a line, so a check doesn't depend on the text around it; an empty
// list answers false.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class ApplicationTest : public ::testing::Test {
protected:
    // Also called by hand in the middle of some tests. It replaces the device, the manager and the
    // packaged settings, so whatever a test changed in these must be set up again afterwards.
    void SetUp() override {
        // User files land in the temporary folder, which lets tests examine exactly what a run
        // wrote.
        env.set("APPDATA", folder.path());
        // The manager remembers being paused or finished, so a new one is needed for a run that
        // must not end at once.
        kq::engine::ScreenManager::Init(std::make_shared<kq::engine::ScreenManager>());
        while (event::Events::hasItems()) {
            event::Events::next();
        }
        device = std::make_shared<FakeDisplayDevice>(DisplayMode{1280, 1024, 32, 60});
        // A start screen is required; this one does nothing.
        ScreenTypes::add("test.blank", [] {
            return std::shared_ptr<screen::Screen>(std::make_shared<test::ProbeScreen>("B", nullptr));
        });
        // The screen stays the last entry: the test of broken installs removes it with pop_back().
        packaged = {{"title", "Club"}, {"w", "800"}, {"h", "600"}, {"screen", "test.blank"}};
    }
    void TearDown() override {
        // Stays null in tests that go through Application::main, which have no application of
        // their own to shut down.
        if (app) {
            app->shutdown();
        }
        kq::engine::Application::Reset();
        desktop::engine::Storage::shutdown();
        // These statics outlive the application object; left changed, a debug run or a user file's
        // frame time would leak into the next test.
        Application::debug = false;
        Application::dumpFPS = false;
        Application::FRAME_TARGET_TIME = 30;
        // A request still pending would end the next run before its start-up.
        ShutdownSignals::clear();
        ScreenTypes::remove("test.blank");
        while (event::Events::hasItems()) {
            event::Events::next();
        }
    }
    // Stands in for the real start-up services: the game is really installed, the packaged
    // settings come from `packaged`. The lambda holds `this`, so the list is read when start-up
    // asks for it and a test may still change it after calling services().
    Application::Services services() {
        Application::Services s;
        s.installGame = [] { game::vn::install(); };
        s.readPackagedSettings = [this](Application::Settings& cfg) {
            for (const auto& [k, v] : packaged) {
                cfg.set(k, v);
            }
        };
        return s;
    }
    // Leaves the application registered and its arguments parsed but nothing started; the test
    // calls initalize() itself, so it can prepare files or expect a failure first.
    std::shared_ptr<Application> make(const std::vector<std::string>& args,
                                      Application::Services s) {
        Application::Platform p;
        p.device = device;
        // A plain pointer into the fixture. `app` is declared after `clock`, so it is destroyed
        // before it.
        p.clock = &clock;
        app = std::make_shared<Application>(p, std::move(s));
        kq::engine::Application::Init(app);
        app->parseArguments(args);
        return app;
    }
    std::shared_ptr<Application> make(const std::vector<std::string>& args) {
        return make(args, services());
    }
    // The folder name "Club" is the packaged title, so a test that changes the title would need
    // another path.
    std::string userFile(const std::string& name) const { return folder / ("Club/" + name); }
    // The start screen "test.quitter" (its first update ends the run, noted in `journal`) and
    // the platform of a 1280 x 1024 desktop it runs on; the test removes the screen type.
    Application::Platform quitterPlatform(test::ProbeScreen::Journal& journal) {
        // The factory keeps a reference to the caller's journal, which is why tests remove this
        // type before the journal goes out of scope.
        ScreenTypes::add("test.quitter", [&journal] {
            auto s = std::make_shared<test::ProbeScreen>("S", &journal);
            s->onUpdate = [](test::ProbeScreen&) { kq::engine::ScreenManager::getInstance()->finish(); };
            return std::shared_ptr<screen::Screen>(s);
        });
        // The desktop's own mode is the sole one offered, so a full-screen run has a mode to take
        // without changing the resolution.
        device->modes = {{1280, 1024, 32, 60}};
        clock.step = 1;
        Application::Platform p;
        p.device = device;
        p.clock = &clock;
        return p;
    }

    test::TempFolder folder;
    test::ScopedEnv env;
    test::LogCapture log;
    test::FakeClock clock;
    std::shared_ptr<FakeDisplayDevice> device;
    std::vector<std::pair<std::string, std::string>> packaged;
    std::shared_ptr<Application> app;
};

TEST_F(ApplicationTest, CommandLineOverPackagedAndUserOverBothExceptDebugAndLogFile) {
    std::filesystem::create_directories(folder / "Club");
    test::TempFolder::writeFile(userFile("config.ini"),
                                "h=700\ndebug=true\nlog.to.file=true\nlog.level=we\n");
    // "noequals" lacks the "=" and yields no parameter, while "empty=" yields one with an empty
    // text; the two must stay distinguishable through getParam().
    make({"w=1024", "h=768", "noequals", "empty="});
    app->initalize();
    EXPECT_EQ(app->getWidth(), 1024);   // command line over packaged
    EXPECT_EQ(app->getHeight(), 700);   // user file over the command line
    EXPECT_FALSE(Application::debug.load());  // not from the user file
    EXPECT_FALSE(std::filesystem::exists(userFile("log.txt")));
    EXPECT_EQ(app->getParam("empty"), std::optional<std::string>(""));
    EXPECT_FALSE(app->getParam("noequals"));
    // log.level from the user file took effect, upper-cased: notes are off.
    log.clear();
    kq::core::Log::note("hidden");
    kq::core::Log::warning("shown");
    EXPECT_EQ(log.lines('N').size(), 0u);
    EXPECT_EQ(log.lines('W').size(), 1u);
}

// None of the three folder levels under the temporary folder exists yet, so the log file can be
// opened only if start-up creates the whole path beforehand.
TEST_F(ApplicationTest, LogFileOnAFirstRunCreatesTheUserFolderFirst) {
    env.set("APPDATA", folder / "not/yet/there");
    make({"log.to.file=true", "debug=true"});
    app->initalize();
    EXPECT_TRUE(Application::debug.load());
    const std::string file = folder / "not/yet/there/Club/log.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Points the log away from the file before the file is read back.
    kq::core::Log::setStream(std::cout);
    EXPECT_NE(test::TempFolder::readFile(file).find("DEBUG MODE"), std::string::npos);
}

TEST_F(ApplicationTest, StartUpInstallsTheGameAndLogsItsStartScreensInDebugMode) {
    // An earlier test in the same process may have registered the type already. Removing it first
    // makes its presence afterwards proof that this start-up installed the game.
    ScreenTypes::remove("game.vn.screen.Menu");
    make({"debug=true"});
    app->initalize();
    EXPECT_TRUE(ScreenTypes::contains("game.vn.screen.Menu"));
    const auto debugLines = log.lines('D');
    // Both texts must stand in the same line, so two unrelated debug lines can't satisfy the
    // check.
    EXPECT_TRUE(std::any_of(debugLines.begin(), debugLines.end(), [](const std::string& l) {
        return l.find("start screens: ") != std::string::npos &&
               l.find("game.vn.screen.Menu") != std::string::npos;
    }));
}

TEST_F(ApplicationTest, ARequiredStartUpStepThatFailsEndsStartUpNamingTheStep) {
    auto s = services();
    s.installResources = [] { throw kq::core::Exception("archive unreadable"); };
    make({}, s);
    // A plain try block instead of EXPECT_THROW, because the message and the kept cause are
    // examined too. ADD_FAILURE covers the path where nothing is thrown.
    try {
        app->initalize();
        ADD_FAILURE() << "start-up went on";
    } catch (const kq::core::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "start-up step failed: resources");
        EXPECT_TRUE(e.cause());
    }
}

// The wanted size is 800 x 600 throughout. In the second case 800 x 600 has the smaller area
// (480000 against 786432 pixels) but 60 Hz instead of 75, so the first mode stays. In the third,
// 640 x 480 is too small and 1280 x 720 has an aspect of 1.78 against the desktop's 1.25, so
// nothing is chosen. In the last the areas are equal and the 32-bit mode replaces the 16-bit one.
TEST(ApplicationModes, ChoosesTheSmallestQualifyingModeWithoutLosingDepthOrRate) {
    using M = DisplayMode;
    struct Case {
        const char* name;
        std::vector<M> modes;
        M desktop;
        std::optional<M> want;
    };
    const Case cases[] = {
        {"smallest area among the qualifying",
         {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}}, {1280, 1024, 32, 60},
         M{800, 600, 32, 60}},
        {"a smaller mode with a lower rate does not replace",
         {{1024, 768, 32, 75}, {800, 600, 32, 60}}, {1024, 768, 32, 75}, M{1024, 768, 32, 75}},
        {"too small or of another shape never qualifies",
         {{640, 480, 32, 60}, {1280, 720, 32, 60}}, {1280, 1024, 32, 60}, std::nullopt},
        {"an equal area later replaces", {{800, 600, 16, 60}, {800, 600, 32, 60}},
         {1024, 768, 32, 60}, M{800, 600, 32, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Application::chooseFullScreenMode(c.modes, c.desktop, 800, 600), c.want);
    }
}

// With a 30 ms target a frame that took 29 ms sleeps 1 and its total is 30. At 30 ms nothing is
// left, so it sleeps 3 and totals 33; a slow frame of 75 ms also sleeps 3 and totals 78. `prev` is
// thus the frame's time plus its sleep.
TEST(ApplicationLoop, SleepsTheRestOfTheFrameOrThreeMilliseconds) {
    struct Case {
        int64_t dt, sleep, prev;
    };
    for (const auto& c : {Case{0, 30, 30}, Case{29, 1, 30}, Case{30, 3, 33}, Case{75, 3, 78}}) {
        const auto s = Application::sleepRule(c.dt, 30);
        EXPECT_EQ(s.sleep, c.sleep) << c.dt;
        EXPECT_EQ(s.prev, c.prev) << c.dt;
    }
    // cut() drops digits after the second decimal towards zero: -1.239 becomes -1.23, where
    // rounding down would give -1.24.
    EXPECT_FLOAT_EQ(Application::cut(12.3456f), 12.34f);
    EXPECT_FLOAT_EQ(Application::cut(-1.239f), -1.23f);
}

// The offered 800 x 600 mode would fit the game, so getting 1280 x 1024 shows that the setting
// bypasses the search.
TEST_F(ApplicationTest, KeepResolutionUsesTheDesktopMode) {
    device->modes = {{800, 600, 32, 60}};
    make({"display.keepresolution=true"});
    app->initalize();
    app->initDisplay();
    EXPECT_EQ(app->getFsMode(), std::optional<DisplayMode>(DisplayMode{1280, 1024, 32, 60}));
}

TEST_F(ApplicationTest, AGameAsLargeAsTheDesktopIsForcedToFullScreen) {
    // The desktop is exactly the game's 800 x 600, which leaves no room for a window around it.
    device->current = {800, 600, 32, 60};
    device->modes = {{800, 600, 32, 60}};
    make({"fullscreen=false"});
    app->initalize();
    app->initDisplay();
    app->createWindow();
    EXPECT_TRUE(contains(log.lines('N'), "forced to fullscreen"));
    EXPECT_TRUE(app->isFullScreen());
    // The refusal has two halves: the call answers false, and the application is still in full
    // screen afterwards.
    EXPECT_FALSE(app->setFullScreen(false));
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_TRUE(app->getWindow());
}

// After the device refuses, the state must agree everywhere: a window exists, it carries no
// display mode, both full-screen queries say no, and the failure is logged as an error.
TEST_F(ApplicationTest, FullScreenThatFailsFallsBackToAWindow) {
    device->modes = {{1280, 1024, 32, 60}};
    device->refuseFullScreen = true;
    make({});
    app->initalize();
    app->initDisplay();
    app->createWindow();
    ASSERT_TRUE(app->getWindow());
    EXPECT_FALSE(app->isFullScreen());
    EXPECT_FALSE(app->getFullScreenFlag());
    EXPECT_FALSE(app->getWindow()->getMode());
    EXPECT_FALSE(log.lines('E').empty());
}

TEST_F(ApplicationTest, SwitchingModesMakesANewWindowAroundTheSameSurface) {
    device->modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    make({"fullscreen=false"});
    app->initalize();
    app->initDisplay();
    app->createWindow();
    // Window and surface are kept to compare after the switch: the window must be another object,
    // the surface the same one, so the screens go on drawing to what they know.
    auto first = app->getWindow();
    auto surface = app->getScreens();
    EXPECT_FALSE(app->isFullScreen());
    EXPECT_TRUE(app->setFullScreen(true));
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_NE(app->getWindow(), first);
    EXPECT_EQ(app->getScreens(), surface);
    // 1024x768 (aspect 1.333 against the desktop's 1.25) is the smallest qualifying mode; its
    // pixels are taller than wide on this desktop (hrate 0.9375), so the game is letterboxed.
    EXPECT_EQ(surface->getWidth(), 1024);
    // The desktop's aspect divided by the mode's: 1.25 / 1.3333 = 0.9375.
    EXPECT_FLOAT_EQ(app->getWindow()->getHRate(), 0.9375f);
    // A picture of the full width needs 768 * 0.9375 = 720 rows. That leaves 48 of the 768 rows,
    // half above and half below: 24.
    EXPECT_EQ(surface->getDY(), 24);
    EXPECT_TRUE(app->switchFullScreenMode());
    EXPECT_FALSE(app->isFullScreen());
    // Leaving full screen must also give the display its earlier mode back, not merely replace the
    // window.
    EXPECT_EQ(device->current, (DisplayMode{1280, 1024, 32, 60}));
}

// A clock that asks for the end (as SIGTERM does) once the frame loop has slept 50 times.
class EndingClock : public test::FakeClock {
public:
    bool sleep(int64_t ms) override {
        // The equality makes the request once, on the 50th call. `sleeps_` is this class's own
        // counter, apart from the base's `sleeps` that tests examine.
        if (++sleeps_ == 50) {
            ShutdownSignals::request(SIGTERM);
        }
        return FakeClock::sleep(ms);
    }

private:
    int sleeps_ = 0;
};

// A broken install (no packaged settings file, or one that names no start screen) ends the
// start with one error line that names what is missing and status 1: no window, no screen,
// and nothing written in any user folder (without the file's title the folder would be
// another one).
TEST_F(ApplicationTest, AStartWithoutPackagedSettingsOrStartScreenEndsWithOneLineAndWritesNothing) {
    struct Case {
        const char* name;
        const char* configIni;  // nullptr: the data folder has none; "-": the fixture's layer
        std::vector<std::string> args;
        std::size_t errors;
        const char* says;
    };
    // The unknown screen type expects two error lines, and the checks below look at the last one,
    // which must report the missing start screen.
    const std::vector<Case> cases = {
        {"empty data folder", nullptr, {}, 1, "no config.ini in the data folder "},
        {"empty config.ini", "", {}, 1, "no start screen: neither the packaged config.ini nor the command line"},
        {"config.ini without a screen", "title=Club\nw=800\n", {}, 1, "no start screen"},
        {"unknown screen type", "title=Club\nscreen=no.such.type\n", {}, 2, "no start screen"},
        {"packaged layer without a screen", "-", {}, 1, "no start screen"},
    };
    // The working directory is process-wide and serves as the data folder here, so it is
    // remembered before the first case changes it.
    const auto here = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new device, manager and packaged list and an emptied set of
        // process-wide flags; the first pass tears down what the framework's own SetUp prepared.
        TearDown();
        SetUp();
        test::TempFolder data;
        auto s = services();
        // A null pointer must not reach the std::string constructor, so it is compared as an empty
        // text.
        if (std::string(c.configIni ? c.configIni : "") == "-") {
            // Takes effect although services() was called above, because its lambda reads the list
            // during start-up. The next SetUp() restores the entry.
            packaged.pop_back();  // the screen
        } else {
            // The real reader replaces the fixture's, so the config.ini in the data folder, or its
            // absence, is what start-up sees.
            s.readPackagedSettings = Application::defaultServices().readPackagedSettings;
            if (c.configIni != nullptr) {
                test::TempFolder::writeFile(data / "config.ini", c.configIni);
            }
        }
        test::ProbeScreen::Journal journal;
        Application::Platform p = quitterPlatform(journal);
        // A program that went on would run frames over no screen until closed: after some
        // frames this clock asks for the end, so such a run fails here instead of hanging.
        EndingClock ending;
        p.clock = &ending;
        log.clear();
        std::filesystem::current_path(data.path());
        const int status = Application::main(c.args, p, s);
        // Restored before the checks: a failing ASSERT leaves the test at once, and the temporary
        // data folder is then deleted.
        std::filesystem::current_path(here);
        EXPECT_EQ(status, 1);
        const auto errors = log.lines('E');
        // An ASSERT, since errors.back() on an empty list would be undefined.
        ASSERT_EQ(errors.size(), c.errors) << log.text();
        EXPECT_NE(errors.back().find(c.says), std::string::npos) << errors.back();
        if (c.configIni == nullptr) {
            EXPECT_NE(errors.back().find(data.path()), std::string::npos) << errors.back();
        }
        EXPECT_EQ(log.text().find("\tat "), std::string::npos) << "a stack trace for a missing file: " << log.text();
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(device->fullScreen, nullptr);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "written in a user folder";
        // TearDown() removes just "test.blank", and this factory refers to a journal that ends
        // with the loop pass.
        ScreenTypes::remove("test.quitter");
    }
}

// A screen that picks its description file only while it is built (as the play screen takes
// its level from the profile), and deals with a missing one itself.
class FilePickingScreen : public game::screen::XMLScreen {
public:
    using XMLScreen::init;
    // The name is set immediately before the base reads the file, so a check made between
    // construction and init() sees no file name to test.
    void init() override {
        xmlFileName = "screen/start.xml";
        XMLScreen::init();
    }
};

// A start screen whose own description file is missing, or gives it nothing to show, is a
// broken install too: the start ends with one error line naming the file, status 1 and no
// frame run, and the shutdown saves nothing, so the user's settings stay as they were. A file
// with something to show runs on, and so does a screen that picks its file while it is built;
// a reading cut short because the end was asked for ends as that end does, with the saves.
TEST_F(ApplicationTest, AStartScreenWithoutItsDescriptionFileEndsTheStartAndSavesNothing) {
    struct Case {
        const char* name;
        const char* file;  // screen/start.xml in the data; nullptr: none there
        bool picks;        // the screen is a FilePickingScreen
        bool endAsked;     // the end is asked for while the screen is made
        int status;
        const char* says;  // in the one error line; nullptr: no error line
    };
    // Status 1 marks a start that was refused. 128 + SIGTERM means the run went on until the clock
    // asked for the end, and 128 + SIGINT that the request made in the screen's factory ended it.
    const std::vector<Case> cases = {
        {"no description file", nullptr, false, false, 1,
         "the start screen test.described cannot be shown: its description file screen/start.xml is missing"},
        {"an empty file", "", false, false, 1, "screen/start.xml in the data folder "},
        {"a file of no elements", "<screen></screen>", false, false, 1, "gives nothing to show"},
        {"a file of elements nothing knows", "<nothing/><none/>", false, false, 1, "gives nothing to show"},
        {"a file with something to show", "<list id=\"panel\"/>", false, false, 128 + SIGTERM, nullptr},
        {"a missing file picked while built", nullptr, true, false, 128 + SIGTERM, nullptr},
        {"a reading cut short by the end", "<list id=\"panel\"/>", false, true, 128 + SIGINT, nullptr},
    };
    // A save rewrites this file, so comparing the whole text tells whether the shutdown saved or
    // left the settings alone.
    const std::string userConfig = "keep=1\nfullscreen=false\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::filesystem::create_directories(folder / "Club");
        test::TempFolder::writeFile(userFile("config.ini"), userConfig);
        auto s = services();
        // The description comes from memory, not from the disk. The file is added only when the
        // case has one, which keeps a missing file apart from an empty one.
        s.installResources = [&c] {
            const auto data = test::MemoryDataManager::install();
            if (c.file != nullptr) {
                data->addFile("screen/start.xml", c.file);
            }
        };
        ScreenTypes::add("test.described", [&c] {
            // The request comes while the screen object is made, before its description is read,
            // so the reading meets a pending end at its first chance.
            if (c.endAsked) {
                ShutdownSignals::request(SIGINT);
            }
            if (c.picks) {
                return std::shared_ptr<screen::Screen>(std::make_shared<FilePickingScreen>());
            }
            return std::shared_ptr<screen::Screen>(std::make_shared<game::screen::XMLScreen>("screen/start.xml"));
        });
        test::ProbeScreen::Journal journal;
        Application::Platform p = quitterPlatform(journal);
        // A run that goes on is ended after some frames, as by SIGTERM.
        EndingClock ending;
        p.clock = &ending;
        log.clear();
        const int status = Application::main({"screen=test.described"}, p, s);
        // The data manager installed for this case is process-wide and TearDown() doesn't replace
        // it, so its files would still be there for the next one.
        kq::engine::DataManager::Reset();
        ScreenTypes::remove("test.described");
        ScreenTypes::remove("test.quitter");
        EXPECT_EQ(status, c.status) << log.text();
        const auto errors = log.lines('E');
        const std::string cfg = test::TempFolder::readFile(userFile("config.ini"));
        if (c.says == nullptr) {
            // (A cut reading logs its own error line.)
            EXPECT_TRUE(c.endAsked || errors.empty()) << log.text();
            EXPECT_FALSE(contains(errors, "cannot be shown")) << log.text();
            EXPECT_NE(cfg, userConfig) << "the shutdown saved nothing";
            // The START note belongs to the frame loop: it appears when the run was ended by the
            // clock, and is absent when the reading was cut short.
            EXPECT_EQ(contains(log.lines('N'), "Application : START"), !c.endAsked);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << log.text();
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // The error must also say where the file was looked for; the data folder is the working
        // directory.
        EXPECT_NE(errors[0].find(std::filesystem::current_path().string()), std::string::npos) << errors[0];
        EXPECT_EQ(log.text().find("\tat "), std::string::npos) << "a stack trace for a broken install";
        EXPECT_FALSE(contains(log.lines('N'), "Application : START")) << "the frame loop ran";
        EXPECT_TRUE(ending.sleeps.empty());
        EXPECT_EQ(cfg, userConfig) << "the user's settings were saved over";
    }
}

TEST_F(ApplicationTest, BadUserSettingsAreDroppedAndTheStartScreenStillComes) {
    test::ProbeScreen::Journal journal;
    ScreenTypes::add("test.start", [&journal] {
        return std::shared_ptr<screen::Screen>(std::make_shared<test::ProbeScreen>("S", &journal));
    });
    packaged.emplace_back("screen", "test.start");
    // Covers unreadable and oversized numbers, an unknown screen, keys a user file may not set,
    // and binary bytes. The last text needs its explicit length of 13, as it holds a zero byte
    // after the first 8 that would otherwise end it.
    const std::vector<std::string> userFiles = {
        "h=abc\n", "w=100000\nh=100000\n", "frame.time=999999999\n", "screen=NoSuchScreen\n",
        "debug=true\nlog.to.file=true\nprofile.dir=../../x\ntitle=Elsewhere\n",
        std::string("\x93\x01=\xff\nh=\x7f\x00\x02\n\xfe\xfe", 13)};
    for (const auto& text : userFiles) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        // SetUp() has just rebuilt the packaged list with "test.blank", so the start screen has to
        // be added again in each pass.
        packaged.emplace_back("screen", "test.start");
        std::filesystem::create_directories(folder / "Club");
        test::TempFolder::writeFile(userFile("config.ini"), text);
        make({});
        app->initalize();
        // Whatever the user file held, the packaged size 800 x 600 and the frame time of 30 must
        // come through.
        EXPECT_EQ(app->getWidth(), 800);
        EXPECT_EQ(app->getHeight(), 600);
        EXPECT_EQ(Application::FRAME_TARGET_TIME.load(), 30);
        EXPECT_FALSE(Application::debug.load());
        // One of the files says title=Elsewhere. The title names the user folder, so accepting it
        // would move the user's files.
        EXPECT_EQ(app->getParam("title"), std::optional<std::string>("Club"));
        EXPECT_EQ(app->getUserDir(), folder / "Club");
        // One screen on the manager means the start screen was created, even where the user file
        // named an unknown type.
        EXPECT_EQ(kq::engine::ScreenManager::getInstance()->size(), 1);
        EXPECT_FALSE(std::filesystem::exists(userFile("log.txt")));
    }
    ScreenTypes::remove("test.start");
}

TEST_F(ApplicationTest, ARunUntilTheStartScreenQuitsWritesTheUserSettings) {
    test::ProbeScreen::Journal journal;
    const Application::Platform p = quitterPlatform(journal);
    // The run ends itself: the screen's first update finishes the manager, the loop stops and main
    // answers 0.
    const int status = Application::main({"screen=test.quitter", "profile=alice"}, p, services());
    ScreenTypes::remove("test.quitter");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(contains(journal, "S update"));
    EXPECT_TRUE(contains(log.lines('N'), "START"));
    EXPECT_TRUE(contains(log.lines('N'), "STOP"));
    const std::string cfg = test::TempFolder::readFile(userFile("config.ini"));
    // rfind with position 0 tests for a prefix: it finds the text at the start of the file or not
    // at all.
    EXPECT_EQ(cfg.rfind("#USER CONFIG", 0), 0u);
    EXPECT_NE(cfg.find("fullscreen=true"), std::string::npos);
    EXPECT_NE(cfg.find("profile=alice"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(
        userFile("profile/" + desktop::engine::Storage::IDtoFN("alice"))));
    // Leaving full screen gave the desktop its mode back.
    EXPECT_EQ(device->fullScreen, nullptr);
    // The loop took its pauses from the fake clock, so the run didn't wait in real time.
    EXPECT_FALSE(clock.sleeps.empty());
}

TEST_F(ApplicationTest, ASignalEndsTheRunThroughTheShutdownSavesAtAnyMoment) {
    test::ProbeScreen::Journal journal;
    Application::Platform p = quitterPlatform(journal);
    // Removes the whole user folder first, so a profile or settings file saved in an earlier part
    // of the test can't satisfy a later check.
    const auto withUserFile = [this] {
        std::filesystem::remove_all(folder / "Club");
        std::filesystem::create_directories(folder / "Club");
        test::TempFolder::writeFile(userFile("config.ini"), "profile=alice\nfullscreen=false\nkeep=1\n");
    };
    const std::vector<std::string> args = {"screen=test.asker"};

    // Before start-up: nothing is open, nothing is written, no error.
    withUserFile();
    // Requested before main() is entered: a start must honour a pending request rather than
    // discard it.
    ShutdownSignals::request(SIGTERM);
    ScreenTypes::add("test.asker", [&journal] {
        return std::shared_ptr<screen::Screen>(std::make_shared<test::ProbeScreen>("S", &journal));
    });
    EXPECT_EQ(Application::main(args, p, services()), 128 + SIGTERM);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
    EXPECT_TRUE(contains(log.lines('N'), "SIGTERM: ending"));
    EXPECT_EQ(test::TempFolder::readFile(userFile("config.ini")), "profile=alice\nfullscreen=false\nkeep=1\n");
    EXPECT_FALSE(std::filesystem::exists(userFile("profile")));
    // Clears the pending request along with the rest; otherwise the next part would end before its
    // start-up too.
    TearDown();
    SetUp();

    // While the start screen is made (the profile is open, full screen not yet read): the
    // profile is saved, and the user's window mode is kept rather than the built-in one.
    withUserFile();
    // SetUp() made a new device, so a platform built earlier would still point to the old one.
    p = quitterPlatform(journal);
    ScreenTypes::add("test.asker", [&journal] {
        ShutdownSignals::request(SIGINT);
        return std::shared_ptr<screen::Screen>(std::make_shared<test::ProbeScreen>("S", &journal));
    });
    EXPECT_EQ(Application::main(args, p, services()), 128 + SIGINT);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
    std::string cfg = test::TempFolder::readFile(userFile("config.ini"));
    // The line breaks on both sides make the check match a complete line instead of part of a
    // longer entry.
    EXPECT_NE(cfg.find("\nfullscreen=false\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("\nprofile=alice\n"), std::string::npos) << cfg;
    EXPECT_TRUE(contains(log.lines('N'), "save&close profile : alice"));
    TearDown();
    SetUp();

    // In the frame loop: the loop ends as after a closed window.
    withUserFile();
    // The journal lives as long as the test, so it is emptied to make the update checked below
    // come from this part.
    journal.clear();
    p = quitterPlatform(journal);
    ScreenTypes::add("test.asker", [&journal] {
        auto s = std::make_shared<test::ProbeScreen>("S", &journal);
        // The update asks for the end without finishing the manager, so the loop has to notice the
        // request by itself.
        s->onUpdate = [](test::ProbeScreen&) { ShutdownSignals::request(SIGTERM); };
        return std::shared_ptr<screen::Screen>(s);
    });
    EXPECT_EQ(Application::main(args, p, services()), 128 + SIGTERM);
    EXPECT_TRUE(contains(journal, "S update"));
    EXPECT_TRUE(contains(log.lines('N'), "STOP"));
    cfg = test::TempFolder::readFile(userFile("config.ini"));
    EXPECT_NE(cfg.find("\nfullscreen=false\n"), std::string::npos) << cfg;
    // An entry the program has no use for must survive the rewriting of the settings file.
    EXPECT_NE(cfg.find("\nkeep=1\n"), std::string::npos) << cfg;
    EXPECT_TRUE(std::filesystem::exists(userFile("profile/" + desktop::engine::Storage::IDtoFN("alice"))));
    ScreenTypes::remove("test.asker");
    ScreenTypes::remove("test.quitter");
}

// setLoadProgress() is the point where a reading notices the request: the same call passes before
// it and throws after it, which unwinds the reader instead of letting it finish the file.
TEST_F(ApplicationTest, AScreenBeingReadStopsAtItsNextElementOnceTheEndIsAsked) {
    make({});
    app->setLoadProgress(0.5f);
    ShutdownSignals::request(SIGTERM);
    EXPECT_THROW(app->setLoadProgress(0.6f), kq::core::Exception);
}

TEST_F(ApplicationTest, ASecondCopyOnTheSameUserFolderSaysSoAndEndsWithoutWritingThere) {
    test::ProbeScreen::Journal journal;
    const Application::Platform p = quitterPlatform(journal);
    std::vector<std::string> told;
    auto s = services();
    // Records the message instead of showing it, and answers true as a dialog that was displayed
    // would.
    s.tellPlayer = [&told](const std::string& title, const std::string& text) {
        told = {title, text};
        return true;
    };
    const std::vector<std::string> args = {"screen=test.quitter", "profile=alice", "log.to.file=true"};
    // The first copy holds the folder.
    UserFolderLock first;
    // This object plays the first copy within the same process, so the lock must also refuse a
    // second holder there.
    ASSERT_EQ(first.take(folder / "Club"), UserFolderLock::Result::TAKEN);
    const int status = Application::main(args, p, s);
    EXPECT_EQ(status, Application::STATUS_ALREADY_RUNNING);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Club is already running");
    EXPECT_NE(told[1].find(folder / "Club"), std::string::npos) << told[1];
    EXPECT_TRUE(journal.empty()) << "no screen ran";
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path())) {
        files.push_back(std::filesystem::relative(e.path(), folder.path()).string());
    }
    // log.to.file=true is among the arguments, so the absence of log.txt shows that the lock is
    // tried before the log file is opened. The iterator gives a folder before its contents, which
    // fixes the order of the two names.
    EXPECT_EQ(files, (std::vector<std::string>{"Club", "Club/instance.lock"}));
    // Once the first copy is gone the next start runs and writes as usual.
    first.release();
    // The same arguments now succeed, so the refusal came from the held lock and left nothing
    // behind that blocks a later start.
    EXPECT_EQ(Application::main(args, p, s), 0);
    ScreenTypes::remove("test.quitter");
    EXPECT_TRUE(std::filesystem::exists(userFile("log.txt")));
    EXPECT_TRUE(std::filesystem::exists(userFile("config.ini")));
}

// Pausing is undone by activation, whereas closing is final: it finishes the manager and drops the
// window.
TEST_F(ApplicationTest, DeactivationPausesAndMinimisesInFullScreenActivationResumes) {
    device->modes = {{1280, 1024, 32, 60}};
    make({});
    app->initalize();
    app->initDisplay();
    app->createWindow();
    auto manager = kq::engine::ScreenManager::getInstance();
    app->onDeactivate();
    EXPECT_TRUE(manager->paused());
    EXPECT_TRUE(contains(log.lines('N'), "SUSPEND FS"));
    app->onActivate();
    EXPECT_FALSE(manager->paused());
    app->onClose();
    EXPECT_TRUE(manager->finished());
    EXPECT_FALSE(app->getWindow());
}

// A loading screen that fails on its first update. The empty init() keeps "none.xml" from being
// read, so the exception thrown on the loader thread is the one failure in play.
class ThrowingLoading : public game::screen::Loading {
public:
    ThrowingLoading() : Loading("none.xml") {}
    void init() override {}
    void update(int64_t) override { throw kq::core::Exception("broken loading screen"); }
};

TEST_F(ApplicationTest, AFailingLoaderThreadEndsTheProgram) {
    auto s = services();
    s.makeLoading = [](const std::string&) { return std::make_shared<ThrowingLoading>(); };
    make({}, s);
    app->initalize();
    app->initDisplay();
    app->createWindow();
    app->startLoader();
    auto manager = kq::engine::ScreenManager::getInstance();
    // Waits for the thread in steps of 10 ms, at most 500 of them, about 5 seconds. A loader that
    // never stops thus fails the check below instead of hanging the test.
    for (int i = 0; i < 500 && app->loaderRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(app->loaderRunning());
    // The exception can't cross from the loader thread to the main one, so the finished manager is
    // how the frame loop learns that it must end.
    EXPECT_TRUE(manager->finished());
    EXPECT_TRUE(contains(log.lines('N'), "LOADER UPDATE STOPPED"));
}

TEST_F(ApplicationTest, OpenURLRefusesAddressesThatAreNotWebPages) {
    make({});
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-n http://x", ""}) {
        log.clear();
        app->openURL(bad);
        EXPECT_FALSE(log.lines('E').empty()) << bad;
    }
}

}  // namespace
}  // namespace kq::desktop::app

namespace kq::desktop::app {
namespace {

TEST_F(ApplicationTest, DebugKeysWorkOnlyInDebugModeAndTheStatisticsLineComesEvery101Frames) {
    make({"debug=true"});
    app->initalize();
    app->initDisplay();
    app->createWindow();
    // Sends a key press straight to the debug key handler, past the event queue; the answer tells
    // whether the key was consumed.
    auto press = [&](int32_t code) {
        return app->processDebugKeys(event::KeyEvent(std::weak_ptr<kq::core::Object>(),
                                                     event::KeyEvent::KEY_PRESSED, 0, 0, code,
                                                     event::KeyEvent::CHAR_UNDEFINED));
    };
    EXPECT_TRUE(press(event::KeyEvent::VK_F10));  // never left to the platform
    // The key isn't consumed, yet it has an effect: it turns on the statistics line that the
    // frames below wait for.
    EXPECT_FALSE(press(event::KeyEvent::VK_0));
    ASSERT_TRUE(Application::dumpFPS.load());
    log.clear();
    // 100 frames must stay silent and the next one, the 101st, writes the line. Changing the
    // interval means changing this count as well.
    for (int i = 0; i < 100; ++i) {
        app->frame(30);
    }
    EXPECT_FALSE(contains(log.lines('N'), "SAVG fdt:"));
    app->frame(30);
    EXPECT_TRUE(contains(log.lines('N'), "SAVG fdt:"));
    // With debug off, the same key must leave dumpFPS as the first press set it.
    Application::debug = false;
    EXPECT_FALSE(press(event::KeyEvent::VK_0));
    EXPECT_TRUE(Application::dumpFPS.load());  // ignored without debug
}

}  // namespace
}  // namespace kq::desktop::app
