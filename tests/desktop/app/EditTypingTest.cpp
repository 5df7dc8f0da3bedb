// Real typing: a virtual X display, an SDL window, xdotool's key presses, and the text they
// leave in the profile file. Skipped where Xvfb or xdotool is not installed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/app/Edit.h"
#include "desktop/engine/Storage.h"
#include "engine/core/Application.h"
#include "engine/engine/Application.h"
#include "engine/ivo/VOEditBox.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "tests/desktop/support/VirtualDisplay.h"
#include "tests/support/ScopedEnv.h"
#include "headless/RecordingHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFonts.h"

extern char** environ;

// SDL's input-method support opens D-Bus and, as a library, leaves its global state to the
// program; the leak checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace kq::desktop::app {
namespace {

using test::onPath;
using test::VirtualDisplay;

// Runs a program to its end; its exit status (-1 when it could not start).
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OpenHost : public test::RecordingHost {
public:
    bool edit(const std::shared_ptr<ivo::VOEditBox>& box) override {
        field = std::dynamic_pointer_cast<Edit>(Edit::factory(Edit::sdlPlatform(), {})(box, {}));
        field->activate();
        return true;
    }

    std::shared_ptr<Edit> field;
};

TEST(EditTypingTest, KeysTypedIntoTheWindowReachTheProfile) {
    if (!onPath("Xvfb") || !onPath("xdotool")) {
        GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    test::ScopedEnv env;
    env.set("DISPLAY", display.name());
    env.set("SDL_VIDEODRIVER", "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("kq typing field", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    test::TempFolder home;
    auto storage = desktop::engine::Storage::init(home.path());
    ASSERT_TRUE(storage->setProfile("player"));
    vo::ScreenSize::set(320, 200);
    test::TestFonts fonts;
    fonts.add("edit", 10, 20);
    auto host = std::make_shared<OpenHost>();
    kq::engine::Application::Init(host);
    xml::Attributes a;
    a.set("font", "edit");
    a.set("storage", "name");
    a.set("length", "8");
    auto box = std::dynamic_pointer_cast<ivo::VOEditBox>(xml::VOFactory::Create("editbox", a, nullptr));
    auto list = std::make_shared<vo::VOList>();
    list->add(box);
    box->set(std::string("old"));
    ASSERT_TRUE(box->activate());

    // Map the window, give it the keyboard, then type: "Bob", a mistake taken back, Enter.
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
    }
    EXPECT_EQ(run({"xdotool", "search", "--sync", "--name", "kq typing field", "windowfocus", "--sync"}), 0);
    EXPECT_EQ(run({"xdotool", "type", "--delay", "20", "Bobx"}), 0);
    EXPECT_EQ(run({"xdotool", "key", "--delay", "20", "BackSpace", "Return"}), 0);

    // Feed what arrived to the field as the window does, until Enter closes it (bounded,
    // so a lost key fails the check below instead of hanging).
    SDL_Event e;
    for (int i = 0; i < 400 && box->isActive(); ++i) {
        while (SDL_PollEvent(&e)) {
            if (host->field->isActive()) {
                host->field->handleEvent(e);
            }
        }
        SDL_Delay(5);
    }
    EXPECT_FALSE(box->isActive());
    EXPECT_EQ(box->getString(), "Bob");
    storage->save();

    // The profile file on disk holds the typed text.
    desktop::engine::Storage reread(home.path());
    ASSERT_TRUE(reread.setProfile("player"));
    EXPECT_EQ(reread.read("User", "name"), "Bob");

    kq::engine::Application::Reset();
    desktop::engine::Storage::shutdown();
    vo::ScreenSize::set(0, 0);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
}  // namespace kq::desktop::app
