// An X protocol error while the window-event thread runs SDL's X11 video: a request on a
// window that no longer exists, as when the window manager destroys the frame around the
// game's window while SDL asks for the frame's position. Xlib's own handler would end the
// program with status 1; the program's handler logs it and the program goes on.
#include "desktop/app/EventThread.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/desktop/support/VirtualDisplay.h"
#include "headless/LogCapture.h"
#include "tests/support/ScopedEnv.h"

namespace kq::desktop::app {
namespace {

// Runs in a child process of its own, so that Xlib ending the program fails this case alone.
// What it returns says how far it came (0: the error was logged as a warning). The child
// exits after the display and the thread are gone: std::exit skips the locals' destructors,
// and a virtual display left running would hold the case's pipe open.
int provokeBadWindow() {
    test::VirtualDisplay display;
    if (display.name().empty()) return 2;
    test::ScopedEnv env;
    env.set("DISPLAY", display.name());
    env.set("SDL_VIDEODRIVER", "x11");
    test::LogCapture log;
    EventThread events;
    if (!events.start({}, {})) return 3;
    Display* x = XOpenDisplay(display.name().c_str());
    if (x == nullptr) return 4;
    const Window root = DefaultRootWindow(x);
    const Window gone = XCreateSimpleWindow(x, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x, gone);
    int at_x = 0;
    int at_y = 0;
    Window child = 0;
    XTranslateCoordinates(x, gone, root, 0, 0, &at_x, &at_y, &child);
    XSync(x, False);
    XCloseDisplay(x);
    events.stop();
    const std::string text = log.text();
    return text.find("[W] : X11 : protocol error BadWindow") != std::string::npos &&
                   text.find("of request 40.0") != std::string::npos
               ? 0
               : 5;
}

TEST(XProtocolErrorsTest, ABadWindowIsAWarningAndTheProgramGoesOn) {
    if (!test::onPath("Xvfb")) {
        GTEST_SKIP() << "needs Xvfb";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(provokeBadWindow()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kq::desktop::app
