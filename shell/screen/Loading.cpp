/*
 * Shows a loading screen whose progress object can be driven while it is drawn and updated. One
 * mutex serialises init, setProgress, show and update; being recursive, it lets a thread already
 * holding it enter another of them.
 */
#include "shell/screen/Loading.h"

#include "engine/core/Animated.h"
#include "engine/core/Log.h"
#include "engine/vo/VObject.h"

namespace game::screen {

void Loading::init() {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    XMLScreen::init();
    // Cleared first, so that loading again without a progress object leaves null and setProgress
    // does nothing.
    progress.reset();
    const auto vo = getByName("progress");
    if (!vo) {
        return;
    }
    progress = std::dynamic_pointer_cast<kq::core::Animated>(vo);
    if (!progress) {
        kq::core::Log::error(this, "the object \"progress\" cannot show a progress rate");
    }
}

void Loading::setProgress(float rate) {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (const auto p = progress) {
        p->animate(rate);
    }
}

void Loading::show(kq::core::Render& render) {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    XMLScreen::show(render);
}

void Loading::update(int64_t dt) {
    const std::lock_guard<std::recursive_mutex> guard(mutex_);
    XMLScreen::update(dt);
}

}  // namespace game::screen
