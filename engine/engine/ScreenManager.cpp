/*
 * Keeps the stack of open screens and drives it through each frame. switchTo builds a screen,
 * moves the focus and pushes it; updateTo then drains queued events, works out a capped time step
 * and hands it to update, which first drops closed screens and then walks the stack from the top.
 * dispatch walks the same way for input, while show draws from the bottom. The stack may change
 * inside screen callbacks, so the loops fetch by index through at(), which answers null outside
 * the stack. A lastUpdateTime_ of -1 means that no time base exists yet.
 */
#include "engine/engine/ScreenManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ServiceInstance.h"
#include "engine/event/Event.h"
#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/UpEvent.h"
#include "engine/screen/InvalidateHandler.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"

namespace kq::engine {

namespace {

// The process-wide manager, made on first use.
struct InstanceSlot : ServiceInstance<ScreenManager> {
    InstanceSlot() { set(std::make_shared<ScreenManager>()); }
};

// The constructor installs the manager just once, when the static is made. After Reset the slot
// therefore stays empty until Init fills it, and the static getters have to cope with a null
// instance.
InstanceSlot& slot() {
    static InstanceSlot instance;
    return instance;
}

// Hands the loading overlay's stop to the host also when building a screen fails.
class LoaderBracket {
public:
    explicit LoaderBracket(bool loader) : loader_(loader) {
        if (loader_) {
            if (const auto host = Application::getInstance()) {
                host->startLoader();
            }
        }
    }
    ~LoaderBracket() { stop(); }
    LoaderBracket(const LoaderBracket&) = delete;
    LoaderBracket& operator=(const LoaderBracket&) = delete;

    void stop() {
        // Clearing the flag while reading it makes stop() run once: after switchTo has called it,
        // the destructor does nothing.
        if (std::exchange(loader_, false)) {
            if (const auto host = Application::getInstance()) {
                host->stopLoader();
            }
        }
    }

private:
    bool loader_;
};

// Elapsed time that saturates instead of overflowing. With last = -1 and the largest int64 as now,
// the true difference does not fit, and since now is not below last the maximum is returned.
int64_t stepBetween(int64_t last, int64_t now) {
    int64_t dt = 0;
    if (__builtin_sub_overflow(now, last, &dt)) {
        return now < last ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return dt;
}

}  // namespace

ScreenManager::ScreenManager() : tasks_(10) {}

ScreenManager::~ScreenManager() = default;

// ---- statics ----

std::shared_ptr<ScreenManager> ScreenManager::getInstance() { return slot().get(); }

void ScreenManager::Reset() { slot().reset(); }

void ScreenManager::Init(std::shared_ptr<ScreenManager> manager) { slot().set(std::move(manager)); }

// Without an instance the size reaches only vo::ScreenSize, and the getters below then answer 0.
void ScreenManager::setScreenSize(int32_t w, int32_t h) {
    if (const auto manager = getInstance()) {
        manager->screenWidth_ = w;
        manager->screenHeight_ = h;
    }
    vo::ScreenSize::set(w, h);
}

int32_t ScreenManager::getScreenWidth() {
    const auto manager = getInstance();
    return manager ? manager->screenWidth_.load() : 0;
}

int32_t ScreenManager::getScreenHeight() {
    const auto manager = getInstance();
    return manager ? manager->screenHeight_.load() : 0;
}

// At a width of 1023, 0.5 gives 511.5 and so pixel 511.
int32_t ScreenManager::screenX(float f) {
    const float pixels = f * static_cast<float>(getScreenWidth());
    return util::Numbers::toInt(static_cast<double>(pixels));
}

int32_t ScreenManager::screenY(float f) {
    const float pixels = f * static_cast<float>(getScreenHeight());
    return util::Numbers::toInt(static_cast<double>(pixels));
}

// ---- the stack ----

ScreenManager::ScreenPtr ScreenManager::at(int32_t i) const {
    const auto guard = list_.lock();
    return i >= 0 && i < list_.size() ? list_.get(i) : nullptr;
}

// Searches from the top, unlike remove(). If A was pushed twice, as A, B, A, this leaves A, B
// while remove() leaves B, A.
bool ScreenManager::removeScreen(const screen::Screen* screen) {
    const auto guard = list_.lock();
    for (int32_t i = list_.size() - 1; i >= 0; --i) {
        if (list_.get(i).get() == screen) {
            list_.remove(i);
            return true;
        }
    }
    return false;
}

ScreenManager::ScreenPtr ScreenManager::top() const { return list_.last(); }

int32_t ScreenManager::size() const { return list_.size(); }

bool ScreenManager::contains(const core::ObjectPtr& object) const {
    const auto guard = list_.lock();
    for (int32_t i = 0; i < list_.size(); ++i) {
        // Both sides are compared as Object pointers, so the test is for identity and not for
        // equal content.
        if (static_cast<const core::Object*>(list_.get(i).get()) == object.get()) {
            return true;
        }
    }
    return false;
}

bool ScreenManager::remove(const ScreenPtr& screen) {
    const auto guard = list_.lock();
    for (int32_t i = 0; i < list_.size(); ++i) {
        if (list_.get(i) == screen) {
            list_.remove(i);
            return true;
        }
    }
    return false;
}

void ScreenManager::sendFocus(const ScreenPtr& screen, int32_t type) {
    if (screen) {
        screen->dispatch(std::make_shared<event::FocusEvent>(screen, type));
    }
}

// Each screen is taken off under the list lock but closed after the lock is released, so its
// close() may use the stack and no longer finds that entry. The emptiness test runs again each
// round, so a screen pushed by a close() is closed too.
void ScreenManager::clear() {
    for (;;) {
        ScreenPtr bottom;
        {
            const auto guard = list_.lock();
            if (list_.isEmpty()) {
                break;
            }
            bottom = list_.remove(0);
        }
        if (bottom) {
            bottom->close();
        }
    }
    list_.clear();
    Application::GC();
}

void ScreenManager::reset() {
    clear();
    finished_ = false;
}

// From here on switchTo ignores new screens until reset() clears the flag.
void ScreenManager::finish() { finished_ = true; }

void ScreenManager::pause() {
    paused_ = true;
    if (const auto screen = top()) {
        screen->pause();
    }
}

void ScreenManager::resume() {
    paused_ = false;
    // Keeps the pause out of the frame step: after a break of 5000 ms the next updateTo only
    // records the time, and the one after it measures from there.
    lastUpdateTime_ = -1;
    if (const auto screen = top()) {
        screen->resume();
    }
}

void ScreenManager::resetUpdateTime() { lastUpdateTime_ = -1; }

bool ScreenManager::addTask(const core::ObjectPtr& task) {
    tasks_.add(task);
    return true;
}

void ScreenManager::clearTasks() { tasks_.clear(); }

void ScreenManager::setParent(const core::ObjectPtr& parent) { parent_ = parent; }

void ScreenManager::dump() {
    for (int32_t i = 0; i < size(); ++i) {
        if (const auto screen = at(i)) {
            core::Log::note(screen.get(), std::string("closed=") + (screen->closed() ? "true" : "false"));
        }
    }
}

// ---- switching ----

void ScreenManager::switchTo(const ScreenPtr& screen) { switchTo(screen, false, true); }

void ScreenManager::switchTo(const ScreenPtr& screen, bool modal, bool loader) {
    if (finished_ || !screen) {
        return;
    }
    LoaderBracket overlay(loader);
    // Read before init(), which may itself change the stack; LOST goes to the screen that was on
    // top when the switch began.
    const ScreenPtr previous = top();
    // A parent set earlier is kept. It matters later: checkClosedScreens drops a screen whose
    // parent is a closed screen, which a manager as parent can never be.
    if (!screen->getParent()) {
        screen->setParent(weak_from_this().lock());
    }
    screen->setModal(modal);
    // A screen its opener has built already keeps its scope and content.
    if (!screen->initialized()) {
        Application::GC();
        screen->init(std::make_shared<DataRes>());
        screen->init();
        // What the building prefetched and did not take is not kept.
        if (const auto data = DataManager::getInstance()) {
            data->dropPrefetched();
        }
        Application::GC();
    }
    // Its init() may have closed it: then it is pushed (the next update drops it) but neither
    // told about the focus nor started.
    const bool open = !screen->closed();
    if (open) {
        sendFocus(previous, event::FocusEvent::TYPE::LOST);
        sendFocus(screen, event::FocusEvent::TYPE::GET);
    }
    // The overlay goes before the push and start(). If init() throws, this line is not reached and
    // the destructor stops the overlay.
    overlay.stop();
    // The focus events were sent before this push, so their handlers see the stack without it.
    list_.add(screen);
    if (open) {
        screen->start();
    }
    // The time spent building is no frame step.
    lastUpdateTime_ = -1;
}

bool ScreenManager::backTo(const ScreenPtr& target) {
    return backToWhere([&target](const ScreenPtr& s) { return s == target; });
}

// An empty function matches nothing, so it empties the stack and answers false.
bool ScreenManager::backTo(const std::function<bool(const screen::Screen&)>& matches) {
    return backToWhere([&matches](const ScreenPtr& s) { return matches && matches(*s); });
}

// Asks for the top again each round, since a LOST handler may change the stack. With A, B, C and
// target A, C and then B are told LOST and removed, A is told GET, and the result is true. A
// target already on top is still told GET.
template <class Stop>
bool ScreenManager::backToWhere(Stop stop) {
    for (ScreenPtr screen = top(); screen && !stop(screen); screen = top()) {
        sendFocus(screen, event::FocusEvent::TYPE::LOST);
        // Removed by identity, not as the last entry, because the handler may have pushed another
        // screen above it.
        removeScreen(screen.get());
    }
    const ScreenPtr now = top();
    if (now) {
        sendFocus(now, event::FocusEvent::TYPE::GET);
    }
    Application::GC();
    return now && stop(now);
}

// ---- the frame ----

void ScreenManager::updateTo(int64_t now) {
    // Without a time base there is no step to measure, so this frame updates nothing and leaves
    // the event queue undrained.
    if (lastUpdateTime_.load() < 0) {
        lastUpdateTime_ = now;
        return;
    }
    // Items whose handler is interactive go to it, everything else to this manager. A handler
    // that throws is logged and the drain goes on.
    event::Events::dispatch(std::shared_ptr<core::EventProxy>(std::shared_ptr<void>(), this));
    // Read again: a switch or a resume made by an event has reset it, and this frame then
    // takes the full step.
    const int64_t dt = stepBetween(lastUpdateTime_.load(), now);
    // A clock that stands still or runs backwards gives no update. If an event reset the base to
    // -1 and now is 5000, the step is 5001 and is cut to 100.
    if (dt > 0) {
        update(std::min(dt, MAX_STEP));
    }
    // In every case, so that a reset made during update itself changes nothing.
    lastUpdateTime_ = now;
}

// Closed screens go first so that they get no further update. The tasks run at the end whether or
// not a modal screen cut the walk short.
void ScreenManager::update(int64_t dt) {
    checkClosedScreens();
    for (int32_t i = size() - 1; i >= 0; --i) {
        const ScreenPtr screen = at(i);
        // An earlier update in this loop may have shortened the stack below i.
        if (!screen) {
            continue;
        }
        screen->update(dt);
        if (screen->modal()) {
            break;
        }
    }
    tasks_.update(dt);
}

void ScreenManager::checkClosedScreens() {
    // The second bound ends the walk when a GET handler has shrunk the stack below i.
    for (int32_t i = size() - 1; i >= 0 && i < size(); --i) {
        const ScreenPtr screen = at(i);
        if (!screen) {
            continue;
        }
        bool drop = screen->closed();
        if (!drop) {
            // Only the direct opener counts.
            const auto opener = std::dynamic_pointer_cast<screen::Screen>(screen->getParent());
            drop = opener && opener->closed();
        }
        if (!drop) {
            continue;
        }
        {
            // The screen may have moved since it was read, so its position is checked again under
            // the lock before removing by index.
            const auto guard = list_.lock();
            if (at(i) == screen) {
                list_.remove(i);
            } else {
                removeScreen(screen.get());
            }
        }
        // Dropping the last screen here ends the program, whereas clear() and backTo leave
        // finished_ alone.
        if (list_.isEmpty()) {
            parent_.reset();
            finished_ = true;
            break;
        }
        // Sent after each drop, so a screen can get GET twice without a LOST between. With A, B, C
        // where B and C are closed, B is told GET after C goes, then is dropped itself, and A is
        // told GET.
        sendFocus(top(), event::FocusEvent::TYPE::GET);
    }
}

bool ScreenManager::dispatch(const std::shared_ptr<event::Event>& event) {
    if (!event || dynamic_cast<const event::UpEvent*>(event.get()) == nullptr) {
        return false;
    }
    const core::ObjectPtr source = event->getSource();
    for (int32_t i = size() - 1; i >= 0; --i) {
        const ScreenPtr screen = at(i);
        // This skip comes before the modal test, so a modal screen that is finished, or is the
        // source, does not block those below.
        if (!screen || screen->finished() || static_cast<const core::Object*>(screen.get()) == source.get()) {
            continue;
        }
        if (screen->dispatch(event)) {
            return true;
        }
        // A modal screen ends the search, whether it took the event or not.
        if (screen->modal()) {
            return true;
        }
    }
    return false;
}

// Later screens paint over earlier ones. Modality plays no part: screens below a modal one get no
// update but are still drawn.
void ScreenManager::show(core::Render& render) {
    for (int32_t i = 0; i < size(); ++i) {
        const ScreenPtr screen = at(i);
        if (screen && screen->visible()) {
            screen->show(render);
        }
    }
}

// ---- partial redraw ----

void ScreenManager::invalidate(int32_t x, int32_t y, int32_t w, int32_t h) {
    const core::ObjectPtr owner = parent_.lock();
    if (auto* handler = dynamic_cast<screen::InvalidateHandler*>(owner.get())) {
        handler->invalidate(x, y, w, h);
        return;
    }
    // An empty rectangle is replaced, not grown, because validate() leaves its old position behind
    // and growing would pull that point in. Otherwise two opposite corners are added: 10,10 sized
    // 20x20 plus 50,40 sized 5x5 spans 10,10 to 55,45.
    if (dirtyRect_.isEmpty()) {
        dirtyRect_.setBounds(x, y, w, h);
    } else {
        dirtyRect_.add(x, y);
        dirtyRect_.add(util::Numbers::wrapAdd(x, w), util::Numbers::wrapAdd(y, h));
    }
}

void ScreenManager::invalidate(const geom::Rectangle& rect) { invalidate(rect.x, rect.y, rect.width, rect.height); }

bool ScreenManager::invalidated() const { return !dirtyRect_.isEmpty(); }

void ScreenManager::validate() { dirtyRect_.setSize(0, 0); }

}  // namespace kq::engine
