#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/core/EventProxy.h"
#include "engine/core/Object.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"
#include "engine/core/Visible.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/VOContainer.h"

namespace kq::core {
class Animated;
class TimerAnimator;
class UpdateList;
}  // namespace kq::core
namespace kq::event {
class Event;
class KQEvent;
}  // namespace kq::event
namespace kq::ivo {
class IVObject;
}
namespace kq::vo {
class VObject;
class VOList;
}  // namespace kq::vo
namespace kq::xml {
class Attributes;
}

namespace kq::screen {

class Screen;
using ScreenPtr = std::shared_ptr<Screen>;

// The base of every screen. A screen owns its resource scope, its sound player, its task list,
// its root visual-object list and its parameter record. It is pushed on the screen stack
// (kq::engine::ScreenManager), updated and drawn by it, offered input by it, handles engine
// events in process(), and opens, switches to and closes other screens.
//
// A screen lives in a std::shared_ptr (the stack holds it; so do queue items and the screens
// it opened). Its parent link is the opener: another screen, the screen manager, or none; no
// parent means the screen is closed. An opening screen is held by the screens it opened, so
// that a screen dropped from the stack outlives its open children, which still ask whether it
// closed; the link is cleared when the child closes. The screen manager as parent is held
// weakly. (A screen that keeps a screen it opened should therefore hold it weakly, or drop it
// once that screen has closed.)
//
// Concrete screens supply init() (usually: load() of their description file) and override
// process() and the handler interfaces (kq::vo::FocusHandler, kq::event::KeyHandler,
// kq::event::MouseHandler), which dispatch() looks for.
class Screen : public core::Object,
               public core::Updatable,
               public core::EventProxy,
               public core::EventHandler,
               public core::Visible,
               public core::Timed,
               public vo::VOContainer {
public:
    static constexpr int32_t EVENT_ID_CLOSE = 0;
    static constexpr int32_t EVENT_ID_EXIT = -1;

    using VObjectPtr = std::shared_ptr<vo::VObject>;
    using IVObjectPtr = std::shared_ptr<ivo::IVObject>;
    using AnimatedPtr = std::shared_ptr<core::Animated>;
    using Tasks = std::vector<AnimatedPtr>;
    using EventPtr = std::shared_ptr<event::Event>;
    using AnimatorPtr = std::shared_ptr<core::TimerAnimator>;

    // Reads an opened screen description file into the screen: the screen description reader,
    // made with the screen's scope and parameter record and with the screen as the only
    // container on its element stack, parses the file. Its answer is the parse result. An
    // error it lets escape is logged by load(). Installed by the reader's side at start-up.
    using Builder = std::function<bool(const ScreenPtr& screen, const engine::ResourcePtr& file)>;
    static void setBuilder(Builder builder);
    static Builder getBuilder();

    Screen();
    explicit Screen(engine::DataResPtr res);
    ~Screen() override;

    // Content.
    // The root list's add.
    bool add(const VObjectPtr& vo) override;
    // A visual object goes to the root list; else an Updatable to the task list (true); else
    // false (also for null).
    virtual bool addObject(const core::ObjectPtr& object);
    // Appends to the task list; true.
    virtual bool addTask(const core::ObjectPtr& task);
    // Removes the first occurrence of that very task; answers whether it was listed.
    virtual bool removeTask(const core::ObjectPtr& task);
    bool remove(const VObjectPtr& vo) override;
    VObjectPtr getByID(int32_t id) override;
    // getByID of the 32-bit string hash of the name.
    VObjectPtr getByName(std::string_view name) override;
    VObjectPtr last() override;
    // The root list's rectangle (empty without a root list).
    virtual geom::Rectangle getRect();
    virtual float getAlpha() const;
    virtual bool setAlpha(float alpha);
    // The root list's top focus object.
    IVObjectPtr getFocus() override;
    void setFocus(const IVObjectPtr& focus) override;
    // `event` reaches the root list, and from there this screen, after `time` ms.
    virtual AnimatorPtr schedule(int64_t time, const EventPtr& event);

    // Animations: a TimerAnimator on this screen's task list that runs once forward in real
    // time for `time` ms after `delay` ms, with this screen as parent and autokill set. A null
    // task is reported by the animator ("null task adding") and skipped. Its completion event
    // reaches this screen's dispatch, hence process(), at the end.
    virtual AnimatorPtr animate(int64_t time, int64_t delay, const EventPtr& event, const Tasks& tasks);
    virtual AnimatorPtr animate(int64_t time, int64_t delay, const EventPtr& event, const AnimatedPtr& a);
    virtual AnimatorPtr animate(int64_t time, int64_t delay, const Tasks& tasks);
    virtual AnimatorPtr animate(int64_t time, const AnimatedPtr& a);
    virtual AnimatorPtr animate(int64_t time, const EventPtr& event, const Tasks& tasks);
    virtual AnimatorPtr animate(int64_t time, const Tasks& tasks);

    // Construction and initialisation.
    // setDataRes(res), then construct().
    virtual void init(const engine::DataResPtr& res);
    // The concrete screen's content; called by the screen manager's switchTo right after
    // init(res) when the screen was not yet initialised.
    virtual void init() = 0;
    // Makes the root list (parent: this screen), the task list (parent: this screen) and the
    // player (through the installed audio service; without one the screen runs silent).
    virtual void construct();
    // The root list exists.
    virtual bool initialized() const;
    // Reads the screen description file `name` into this screen: true when the scope found the
    // file and the reader read it to its end; false when it was not found, or the reading
    // stopped at an error (logged; what was built before the error stays). Either way memory is reclaimed and the screen manager's update time
    // is reset, so the time spent loading is not taken as a frame step.
    virtual bool load(const std::string& name);
    // The description files load() found for this screen, in the order they were read.
    const std::vector<std::string>& getLoadedFiles() const { return loadedFiles_; }

    virtual const engine::DataResPtr& getDataRes() const { return res_; }
    virtual void setDataRes(engine::DataResPtr res);
    virtual const std::shared_ptr<xml::Attributes>& params() const { return params_; }
    // Null when the screen has no player.
    virtual const engine::AudioPlayerPtr& player() const { return player_; }

    // Visibility, enabling, modality.
    void hide() override { setVisible(false); }
    void show() override { setVisible(true); }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool visible() const override { return visible_; }
    // Draws the root list.
    void show(core::Render& render) override;
    virtual void enable() { setEnabled(true); }
    virtual void disable() { setEnabled(false); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool enabled() const { return enabled_; }
    virtual void setModal(bool modal) { modal_ = modal; }
    virtual bool modal() const { return modal_; }

    // Running.
    // Started; the player starts; the root list drops a focus that became unusable.
    virtual void start();
    // When started: the task list, the root list, then the player.
    void update(int64_t dt) override;
    // pause(true).
    virtual void pause();
    // Not started; with `sound` the player pauses too.
    virtual void pause(bool sound);
    // Started again; a player that reports itself paused resumes.
    virtual void resume();
    virtual bool paused() const { return !started_; }
    virtual bool started() const { return started_; }
    // Not started; the player's music stops, its sound effects play on.
    virtual void stop();

    // Closing and release.
    // stop(), then deleteScreen().
    virtual void close();
    // close(), then the former parent, when it is an EventHandler, gets process(event).
    virtual void close(const std::shared_ptr<event::KQEvent>& event);
    // Clears the parent link: the screen is closed; the stack drops it at its next update.
    virtual void deleteScreen();
    virtual bool closed() const { return !getParent(); }
    bool autokill() const override { return autokill_; }
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    // Autokill, closed, and a player with nothing left to play.
    bool finished() const override;
    // The program ends after the current frame (the screen manager's finish()).
    virtual void quit();
    // The screen manager's clear().
    virtual void closeAll();
    // Clears the root list, the task list and the list of loaded files, closes the player and
    // resets the scope.
    virtual void clear();
    // Closed, and everything it owns released at once: root list, task list, player, scope.
    virtual void destroy();

    // Opening other screens. open sets the screen's parent to this screen, so it closes with
    // this one; switchTo leaves the parent to the screen manager.
    virtual void open(const ScreenPtr& screen);
    virtual void open(const ScreenPtr& screen, bool modal);
    virtual void open(const ScreenPtr& screen, bool modal, bool loader);
    virtual void switchTo(const ScreenPtr& screen);
    virtual void switchTo(const ScreenPtr& screen, bool modal);
    virtual void switchTo(const ScreenPtr& screen, bool modal, bool loader);

    // The parent: the opener, the screen manager, or null (closed).
    virtual void setParent(const core::ObjectPtr& parent);
    core::ObjectPtr getParent() const;

    // Events.
    // See the rules in the source: hidden, disabled and closed screens take nothing; engine
    // events go to process(); focus, key and mouse events to the screen's own handler
    // interfaces; input to the root list; engine and focus events on to the parent; an
    // unconsumed mouse event restores the screen's cursor.
    bool dispatch(const std::shared_ptr<event::Event>& event) override;
    // Engine event 0 closes the screen, -1 ends the program; any other id is not taken.
    bool process(const std::shared_ptr<event::KQEvent>& event) override;

    // Cursor.
    // Shows the named cursor (through this screen's scope) without keeping the name.
    void setCursor(const std::string& name);
    // Keeps `name` as this screen's cursor and shows it; none means the default cursor.
    void setDefaultCursor(std::optional<std::string> name);
    // Shows the kept cursor again.
    void setDefaultCursor();
    const std::optional<std::string>& getCursorRefName() const { return cursorRefName_; }

    // The root list and the task list (null before construct() and after destroy()).
    const std::shared_ptr<vo::VOList>& getVOList() const { return volist_; }
    const std::shared_ptr<core::UpdateList>& getTasks() const { return tasks_; }

    // Fractions of the logical screen size in pixels, as the screen manager's.
    static int32_t screenX(float f);
    static int32_t screenY(float f);

protected:
    // This screen as a shared pointer (null while it is not held by one).
    ScreenPtr self();
    // Shows the kept cursor, or the default cursor when none is kept.
    void showCursor();

    engine::DataResPtr res_;
    engine::AudioPlayerPtr player_;
    std::shared_ptr<core::UpdateList> tasks_;
    std::shared_ptr<vo::VOList> volist_;
    std::optional<std::string> cursorRefName_;
    std::vector<std::string> loadedFiles_;
    std::shared_ptr<xml::Attributes> params_;
    bool modal_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool started_ = false;
    bool autokill_ = true;

private:
    // An opening screen (held), or another owner such as the screen manager (not held).
    core::ObjectPtr opener_;
    core::ObjectWeak owner_;
};

}  // namespace kq::screen
