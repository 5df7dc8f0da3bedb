#include "desktop/app/EventThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/support/ScopedEnv.h"

namespace kq::desktop::app {
namespace {

// The window-event thread needs the screen manager's lock to post input while the main
// thread, holding that lock, waits for a window request: the request must still run.
TEST(EventThreadTest, ARequestFromALockHolderRunsWhileTheEventThreadWaitsForTheLock) {
    test::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "dummy");
    EventThread events;
    ASSERT_TRUE(events.start({}, {}));
    std::recursive_mutex screens;
    std::atomic<bool> posted{false};
    bool requested = false;
    {
        std::unique_lock held(screens);
        events.post([&] {
            auto lock = events.lockServicing(screens);
            posted = true;
        });
        events.call([&] {
            EXPECT_TRUE(events.onThread());
            requested = true;
        });
        EXPECT_TRUE(requested);
        EXPECT_FALSE(posted.load());
    }
    // The call from the thread itself runs at once; an exception comes back to the caller.
    EXPECT_THROW(events.call([] { throw std::runtime_error("refused"); }), std::runtime_error);
    events.stop();
    EXPECT_TRUE(posted.load());
}

}  // namespace
}  // namespace kq::desktop::app
