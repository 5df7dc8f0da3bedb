#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/EventProxy.h"
#include "engine/core/Object.h"
#include "engine/core/UpdateList.h"
#include "engine/core/Updatable.h"
#include "engine/core/Visible.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Vector.h"

namespace kq::screen {
class Screen;
}

namespace kq::engine {

// The screen stack and the engine's per-frame entry point. The desktop frame loop calls
// updateTo once per frame with the clock time and draws through show(render); start-up sets
// the logical screen size and pushes the first screen with switchTo; screens open and close
// one another through it.
//
// Each frame drains the event queue, offers input to the screens from the top down, drops
// closed screens, updates the screens that no modal screen hides, and runs the manager's own
// task list. The step is capped at 100 ms.
//
// One process-wide instance, made on first use; Reset() clears it (getInstance() is then null
// until Init installs another, which only a host that rebuilds the engine, or a test, does).
//
// Threads: the manager takes no lock of its own. The desktop layer holds lock() around every
// frame (updateTo and drawing) and while its window thread posts input or pauses and resumes,
// so a frame never interleaves with those calls; the lock is re-entrant. finished() and
// paused() are read by other threads without it.
class ScreenManager : public core::Object,
                      public core::Updatable,
                      public core::EventProxy,
                      public core::Visible {
public:
    using ScreenPtr = std::shared_ptr<screen::Screen>;
    // Longest step an update gets (a stalled frame never makes a larger one).
    static constexpr int64_t MAX_STEP = 100;

    // Managers live in a std::shared_ptr (screens keep a weak link to theirs).
    ScreenManager();
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // The instance (null only after Reset).
    static std::shared_ptr<ScreenManager> getInstance();
    static void Reset();
    // Installs a manager as the instance.
    static void Init(std::shared_ptr<ScreenManager> manager);
    // The logical screen size, stored in the instance (and published to the scene graph's
    // relative sizes).
    static void setScreenSize(int32_t w, int32_t h);
    static int32_t getScreenWidth();
    static int32_t getScreenHeight();
    // The fraction f of the logical width (height) in pixels: f * width in single precision,
    // truncated toward zero (NaN gives 0, out-of-range values saturate).
    static int32_t screenX(float f);
    static int32_t screenY(float f);

    // Appends to the manager's own task list; true.
    virtual bool addTask(const core::ObjectPtr& task);
    // Takes screens off the top, each told LOST, until `target` is on top; the new top is told
    // GET. The removed screens are neither closed nor stopped. True when `target` is then on
    // top; when it was not on the stack the stack is left empty (the program does not end).
    virtual bool backTo(const ScreenPtr& target);
    // The same, up to the first screen from the top that `matches`.
    virtual bool backTo(const std::function<bool(const screen::Screen&)>& matches);
    // The same, up to the first screen of type T or a type derived from it.
    template <class T>
    bool backTo() {
        return backTo(std::function<bool(const screen::Screen&)>(
            [](const screen::Screen& s) { return dynamic_cast<const T*>(&s) != nullptr; }));
    }
    // Closes every screen from the bottom up and empties the stack; finished is not changed.
    virtual void clear();
    virtual void clearTasks();
    // Whether that very object is on the stack.
    virtual bool contains(const core::ObjectPtr& object) const;
    // Offers input (key and mouse events) to the screens from the top down, skipping finished
    // screens and the event's source; a modal screen ends the search, taken or not. Any other
    // event is not taken.
    bool dispatch(const std::shared_ptr<event::Event>& event) override;
    // One note line per screen, bottom up: "closed=true" or "closed=false".
    virtual void dump();
    // The program ends after the current frame.
    virtual void finish();
    virtual bool finished() const { return finished_.load(); }
    virtual const geom::Rectangle& getDirtyRect() const { return dirtyRect_; }
    void hide() override {}
    // Requests a partial redraw: an InvalidateHandler parent takes it over, otherwise the
    // dirty rectangle grows to hold it.
    virtual void invalidate(int32_t x, int32_t y, int32_t w, int32_t h);
    virtual void invalidate(const geom::Rectangle& rect);
    virtual bool invalidated() const;
    // Paused, then the top screen pauses.
    virtual void pause();
    virtual bool paused() const { return paused_.load(); }
    // Removes the first occurrence of that screen; nothing else.
    virtual bool remove(const ScreenPtr& screen);
    // clear(), then not finished.
    virtual void reset();
    // The next updateTo only records the time.
    virtual void resetUpdateTime();
    // Not paused, the update time reset, then the top screen resumes.
    virtual void resume();
    virtual void setParent(const core::ObjectPtr& parent);
    void show() override {}
    // Draws the visible screens from the bottom up.
    void show(core::Render& render) override;
    virtual int32_t size() const;
    // switchTo(screen, false, true).
    virtual void switchTo(const ScreenPtr& screen);
    // Pushes a screen (building it first when it is not initialised) and starts it; see the
    // source for the order of the steps.
    virtual void switchTo(const ScreenPtr& screen, bool modal, bool loader);
    // The top screen, or null.
    virtual ScreenPtr top() const;
    // Drops closed screens, updates the screens down to the first modal one, runs the tasks.
    void update(int64_t dt) override;
    // Once per frame: drains the event queue and updates by the step since the last call.
    virtual void updateTo(int64_t now);
    // The dirty rectangle's size becomes 0 (its position stays).
    virtual void validate();
    bool visible() const override { return true; }

    // Drops each screen that is closed or whose opener is closed, from the top down; after
    // each drop the new top screen is told GET, and an emptied stack finishes the program.
    void checkClosedScreens();

    // The lock the desktop layer holds around a frame and around posting input.
    std::recursive_mutex& lock() const { return lock_; }

    core::ObjectPtr getParent() const { return parent_.lock(); }
    const core::UpdateList& getTasks() const { return tasks_; }
    int64_t getLastUpdateTime() const { return lastUpdateTime_.load(); }

private:
    // Screen i, or null when i is outside the stack.
    ScreenPtr at(int32_t i) const;
    // Removes that very screen; answers whether it was on the stack.
    bool removeScreen(const screen::Screen* screen);
    // Sends a new focus event of that type, with the screen as source, to the screen.
    static void sendFocus(const ScreenPtr& screen, int32_t type);
    template <class Stop>
    bool backToWhere(Stop stop);

    std::atomic<int32_t> screenWidth_{0};
    std::atomic<int32_t> screenHeight_{0};
    std::atomic<int64_t> lastUpdateTime_{-1};
    util::Vector<screen::Screen> list_;
    core::UpdateList tasks_;
    geom::Rectangle dirtyRect_;
    // The optional owner, only asked by invalidate; not held.
    core::ObjectWeak parent_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> paused_{false};
    mutable std::recursive_mutex lock_;
};

}  // namespace kq::engine
