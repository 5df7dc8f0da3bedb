#include "desktop/app/UserFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace kq::desktop::app {
namespace {

namespace fs = std::filesystem;
using Result = UserFolderLock::Result;

TEST(UserFolderLockTest, OneHolderAtATimeUntilItLetsGo) {
    test::TempFolder folder;
    const std::string user = folder / "user";
    struct Step {
        const char* what;
        int who;  // which of the three locks acts
        bool take;  // take, else release
        Result expected;
    };
    const Step steps[] = {
        {"the first take creates the folder and holds it", 0, true, Result::TAKEN},
        {"a second holder is refused", 1, true, Result::BUSY},
        {"so is a third", 2, true, Result::BUSY},
        {"taking again what one holds keeps it held", 0, true, Result::TAKEN},
        {"still busy for the others", 1, true, Result::BUSY},
        {"released", 0, false, Result::TAKEN},
        {"now the second gets it", 1, true, Result::TAKEN},
        {"and the first is refused", 0, true, Result::BUSY},
    };
    UserFolderLock locks[3];
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.take) {
            EXPECT_EQ(locks[s.who].take(user), s.expected);
            EXPECT_EQ(locks[s.who].held(), s.expected == Result::TAKEN);
            EXPECT_EQ(locks[s.who].error().empty(), s.expected == Result::TAKEN);
        } else {
            locks[s.who].release();
            EXPECT_FALSE(locks[s.who].held());
        }
    }
    EXPECT_TRUE(fs::is_regular_file(user + "/" + UserFolderLock::FILE_NAME));
    EXPECT_EQ(fs::file_size(user + "/" + UserFolderLock::FILE_NAME), 0u) << "nothing is written";
    // A holder that ends lets go; so does a moved-from one.
    {
        UserFolderLock moved = std::move(locks[1]);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(locks[1].held());
        EXPECT_EQ(locks[2].take(user), Result::BUSY);
    }
    EXPECT_EQ(locks[2].take(user), Result::TAKEN);
}

TEST(UserFolderLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    test::TempFolder folder;
    const std::string user = folder / "user";
    fs::create_directories(user);
    const std::string target = folder / "elsewhere";
    fs::create_symlink(target, user + "/" + UserFolderLock::FILE_NAME);
    UserFolderLock lock;
    EXPECT_EQ(lock.take(user), Result::UNAVAILABLE);
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find(UserFolderLock::FILE_NAME), std::string::npos) << lock.error();
    EXPECT_FALSE(fs::exists(target)) << "the link's target was created";
}

// Another process holds the lock file as a running copy would, and is killed
// with SIGKILL: the lock goes with it.
TEST(UserFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    if (access("/usr/bin/flock", X_OK) != 0) {
        GTEST_SKIP() << "needs flock(1)";
    }
    test::TempFolder folder;
    const std::string user = folder / "user";
    fs::create_directories(user);
    std::string file = user + "/" + UserFolderLock::FILE_NAME;
    // One process: the shell opens the file, locks it (waiting while this test holds it for
    // a moment) and becomes the sleep that holds it.
    std::vector<std::string> args = {"/bin/sh", "-c", "exec 9>>\"$0\" && flock 9 && exec sleep 60", file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // A failed check below leaves no holder behind.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    UserFolderLock lock;
    Result got = Result::TAKEN;
    // Each take the other process loses makes it wait again, and on a loaded machine it may not
    // run for a while after a release: the pauses grow, up to about 20 s in all.
    for (int i = 0; i < 200; ++i) {
        got = lock.take(user);
        if (got == Result::BUSY) break;
        lock.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10 + i * 2, 200)));
    }
    ASSERT_EQ(got, Result::BUSY) << "the other process never held the lock";
    // The lock is seen as soon as flock(1) took it, but flock shares the locked file with the
    // shell until it has ended; only once the shell has become the sleep is the killed process
    // the one holder.
    bool sleeping = false;
    for (int i = 0; i < 400 && !sleeping; ++i) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        sleeping = std::getline(comm, name) && name == "sleep";
        if (!sleeping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sleeping) << "the holder never became the sleep";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reaper.pid = 0;
    EXPECT_EQ(lock.take(user), Result::TAKEN);
}

}  // namespace
}  // namespace kq::desktop::app
