/*
 * Starts xdg-open for a web address and returns without waiting for it, so true means only that
 * the opener was started.
 */
#include "desktop/app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

extern char** environ;

namespace kq::desktop::app {

using kq::core::Log;

bool UrlOpener::open(const std::string& url, const kq::core::Object* source) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        Log::error(source, "openURL: only http and https addresses are opened: " + url);
        return false;
    }
    std::string opener = "xdg-open";
    std::vector<char*> argv{opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::error(source, "openURL: cannot start " + opener + " (" + std::to_string(rc) + ")");
        return false;
    }
    // Reap it off the calling thread.
    std::thread([pid] {
        int status = 0;
        // Without this wait the finished opener would stay a zombie process for as long as the
        // program runs.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace kq::desktop::app
