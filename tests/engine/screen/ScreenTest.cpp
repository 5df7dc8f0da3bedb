/*
 * Checks a screen through its whole life: setup, events and input, animations, pausing, loading a
 * description, closing and destruction. Most tests start with push, which hands a ProbeScreen to
 * the ScreenManager; the probes write what they are offered into one shared journal, which take
 * reads and empties. Services such as the audio player, the cursor manager and the application are
 * registered process-wide through Init. The audio player has to be registered before push, because
 * a screen obtains its player while it is initialized.
 */
#include "engine/screen/Screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Loading.h"
#include "engine/core/TimerAnimator.h"
#include "engine/core/UpdateList.h"
#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/event/MouseHandler.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/ProbeScreen.h"
#include "tests/support/RecordingAnimated.h"
#include "tests/support/RecordingEventProxy.h"
#include "headless/RecordingHost.h"
#include "headless/SilentAudioPlayer.h"
#include "tests/support/RegistryScope.h"

namespace kq::screen {
namespace {

using test::ProbeScreen;
using ::testing::FloatEq;
using ::testing::Pointwise;
using Journal = std::vector<std::string>;
using engine::ScreenManager;

// Records what the screen asks of the pointer.
class RecordingCursors : public engine::CursorManager {
public:
    // Just the kind of call is noted, not the cursor: the tests count the calls and tell a named
    // cursor from the default one.
    void setCursor(const VObjectPtr&) override { calls.emplace_back("setCursor"); }
    void setCursors(bool) override { calls.emplace_back("setCursors"); }
    void setDefaultCursor() override { calls.emplace_back("setDefaultCursor"); }
    std::vector<std::string> calls;
};

// An interactive child of the root list that records the input it is offered.
class Catcher : public ivo::IVObject {
public:
    Catcher() : ivo::IVObject(0, 0, 0, 10, 10) {}
    void draw(core::Render&, int, int) override {}
    bool dispatch(const std::shared_ptr<event::Event>& e) override {
        // The event is stored before the answer is given, so refused events are counted as offered
        // too.
        offered.push_back(e);
        return answer;
    }
    std::vector<std::shared_ptr<event::Event>> offered;
    bool answer = false;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Members are constructed before SetUp runs, so registries can be used here although it is
        // declared last.
        manager = registries.manager();
    }

    // The probe is neither initialized nor known to the manager yet. It gets the address of the
    // fixture's journal, so the screens of one test write into the same list in order of
    // occurrence.
    std::shared_ptr<ProbeScreen> probe(const std::string& name) { return std::make_shared<ProbeScreen>(name, &journal); }
    // A screen pushed and started by the manager (no loading overlay).
    std::shared_ptr<ProbeScreen> push(const std::string& name) {
        auto screen = probe(name);
        manager->switchTo(screen, false, false);
        return screen;
    }
    // Returns the lines gathered so far and leaves the journal empty, so the next comparison
    // starts fresh.
    Journal take() { return std::exchange(journal, {}); }
    // Away from the test objects (at 0, 0, 10 by 10), so that no list takes it as a whole.
    static std::shared_ptr<event::MouseEvent> move() {
        return std::make_shared<event::MouseEvent>(core::ObjectPtr(), event::MouseEvent::MOUSE_MOVED, 0, 0, 50, 50, 0);
    }
    static std::shared_ptr<event::KQEvent> engineEvent(int32_t id) {
        return std::make_shared<event::KQEvent>(core::ObjectPtr(), id);
    }

    Journal journal;
    std::shared_ptr<ScreenManager> manager;
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

// ---- construction ----

TEST_F(ScreenTest, InitBuildsTheRootListTheTaskListAndThePlayerForTheScope) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    engine::AudioPlayer::Init(audio);
    // Uses probe and not push, since the test has to see the screen before init and pass in a
    // scope of its own.
    auto screen = probe("A");
    EXPECT_FALSE(screen->initialized());
    const auto scope = std::make_shared<engine::DataRes>("screens");
    screen->init(scope);
    EXPECT_TRUE(screen->initialized());
    EXPECT_EQ(screen->getDataRes(), scope);
    ASSERT_NE(screen->getVOList(), nullptr);
    EXPECT_EQ(screen->getVOList()->getParent(), screen);
    ASSERT_NE(screen->getTasks(), nullptr);
    EXPECT_EQ(screen->getTasks()->getParent(), screen);
    ASSERT_EQ(audio->made().size(), 1u);
    EXPECT_EQ(screen->player(), audio->made()[0]);
    EXPECT_EQ(audio->made()[0]->scope(), scope);
    EXPECT_EQ(audio->made()[0]->parent(), screen);
    EXPECT_NE(screen->params(), nullptr);
}

TEST_F(ScreenTest, WithoutAudioTheScreenWarnsOnceAndRunsSilent) {
    test::LogCapture log;
    auto screen = push("A");
    // push both initializes and starts the screen, so comparing the complete list of warnings also
    // shows that starting adds no second one.
    EXPECT_EQ(log.lines('W'), (Journal{"[W] : AudioPlayer not initialized"}));
    EXPECT_EQ(screen->player(), nullptr);
    // These four calls have no expectation of their own; they must get by with a null player.
    screen->update(10);
    screen->pause();
    screen->resume();
    screen->close();
    // Without a player a closed screen never counts as finished.
    EXPECT_FALSE(screen->finished());
}

TEST_F(ScreenTest, ThePlayerFollowsTheScreensLife) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    engine::AudioPlayer::Init(audio);
    auto screen = push("A");
    auto player = std::dynamic_pointer_cast<test::SilentAudioPlayer>(screen->player());
    ASSERT_NE(player, nullptr);
    screen->update(10);
    screen->close();
    // The list spans the life from setup to close. Closing asks for a stop with sounds=0 and
    // tracks=1, so sound effects are left out of the request.
    EXPECT_EQ(player->calls(), (Journal{"setParent", "start", "update", "stop sounds=0 tracks=1"}));
    EXPECT_FALSE(screen->started());
}

// ---- dispatch ----

TEST_F(ScreenTest, AHiddenDisabledOrClosedScreenTakesNothingButIsStillUpdated) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*make)(Screen&);
    };
    for (const Case c : {Case{"hidden", [](Screen& s) { s.hide(); }}, Case{"disabled", [](Screen& s) { s.disable(); }},
                         Case{"closed", [](Screen& s) { s.deleteScreen(); }}}) {
        SCOPED_TRACE(c.name);
        auto screen = push(c.name);
        auto catcher = std::make_shared<Catcher>();
        screen->add(catcher);
        auto task = std::make_shared<test::RecordingAnimated>();
        // The animation is started while the screen is still in its normal state, so the update at
        // the end of the loop shows that it goes on after the change.
        screen->animate(100, task);
        c.make(*screen);
        // Throws away the lines written while the screen was pushed, leaving just those of the
        // three dispatch calls.
        take();
        EXPECT_FALSE(screen->dispatch(engineEvent(Screen::EVENT_ID_CLOSE)));
        EXPECT_FALSE(screen->dispatch(std::make_shared<event::FocusEvent>(core::ObjectPtr(), 1)));
        EXPECT_FALSE(screen->dispatch(move()));
        EXPECT_TRUE(catcher->offered.empty());
        EXPECT_TRUE(screen->processed.empty());
        // The engine event and the focus event leave no line at all; the one entry is the input
        // line.
        EXPECT_EQ(take(), (Journal{std::string(c.name) + " input 503"}));  // offered, not taken
        screen->update(50);
        // 50 ms of a 100 ms animation give the rate 0.5, which proves that update still reaches
        // the task list.
        EXPECT_EQ(task->rates, (std::vector<float>{0.5f}));
    }
}

TEST_F(ScreenTest, EngineEventZeroClosesTheScreenAndMinusOneEndsTheProgram) {
    auto screen = push("A");
    EXPECT_TRUE(screen->dispatch(engineEvent(Screen::EVENT_ID_CLOSE)));
    EXPECT_TRUE(screen->closed());
    EXPECT_FALSE(screen->started());
    // Closing the only screen does not end the program; that takes the exit event or quit.
    EXPECT_FALSE(manager->finished());

    auto other = push("B");
    EXPECT_TRUE(other->dispatch(engineEvent(Screen::EVENT_ID_EXIT)));
    EXPECT_TRUE(manager->finished());
    // The exit event goes to the manager's finished state and leaves the screen itself open.
    EXPECT_FALSE(other->closed());
}

TEST_F(ScreenTest, OtherEngineAndFocusEventsGoOnToTheParent) {
    auto screen = probe("A");
    auto parent = std::make_shared<test::RecordingEventProxy>(true);
    // Initializes by hand instead of using push, because the manager would make itself the parent
    // and the recording proxy is needed in that place.
    screen->init(std::make_shared<engine::DataRes>());
    screen->setParent(parent);
    const auto seven = engineEvent(7);
    EXPECT_TRUE(screen->dispatch(seven));
    const auto focus = std::make_shared<event::FocusEvent>(screen, event::FocusEvent::TYPE::GET);
    EXPECT_TRUE(screen->dispatch(focus));
    // The screen's own process methods see both events, and the checks below show that the same
    // objects also reach the parent.
    EXPECT_EQ(take(), (Journal{"A event 7", "A GET"}));
    ASSERT_EQ(parent->count(), 2u);
    EXPECT_EQ(parent->events()[0], seven);
    EXPECT_EQ(parent->events()[1], focus);

    // Input never goes up.
    EXPECT_FALSE(screen->dispatch(move()));
    EXPECT_EQ(parent->count(), 2u);
}

TEST_F(ScreenTest, InputGoesToTheRootListsObjects) {
    auto screen = push("A");
    auto catcher = std::make_shared<Catcher>();
    screen->add(catcher);
    const auto mouse = move();
    catcher->answer = true;
    // What the child answers is what dispatch returns: true for the first round, false for the
    // second, with the event offered both times.
    EXPECT_TRUE(screen->dispatch(mouse));
    catcher->answer = false;
    EXPECT_FALSE(screen->dispatch(mouse));
    ASSERT_EQ(catcher->offered.size(), 2u);
    EXPECT_EQ(catcher->offered[0], mouse);
}

// A screen that wants mouse events before its objects.
class Pointer : public ProbeScreen, public event::MouseHandler {
public:
    using ProbeScreen::ProbeScreen;
    using ProbeScreen::process;
    // Declaring this overload would hide the other process overloads of ProbeScreen; the
    // using-declaration above keeps them visible. Consuming the event and answering true are
    // separate choices here, so tests can combine them freely.
    bool process(const std::shared_ptr<event::MouseEvent>& e) override {
        ++seen;
        if (consume) {
            e->consume();
        }
        return answer;
    }
    int seen = 0;
    bool answer = false;
    bool consume = false;
};

TEST_F(ScreenTest, AMouseHandlerScreenSeesMouseEventsFirst) {
    auto screen = std::make_shared<Pointer>("P", &journal);
    manager->switchTo(screen, false, false);
    auto catcher = std::make_shared<Catcher>();
    screen->add(catcher);
    screen->answer = true;
    EXPECT_TRUE(screen->dispatch(move()));
    EXPECT_TRUE(catcher->offered.empty());
    screen->answer = false;
    EXPECT_FALSE(screen->dispatch(move()));
    // The screen has seen two moves but the child just one: a true answer ended the first, and a
    // false one let the second go on to the root list.
    EXPECT_EQ(catcher->offered.size(), 1u);
    EXPECT_EQ(screen->seen, 2);
}

TEST_F(ScreenTest, AnUnconsumedMouseEventShowsTheScreensCursorAgain) {
    auto cursors = std::make_shared<RecordingCursors>();
    engine::CursorManager::Init(cursors);
    auto screen = std::make_shared<Pointer>("P", &journal);
    manager->switchTo(screen, false, false);

    screen->setDefaultCursor(std::string("hand"));
    EXPECT_EQ(screen->getCursorRefName(), std::optional<std::string>("hand"));
    // Setting a cursor name shows it at once, without waiting for a mouse event.
    EXPECT_EQ(cursors->calls.size(), 1u);
    // An object under the pointer showed its own cursor; the next event nobody takes brings
    // "hand" back, every time.
    for (int round = 0; round < 2; ++round) {
        // Stands for an object that changed the pointer through the static call, so the name shown
        // last is now "arrow" and no longer "hand".
        engine::CursorManager::SetCursor("arrow", screen->getDataRes());
        // Counted after the arrow call, so the one further call can come only from the dispatch.
        const std::size_t before = cursors->calls.size();
        EXPECT_FALSE(screen->dispatch(move()));
        EXPECT_EQ(cursors->calls.size(), before + 1);
        // "hand" is the name shown last: showing it again changes nothing.
        engine::CursorManager::SetCursor("hand", screen->getDataRes());
        EXPECT_EQ(cursors->calls.size(), before + 1);
    }
    // A consumed event leaves the pointer alone.
    engine::CursorManager::SetCursor("arrow", screen->getDataRes());
    const std::size_t before = cursors->calls.size();
    screen->consume = true;
    // The answer is false as in the rounds above, so it is the consumed mark on the event, not the
    // return value, that keeps the cursor unchanged.
    EXPECT_FALSE(screen->dispatch(move()));
    EXPECT_EQ(cursors->calls.size(), before);

    // Without a cursor of its own the screen shows the default one, on every such event.
    screen->consume = false;
    screen->setDefaultCursor(std::nullopt);
    // Forgets earlier calls, including whatever the change to no cursor caused, so the comparison
    // covers the two moves alone.
    cursors->calls.clear();
    screen->dispatch(move());
    screen->dispatch(move());
    // Unlike a named cursor, which is not set again while it is the one shown last, the default
    // cursor is requested on both moves.
    EXPECT_EQ(cursors->calls, (Journal{"setDefaultCursor", "setDefaultCursor"}));
}

// ---- closing ----

// An opener that checks, when its child's result arrives, that the child has closed.
class Opener : public ProbeScreen {
public:
    using ProbeScreen::ProbeScreen;
    using ProbeScreen::process;
    bool process(const std::shared_ptr<event::KQEvent>& e) override {
        // The state is sampled at the moment the event arrives; looking after close has returned
        // could not tell which came first. The null check covers events that come before a child
        // is set.
        childClosedFirst = child && child->closed();
        return ProbeScreen::process(e);
    }
    std::shared_ptr<Screen> child;
    bool childClosedFirst = false;
};

TEST_F(ScreenTest, CloseWithAnEventHandsItToTheOpenerAfterClosing) {
    auto opener = std::make_shared<Opener>("A", &journal);
    manager->switchTo(opener, false, false);
    auto child = probe("B");
    opener->child = child;
    // The opener, not the manager, becomes the parent of an opened screen, which is the way the
    // result finds back to it. The true makes the child modal.
    opener->open(child, true);
    EXPECT_EQ(child->getParent(), opener);
    EXPECT_TRUE(child->modal());
    const auto result = engineEvent(4001);
    child->close(result);
    EXPECT_TRUE(child->closed());
    EXPECT_TRUE(opener->childClosedFirst);
    // Exactly one event arrives, so the closing itself adds no event of its own to the opener's
    // processed list.
    ASSERT_EQ(opener->processed.size(), 1u);
    EXPECT_EQ(opener->processed[0], result);
    // The opener owns the child through this field, so the reference is given up before the test
    // ends.
    opener->child.reset();
}

TEST_F(ScreenTest, SwitchToLeavesTheParentToTheManagerAndUsesTheLoader) {
    auto host = std::make_shared<test::RecordingHost>();
    engine::Application::Init(host);
    auto a = push("A");
    auto b = probe("B");
    // Pushing A may have used the host already; from here on the first and last calls belong to
    // switchTo.
    host->calls.clear();
    a->switchTo(b);
    // The contrast to open: with the manager as parent, B does not hang on A, and so survives when
    // A closes.
    EXPECT_EQ(b->getParent(), manager);
    EXPECT_FALSE(b->modal());
    EXPECT_EQ(host->calls.front(), "startLoader");
    EXPECT_EQ(host->calls.back(), "stopLoader");
    // Closing A does not close B.
    a->close();
    // After this update B alone must be left on the stack, with A gone.
    manager->update(10);
    EXPECT_EQ(manager->size(), 1);
    EXPECT_EQ(manager->top(), b);
}

TEST_F(ScreenTest, FinishedNeedsAutokillClosedAndAPlayerWithNothingLeft) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    engine::AudioPlayer::Init(audio);
    struct Case {
        bool autokill;
        bool closed;
        bool playerDone;
        bool finished;
    };
    // The first row meets the three conditions, and each later row switches off a different one,
    // so a condition that were ignored would make its row fail.
    for (const Case c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                         Case{true, true, false, false}}) {
        // The flags print as digits: the last row, whose player is not done, shows as 110.
        SCOPED_TRACE(std::to_string(c.autokill) + std::to_string(c.closed) + std::to_string(c.playerDone));
        auto screen = push("A");
        // The fake's flag is set by hand, since the fake plays nothing that could run out.
        std::dynamic_pointer_cast<test::SilentAudioPlayer>(screen->player())->finishedFlag = c.playerDone;
        screen->setAutokill(c.autokill);
        if (c.closed) {
            screen->close();
        }
        EXPECT_EQ(screen->finished(), c.finished);
    }
}

TEST_F(ScreenTest, QuitEndsTheProgramAndCloseAllClearsTheStack) {
    auto a = push("A");
    auto b = push("B");
    b->closeAll();
    // Emptying the stack closes the screens but does not end the program; the quit below does
    // that. b can still be called because the test holds it.
    EXPECT_EQ(manager->size(), 0);
    EXPECT_TRUE(a->closed());
    EXPECT_FALSE(manager->finished());
    b->quit();
    EXPECT_TRUE(manager->finished());
}

TEST_F(ScreenTest, ClearEmptiesTheScreenAndDestroyReleasesEverything) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    engine::AudioPlayer::Init(audio);
    auto screen = push("A");
    // Gives the scope a path, so that the empty path list after clear proves something.
    screen->getDataRes()->addPath("menu");
    screen->add(std::make_shared<Catcher>());
    screen->addTask(std::make_shared<test::RecordingAnimated>());
    auto player = std::dynamic_pointer_cast<test::SilentAudioPlayer>(screen->player());
    // Drops the calls made by the start, so the next list holds just what clear causes.
    player->clearCalls();

    screen->clear();
    EXPECT_EQ(screen->getVOList()->size(), 0);
    EXPECT_TRUE(screen->getTasks()->isEmpty());
    EXPECT_TRUE(screen->getDataRes()->getPaths().empty());
    // clear closes the player's contents but keeps the player and the screen's setup, which is why
    // the screen still counts as initialized.
    EXPECT_EQ(player->calls(), (Journal{"close"}));
    EXPECT_TRUE(screen->initialized());

    // Held by the test, because the list has to be looked at after destroy to see that its link to
    // the screen was cut.
    const auto list = screen->getVOList();
    player->clearCalls();
    screen->destroy();
    EXPECT_TRUE(screen->closed());
    EXPECT_FALSE(screen->initialized());
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_EQ(screen->getTasks(), nullptr);
    EXPECT_EQ(screen->player(), nullptr);
    EXPECT_EQ(screen->getDataRes(), nullptr);
    // The player loses its parent first and is destroyed after that.
    EXPECT_EQ(player->calls(), (Journal{"setParent", "destroy"}));
    // What is left answers safely.
    screen->update(10);
    EXPECT_FALSE(screen->add(std::make_shared<Catcher>()));
    EXPECT_EQ(screen->getByName("start"), nullptr);
    EXPECT_FALSE(screen->load("screens/menu.xml"));
}

// ---- content ----

TEST_F(ScreenTest, ObjectsAndTasksGoWhereTheyBelong) {
    auto screen = push("A");
    auto box = std::make_shared<Catcher>();
    EXPECT_TRUE(screen->addObject(box));
    EXPECT_EQ(screen->last(), box);
    // addObject chooses the place by type: a visible object goes to the root list, an updatable
    // one to the task list. A bare Object fits neither and is refused, as is null.
    auto task = std::make_shared<core::UpdateList>();  // an Updatable
    EXPECT_TRUE(screen->addObject(task));
    EXPECT_TRUE(screen->getTasks()->containsObject(task.get()));
    EXPECT_FALSE(screen->addObject(std::make_shared<core::Object>()));
    EXPECT_FALSE(screen->addObject(nullptr));
    EXPECT_TRUE(screen->removeTask(task));
    // The second removal finds nothing and says so by false, as the one for box does below.
    EXPECT_FALSE(screen->removeTask(task));
    EXPECT_TRUE(screen->remove(box));
    EXPECT_FALSE(screen->remove(box));
}

TEST_F(ScreenTest, GetByNameFindsTheObjectWithThatIdText) {
    auto screen = push("A");
    auto group = std::make_shared<vo::VOList>();
    auto start = std::make_shared<Catcher>();
    start->setID(std::string_view("start"));
    group->add(start);
    // start is a member of the group and not of the root list, so finding it shows that the search
    // goes down into nested lists.
    screen->add(group);
    EXPECT_EQ(screen->getByName("start"), start);
    EXPECT_EQ(screen->getByName("stop"), nullptr);
}

// ---- animations ----

TEST_F(ScreenTest, AnimateWaitsForTheDelayThenDrivesTheTasksAndDeliversTheEvent) {
    auto screen = push("A");
    auto fade = std::make_shared<test::RecordingAnimated>();
    const auto done = engineEvent(42);
    // The duration of 500 ms comes first and the delay of 200 ms second.
    const auto animator = screen->animate(500, 200, done, fade);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(screen->getTasks()->containsObject(animator.get()));
    EXPECT_EQ(animator->getParent(), screen);
    screen->update(100);
    EXPECT_TRUE(fade->rates.empty());  // untouched during the delay
    // Together with the update above, the six steps land at 200, 300 and so on up to 700 ms. At
    // 400 ms, for example, the rate is (400 - 200) / 500 = 0.4.
    for (int step = 0; step < 6; ++step) {
        screen->update(100);
    }
    // 200 ms after the call the rate is 0; 700 ms after it, 1.
    EXPECT_THAT(fade->rates, Pointwise(FloatEq(), std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    // Reaching the rate 1 is not yet the end: finishing, delivering the event and leaving the task
    // list happen on the update after it.
    EXPECT_EQ(fade->finishes, 0);
    EXPECT_TRUE(screen->processed.empty());
    screen->update(100);
    EXPECT_EQ(fade->finishes, 1);
    ASSERT_EQ(screen->processed.size(), 1u);
    EXPECT_EQ(screen->processed[0], done);
    // The test's own pointer keeps the animator's address valid for this lookup.
    EXPECT_FALSE(screen->getTasks()->containsObject(animator.get()));
}

TEST_F(ScreenTest, ANullTaskIsReportedAndTheAnimationRunsWithTheOthers) {
    auto screen = push("A");
    auto fade = std::make_shared<test::RecordingAnimated>();
    test::LogCapture log;
    // The null comes before the real task, so the loop over the tasks has to go on after reporting
    // it.
    screen->animate(100, 0, nullptr, Screen::Tasks{nullptr, fade});
    const auto errors = log.lines('E');
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("null task adding"), std::string::npos);
    screen->update(50);
    EXPECT_EQ(fade->rates, (std::vector<float>{0.5f}));
}

// ---- running ----

TEST_F(ScreenTest, PauseWithoutSoundLetsThePlayerPlayAndResumeRestartsOnlyAPausedPlayer) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    engine::AudioPlayer::Init(audio);
    auto screen = push("A");
    auto player = std::dynamic_pointer_cast<test::SilentAudioPlayer>(screen->player());
    auto task = std::make_shared<test::RecordingAnimated>();
    screen->animate(100, task);
    // Set by hand to make the fake look as if it were playing, because resume acts on the player's
    // own state and not on the screen's.
    player->pausedFlag = false;  // playing
    player->clearCalls();

    screen->pause(false);
    EXPECT_TRUE(screen->paused());
    screen->update(50);
    // The tasks stand still in a paused screen whether or not the player was paused with it.
    EXPECT_TRUE(task->rates.empty());
    screen->resume();
    EXPECT_FALSE(screen->paused());
    EXPECT_TRUE(player->calls().empty());  // neither paused nor resumed

    screen->pause();
    screen->resume();
    EXPECT_EQ(player->calls(), (Journal{"pause", "resume"}));
    screen->update(50);
    // The 50 ms that passed during the pause are not counted: the rate is 0.5 and not the 1.0 that
    // 100 ms would give.
    EXPECT_EQ(task->rates, (std::vector<float>{0.5f}));
}

// ---- reading the description file ----

class LoadTest : public ScreenTest {
protected:
    void SetUp() override {
        // Has to come first, since push below needs the manager that the base class sets.
        ScreenTest::SetUp();
        files = test::MemoryDataManager::install();
        files->addFile("screens/menu.xml", "<screen/>");
        host = std::make_shared<test::RecordingHost>();
        engine::Application::Init(host);
        screen = push("A");
        // Gives the clock a value other than -1, so that a reset by load can be noticed.
        manager->updateTo(100);  // the clock is set
        // Drops the host calls made by the setup; what remains in the tests is what load asks for.
        host->calls.clear();
    }

    std::shared_ptr<test::MemoryDataManager> files;
    std::shared_ptr<test::RecordingHost> host;
    std::shared_ptr<ProbeScreen> screen;
};

TEST_F(LoadTest, AFoundFileIsReadByTheBuilderWhoseAnswerIsTheResult) {
    ScreenPtr builtFor;
    std::string read;
    bool answer = false;
    // The builder is kept by the class and not by the screen, and it captures locals by reference,
    // so it is usable just while this test body runs.
    Screen::setBuilder([&](const ScreenPtr& s, const engine::ResourcePtr& file) {
        builtFor = s;
        // Reads the stream to its end, which shows that the builder receives the file unread from
        // its first character.
        read = std::string(std::istreambuf_iterator<char>(*file->getStream()), {});
        return answer;
    });
    // A reading that stopped at an error is not a loaded screen.
    EXPECT_FALSE(screen->load("screens/menu.xml"));
    EXPECT_EQ(builtFor, screen);
    EXPECT_EQ(read, "<screen/>");
    // One load asks for exactly one garbage collection, even though the builder answered false.
    EXPECT_EQ(host->calls, (Journal{"gc"}));
    // -1 means that no update time is known, in place of the 100 from SetUp.
    EXPECT_EQ(manager->getLastUpdateTime(), -1);

    answer = true;
    EXPECT_TRUE(screen->load("screens/menu.xml"));
    // Gives up the extra reference to the screen that the builder stored.
    builtFor.reset();
    // Each found file is listed, read well or not; clearing the screen forgets them.
    EXPECT_EQ(screen->getLoadedFiles(), (std::vector<std::string>{"screens/menu.xml", "screens/menu.xml"}));
    screen->clear();
    EXPECT_TRUE(screen->getLoadedFiles().empty());
}

TEST_F(LoadTest, AMissingFileIsNotReadAndStillResetsTheClock) {
    bool called = false;
    // The assignment both notes the call and yields true, so a mistaken call would show in the
    // result of load as well as in the flag.
    Screen::setBuilder([&](const ScreenPtr&, const engine::ResourcePtr&) { return called = true; });
    EXPECT_FALSE(screen->load("screens/none.xml"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(screen->getLoadedFiles().empty());
    EXPECT_EQ(host->calls, (Journal{"gc"}));
    EXPECT_EQ(manager->getLastUpdateTime(), -1);
}

TEST_F(LoadTest, AnErrorWhileReadingIsLoggedAndAnswersFalse) {
    // The return type is spelled out because a body that does nothing but throw would be deduced
    // as void, which does not fit the builder's signature.
    Screen::setBuilder([](const ScreenPtr&, const engine::ResourcePtr&) -> bool {
        throw core::Exception("unknown element class");
    });
    test::LogCapture log;
    // The exception ends inside load: the caller sees a plain false, and the message goes to the
    // error log.
    EXPECT_FALSE(screen->load("screens/menu.xml"));
    const auto errors = log.lines('E');
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("ScreenXMLParser"), std::string::npos);
    EXPECT_NE(errors[0].find("unknown element class"), std::string::npos);
    // The clock is reset on the path through the exception too, as it is after a good reading and
    // after a missing file.
    EXPECT_EQ(manager->getLastUpdateTime(), -1);
}

TEST_F(LoadTest, WithoutAReaderAFoundFileIsAnError) {
    test::LogCapture log;
    // Relies on no builder being left over from another test, as setBuilder stores it for the
    // whole class.
    EXPECT_FALSE(screen->load("screens/menu.xml"));
    EXPECT_FALSE(log.lines('E').empty());
}

// ---- the loading screen base ----

class Splash : public core::Loading {
public:
    // Left empty and not passed on to a base version, so the test runs without the setup an init
    // would do.
    void init() override {}
};

TEST_F(ScreenTest, ALoadingScreenKeepsItsProgress) {
    auto loading = std::make_shared<Splash>();
    EXPECT_EQ(loading->getProgress(), 0.0f);
    loading->setProgress(0.25f);
    // 0.25 is held exactly by a float, so comparing for equality is sound here.
    EXPECT_EQ(loading->getProgress(), 0.25f);
    manager->switchTo(loading, false, false);
    // The manager can push and start a loading screen in the same way as the probe screens.
    EXPECT_TRUE(loading->started());
}

}  // namespace
}  // namespace kq::screen
