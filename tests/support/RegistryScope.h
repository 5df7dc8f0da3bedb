#pragma once

#include <memory>

namespace kq::engine {
class ScreenManager;
}

namespace kq::test {

// Gives one test fresh process-wide registries and leaves none of its own behind. On entry:
// the event queue is emptied, a new screen manager installed and the sound settings are at
// their defaults. On leaving: the event queue is emptied again, and the screen manager, the
// host, the audio player, the cursor and resource services and the languages are reset, the
// sound settings put back and the screen builder removed. Declare it as a fixture's last
// member: it then resets while the other members (journals the screens write into, captured
// logs) are still alive, as a TearDown would.
class RegistryScope {
public:
    RegistryScope();
    ~RegistryScope();
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

    // The screen manager installed on entry.
    const std::shared_ptr<engine::ScreenManager>& manager() const { return manager_; }

private:
    std::shared_ptr<engine::ScreenManager> manager_;
};

}  // namespace kq::test
