/*
 * Runs one screen: its object list, its task list, its audio player and its link to the screen or
 * owner that opened it. construct() makes the three parts, load() fills the screen through the
 * installed builder, and start() lets update() drive tasks, objects and player in that order.
 * dispatch() offers an event to the screen itself before passing it to the objects or the parent.
 * clear() empties the parts but keeps them, while destroy() also lets them go, after which calls
 * on the missing parts do nothing or answer a default.
 */
#include "engine/screen/Screen.h"

#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/core/UpdateList.h"
#include "engine/engine/Application.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/DownEvent.h"
#include "engine/event/Event.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/KeyHandler.h"
#include "engine/event/MouseEvent.h"
#include "engine/event/MouseHandler.h"
#include "engine/event/UpEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/util/Utf16.h"
#include "engine/vo/FocusHandler.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"

namespace kq::screen {

namespace {

// The mutex and the builder are function statics made on first use, so a builder can be set even
// while other globals are still being initialised.
std::mutex& builderMutex() {
    static std::mutex mutex;
    return mutex;
}

Screen::Builder& builderSlot() {
    static Screen::Builder builder;
    return builder;
}

}  // namespace

void Screen::setBuilder(Builder builder) {
    std::lock_guard guard(builderMutex());
    builderSlot() = std::move(builder);
}

Screen::Builder Screen::getBuilder() {
    std::lock_guard guard(builderMutex());
    // Handed out as a copy, so load() runs the builder without holding the lock, and a builder set
    // meanwhile does not disturb a reading in progress.
    return builderSlot();
}

Screen::Screen() : params_(std::make_shared<xml::Attributes>()) {}

Screen::Screen(engine::DataResPtr res) : res_(std::move(res)), params_(std::make_shared<xml::Attributes>()) {}

Screen::~Screen() = default;

// Null while no shared pointer holds the screen, for example inside its constructor.
ScreenPtr Screen::self() { return std::static_pointer_cast<Screen>(weak_from_this().lock()); }

// ---- content ----

bool Screen::add(const VObjectPtr& vo) {
    // The local copy keeps the list alive for the length of the call, even when the call leads to
    // destroy(), which empties volist_. The other methods here copy their part for the same
    // reason.
    const auto list = volist_;
    return list && vo && list->add(vo);
}

bool Screen::addObject(const core::ObjectPtr& object) {
    // The order matters for an object that is both drawable and updatable: it goes into the object
    // list only and is not added as a task too. Null fails both casts and answers false.
    if (auto vo = std::dynamic_pointer_cast<vo::VObject>(object)) {
        return add(vo);
    }
    if (dynamic_cast<core::Updatable*>(object.get()) != nullptr) {
        return addTask(object);
    }
    return false;
}

bool Screen::addTask(const core::ObjectPtr& task) {
    if (const auto tasks = tasks_) {
        tasks->add(task);
    }
    return true;
}

bool Screen::removeTask(const core::ObjectPtr& task) {
    const auto tasks = tasks_;
    return tasks && tasks->removeObject(task.get());
}

bool Screen::remove(const VObjectPtr& vo) {
    const auto list = volist_;
    return list && list->remove(vo);
}

Screen::VObjectPtr Screen::getByID(int32_t id) {
    const auto list = volist_;
    return list ? list->getByID(id) : nullptr;
}

Screen::VObjectPtr Screen::getByName(std::string_view name) {
    const auto list = volist_;
    return list ? list->getByName(name) : nullptr;
}

Screen::VObjectPtr Screen::last() {
    const auto list = volist_;
    return list ? list->last() : nullptr;
}

geom::Rectangle Screen::getRect() {
    const auto list = volist_;
    return list ? list->getRect() : geom::Rectangle();
}

// Without an object list the screen counts as fully opaque.
float Screen::getAlpha() const {
    const auto list = volist_;
    return list ? list->getAlpha() : 1.0f;
}

bool Screen::setAlpha(float alpha) {
    const auto list = volist_;
    return list && list->setAlpha(alpha);
}

Screen::IVObjectPtr Screen::getFocus() {
    const auto list = volist_;
    return list ? list->getTopFocusObject() : nullptr;
}

void Screen::setFocus(const IVObjectPtr& focus) {
    if (const auto list = volist_) {
        list->setFocus(focus);
    }
}

Screen::AnimatorPtr Screen::schedule(int64_t time, const EventPtr& event) {
    const auto list = volist_;
    return list ? list->schedule(time, event) : nullptr;
}

// ---- animations ----

Screen::AnimatorPtr Screen::animate(int64_t time, int64_t delay, const EventPtr& event, const Tasks& tasks) {
    // The other animate() forms end here, with delay 0 or a null event where they take none. The
    // animator is started last, when its delay, parent, tasks and event are all set. It sits in
    // the screen's task list, so it stands still while update() is held by a pause.
    auto animator = std::make_shared<core::TimerAnimator>(static_cast<float>(time));
    animator->setDelay(static_cast<float>(delay));
    animator->setAutokill(true);
    animator->setParent(weak_from_this());
    // Listed before its tasks are added, as the screen's other tasks are.
    if (const auto list = tasks_) {
        list->add(animator);
    }
    for (const AnimatedPtr& task : tasks) {
        animator->addTask(task);
    }
    animator->setEvent(event);
    animator->start();
    return animator;
}

Screen::AnimatorPtr Screen::animate(int64_t time, int64_t delay, const EventPtr& event, const AnimatedPtr& a) {
    return animate(time, delay, event, Tasks{a});
}

Screen::AnimatorPtr Screen::animate(int64_t time, int64_t delay, const Tasks& tasks) {
    return animate(time, delay, nullptr, tasks);
}

Screen::AnimatorPtr Screen::animate(int64_t time, const AnimatedPtr& a) { return animate(time, 0, nullptr, Tasks{a}); }

Screen::AnimatorPtr Screen::animate(int64_t time, const EventPtr& event, const Tasks& tasks) {
    return animate(time, 0, event, tasks);
}

Screen::AnimatorPtr Screen::animate(int64_t time, const Tasks& tasks) { return animate(time, 0, nullptr, tasks); }

// ---- construction ----

void Screen::init(const engine::DataResPtr& res) {
    // The resource scope comes first, because construct() makes the audio player from res_.
    setDataRes(res);
    construct();
}

void Screen::construct() {
    // The lists and the player get the screen as their parent, so a shared pointer must already
    // hold it; called from a constructor, this would hand them null.
    const core::ObjectPtr me = weak_from_this().lock();
    volist_ = std::make_shared<vo::VOList>(0, 0, 0, 0, 0);
    volist_->setParent(me);
    volist_->setFocus();
    tasks_ = std::make_shared<core::UpdateList>(10);
    tasks_->setParent(me);
    player_ = engine::AudioPlayer::createPlayer(res_);
    if (player_) {
        player_->setParent(me);
    }
}

// The object list stands for the whole construction: construct() makes it first and destroy()
// takes it away, so a destroyed screen answers false again.
bool Screen::initialized() const { return volist_ != nullptr; }

void Screen::setDataRes(engine::DataResPtr res) { res_ = std::move(res); }

bool Screen::load(const std::string& name) {
    bool loaded = false;
    const Builder builder = getBuilder();
    const engine::ResourcePtr file = res_ ? res_->getResource(name) : nullptr;
    if (file) {
        // The name is noted as soon as the file is found, so it is in the list even when there is
        // no builder or the reading fails.
        loadedFiles_.push_back(name);
        if (!builder) {
            core::Log::error(this, "no screen description reader to read " + name);
        } else {
            try {
                loaded = builder(self(), file);
            } catch (const std::exception& e) {
                // A builder that throws leaves loaded at false. What it had added to the screen
                // before that is not taken back here.
                core::Log::error("ScreenXMLParser", e);
            }
        }
    }
    // From here on the steps run whatever the outcome, also for a file that was not found.
    engine::Application::GC();
    if (const auto manager = engine::ScreenManager::getInstance()) {
        manager->resetUpdateTime();
    }
    return loaded;
}

// ---- drawing and running ----

void Screen::show(core::Render& render) {
    if (const auto list = volist_) {
        list->show(render);
    }
}

void Screen::start() {
    started_ = true;
    if (const auto p = player_) {
        p->start();
    }
    if (const auto list = volist_) {
        list->getFocus();
    }
}

void Screen::update(int64_t dt) {
    if (!started_) {
        return;
    }
    // Each part is read again: a task may destroy the screen.
    if (const auto tasks = tasks_) {
        // The local pointer keeps the list alive until its update returns, even if one of its
        // tasks destroys the screen; the parts below are then null and are skipped.
        tasks->update(dt);
    }
    if (const auto list = volist_) {
        list->update(dt);
    }
    if (const auto p = player_) {
        p->update();
    }
}

void Screen::pause() { pause(true); }

void Screen::pause(bool sound) {
    started_ = false;
    // With sound false the player is not paused, but its update() is no longer called from here,
    // since started_ holds back the whole of update().
    if (const auto p = player_; p && sound) {
        p->pause();
    }
}

void Screen::resume() {
    started_ = true;
    // Only a paused player is resumed, so after pause(false) the sounds that were left playing are
    // not touched.
    if (const auto p = player_; p && p->paused()) {
        p->resume();
    }
}

void Screen::stop() {
    started_ = false;
    if (const auto p = player_) {
        p->stop(false, true);
    }
}

// ---- closing ----

void Screen::close() {
    stop();
    deleteScreen();
}

void Screen::close(const std::shared_ptr<event::KQEvent>& event) {
    // The parent is fetched before close(), which clears both parent links; read afterwards it
    // would be null and the event would reach nobody. Holding it here also keeps it alive until
    // process() returns. A parent that handles no events is passed over.
    const core::ObjectPtr parent = getParent();
    close();
    if (auto* handler = dynamic_cast<core::EventHandler*>(parent.get())) {
        handler->process(event);
    }
}

void Screen::deleteScreen() {
    opener_.reset();
    owner_.reset();
}

bool Screen::finished() const {
    const auto p = player_;
    // All conditions must hold together: a closed screen is not finished while its player still
    // has something to do, and a screen without a player answers false.
    return autokill_ && closed() && p && p->finished();
}

void Screen::quit() {
    if (const auto manager = engine::ScreenManager::getInstance()) {
        manager->finish();
    }
}

void Screen::closeAll() {
    if (const auto manager = engine::ScreenManager::getInstance()) {
        manager->clear();
    }
}

void Screen::clear() {
    // The lists, the player, the resource scope and the parent links stay in place, so the screen
    // can be filled again without a new construct().
    loadedFiles_.clear();
    if (const auto list = volist_) {
        list->clear();
    }
    if (const auto tasks = tasks_) {
        tasks->clear();
    }
    if (const auto p = player_) {
        p->close();
    }
    if (const auto res = res_) {
        res->reset();
    }
}

void Screen::destroy() {
    deleteScreen();
    loadedFiles_.clear();
    // Each member is emptied before its part is torn down. A call that comes back into the screen
    // during the teardown finds null and does nothing, and a second destroy() has no parts left to
    // work on.
    if (const auto list = std::exchange(volist_, nullptr)) {
        // The parent link is cut before the list is emptied, so while its objects are removed the
        // list no longer has this screen as its parent.
        list->setParent(nullptr);
        list->clear();
    }
    if (const auto tasks = std::exchange(tasks_, nullptr)) {
        tasks->setParent({});
        tasks->clear();
    }
    if (const auto p = std::exchange(player_, nullptr)) {
        p->setParent(weak_from_this().lock());
        p->destroy();
    }
    if (const auto res = std::exchange(res_, nullptr)) {
        res->reset();
    }
}

// ---- opening ----

void Screen::open(const ScreenPtr& screen) { open(screen, false); }

void Screen::open(const ScreenPtr& screen, bool modal) {
    if (screen) {
        // The opener is set before the switch, so the manager receives a screen that already knows
        // where its events go and whom to tell when it closes. switchTo() called directly leaves
        // the parent as it was.
        screen->setParent(weak_from_this().lock());
    }
    switchTo(screen, modal);
}

void Screen::open(const ScreenPtr& screen, bool modal, bool loader) {
    if (screen) {
        screen->setParent(weak_from_this().lock());
    }
    switchTo(screen, modal, loader);
}

void Screen::switchTo(const ScreenPtr& screen) { switchTo(screen, false); }

// The short forms meet here: open(screen) and switchTo(screen) both arrive with modal false, and
// loader becomes true.
void Screen::switchTo(const ScreenPtr& screen, bool modal) { switchTo(screen, modal, true); }

void Screen::switchTo(const ScreenPtr& screen, bool modal, bool loader) {
    if (const auto manager = engine::ScreenManager::getInstance()) {
        manager->switchTo(screen, modal, loader);
    }
}

void Screen::setParent(const core::ObjectPtr& parent) {
    // At most one of the two links is set. An opening screen is held strongly and so stays alive
    // behind the screen it opened, until deleteScreen() lets it go; another owner is held weakly,
    // so a child screen does not prolong its life. Null clears both.
    if (std::dynamic_pointer_cast<Screen>(parent)) {
        opener_ = parent;
        owner_.reset();
    } else {
        opener_.reset();
        owner_ = parent;
    }
}

core::ObjectPtr Screen::getParent() const { return opener_ ? opener_ : owner_.lock(); }

// ---- events ----

bool Screen::dispatch(const std::shared_ptr<event::Event>& event) {
    // A hidden, disabled or closed screen takes no event at all, not even a close request sent as
    // an event.
    if (!event || !visible_ || !enabled_ || closed()) {
        return false;
    }
    // The screen's own handlers first.
    if (auto kq = std::dynamic_pointer_cast<event::KQEvent>(event)) {
        // When the screen handles the event itself, neither its objects nor its parent see it.
        if (process(kq)) {
            return true;
        }
    } else if (auto focus = std::dynamic_pointer_cast<event::FocusEvent>(event)) {
        // The cast finds a handler only when the derived screen also implements that interface;
        // otherwise the event goes on to the steps below. Keys and mouse events work the same way.
        auto* handler = dynamic_cast<vo::FocusHandler*>(this);
        if (handler != nullptr && handler->process(focus)) {
            return true;
        }
    } else if (auto key = std::dynamic_pointer_cast<event::KeyEvent>(event)) {
        auto* handler = dynamic_cast<event::KeyHandler*>(this);
        if (handler != nullptr && handler->process(key)) {
            return true;
        }
    } else if (auto mouse = std::dynamic_pointer_cast<event::MouseEvent>(event)) {
        auto* handler = dynamic_cast<event::MouseHandler*>(this);
        if (handler != nullptr && handler->process(mouse)) {
            return true;
        }
    }
    // Input goes down to the objects, engine and focus events up to the opener.
    if (dynamic_cast<const event::UpEvent*>(event.get()) != nullptr) {
        // The type names run against the direction: an UpEvent goes down into the object list, a
        // DownEvent goes up to the parent.
        if (const auto list = volist_; list && list->dispatch(event)) {
            return true;
        }
    } else if (dynamic_cast<const event::DownEvent*>(event.get()) != nullptr) {
        const core::ObjectPtr parent = getParent();
        if (auto* proxy = dynamic_cast<core::EventProxy*>(parent.get())) {
            // The parent's answer is final. A parent that is no event proxy, or none at all, lets
            // the event fall through to the false at the end.
            return proxy->dispatch(event);
        }
    }
    // Nobody took the mouse event: the pointer shows this screen's cursor again (objects that
    // want another one set it while they handle the event).
    if (dynamic_cast<const event::MouseEvent*>(event.get()) != nullptr && !event->isConsumed()) {
        // Reached only when no handler answered true, so an object that took the event keeps the
        // cursor it set.
        showCursor();
    }
    return false;
}

bool Screen::process(const std::shared_ptr<event::KQEvent>& event) {
    if (!event) {
        return false;
    }
    // Closing ends this screen alone, while exit finishes the screen manager. For other ids false
    // tells dispatch() to pass the event on; a derived screen that adds its own ids needs to keep
    // that answer for those it does not know.
    switch (event->getID()) {
        case EVENT_ID_CLOSE:
            close();
            return true;
        case EVENT_ID_EXIT:
            quit();
            return true;
        default:
            return false;
    }
}

// ---- cursor ----

void Screen::setCursor(const std::string& name) { engine::CursorManager::SetCursor(name, res_); }

void Screen::setDefaultCursor(std::optional<std::string> name) {
    // The name is remembered, unlike one given to setCursor(), which lasts until showCursor() next
    // runs. Passing nothing goes back to the engine's default cursor.
    cursorRefName_ = std::move(name);
    showCursor();
}

void Screen::setDefaultCursor() { showCursor(); }

void Screen::showCursor() {
    if (cursorRefName_) {
        // The name is looked up with this screen's own resource scope, so the same name may give
        // another cursor on another screen.
        engine::CursorManager::SetCursor(*cursorRefName_, res_);
    } else {
        engine::CursorManager::SetDefaultCursor();
    }
}

int32_t Screen::screenX(float f) { return engine::ScreenManager::screenX(f); }

int32_t Screen::screenY(float f) { return engine::ScreenManager::screenY(f); }

}  // namespace kq::screen
