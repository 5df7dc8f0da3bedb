/*
 * Checks the manager that holds the stack of screens and drives them frame by frame. updateTo
 * turns clock readings into a step, drains the event queue and then updates: closed screens are
 * taken off, the rest are updated from the top down to the first modal one, and the manager's own
 * tasks run last. Other tests cover switching, going back, input, pausing, drawing and the dirty
 * rectangle. Probe screens write each call into one shared journal, so most tests compare the
 * exact order of events. A registry scope supplies the manager and resets the statics after each
 * test.
 */
#include "engine/engine/ScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/Interactive.h"
#include "engine/screen/InvalidateHandler.h"
#include "headless/LogCapture.h"
#include "tests/support/ProbeScreen.h"
#include "tests/support/RecordingEventProxy.h"
#include "headless/RecordingHost.h"
#include "headless/RecordingRender.h"
#include "headless/SilentAudioPlayer.h"
#include "tests/support/RegistryScope.h"

namespace kq::engine {
namespace {

using test::ProbeScreen;
using Journal = std::vector<std::string>;

// Turns a rectangle into "x y width height", so that a failed comparison shows all four numbers at
// once.
std::string box(const geom::Rectangle& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = registries.manager();
    }

    std::shared_ptr<ProbeScreen> probe(const std::string& name) { return std::make_shared<ProbeScreen>(name, &journal); }
    // Pushes a new screen without the loading overlay.
    std::shared_ptr<ProbeScreen> push(const std::string& name, bool modal = false) {
        auto screen = probe(name);
        // The last argument turns the loading overlay off, which keeps loader and memory hook
        // calls out of tests that don't look at them.
        manager->switchTo(screen, modal, false);
        return screen;
    }
    // Hands over the journal and leaves it empty, so the next check sees only what happened since.
    // Tests also call it just to drop the entries of their preparation.
    Journal take() { return std::exchange(journal, {}); }
    // The manager's clock is set (the first updateTo only records it).
    void startClock(int64_t now) {
        // Without the reset the next updateTo could count as a frame and run the screens, instead
        // of only recording the time.
        manager->resetUpdateTime();
        manager->updateTo(now);
    }
    // The journal shows this event as "input 501" and a release as "input 502". The source matters
    // only where a test passes a screen, which is then not offered its own event.
    static std::shared_ptr<event::MouseEvent> click(const core::ObjectPtr& source = nullptr) {
        return std::make_shared<event::MouseEvent>(source, event::MouseEvent::MOUSE_PRESSED, 0, 0, 10, 10, 1);
    }

    // Probes keep a plain pointer to this member, so it has to outlive them.
    Journal journal;
    std::shared_ptr<ScreenManager> manager;
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

// ---- the frame clock ----

TEST_F(ScreenManagerTest, TheFirstUpdateToOnlyRecordsTheTimeAndLeavesTheQueue) {
    push("A");
    take();
    event::Events::post(nullptr, click());
    manager->updateTo(1000);
    EXPECT_TRUE(take().empty());
    // The click must stay queued: the first call has no earlier time to measure from, so it runs
    // no frame.
    EXPECT_TRUE(event::Events::hasItems());
    manager->updateTo(1030);
    // The step is 1030 - 1000 = 30, and input is handled before the update.
    EXPECT_EQ(take(), (Journal{"A input 501", "A update 30"}));
}

TEST_F(ScreenManagerTest, TheStepIsTheGapCappedAt100AndNeverNegative) {
    struct Case {
        int64_t now;
        const char* update;  // nullptr: no update
    };
    push("A");
    startClock(1000);
    take();
    // Starting at 1000, the gap to 1030 is 30. The gap to 1280 is 250 and is capped at 100. The
    // same time again and a step back to 1250 give no update. 1260 then gives 10, because it is
    // measured from 1250 and not from the highest time seen.
    for (const Case c : {Case{1030, "A update 30"}, Case{1280, "A update 100"}, Case{1280, nullptr},
                         Case{1250, nullptr}, Case{1260, "A update 10"}}) {
        SCOPED_TRACE(c.now);
        manager->updateTo(c.now);
        EXPECT_EQ(take(), c.update ? Journal{c.update} : Journal{});
        // Recorded in every case, also when the clock went backwards.
        EXPECT_EQ(manager->getLastUpdateTime(), c.now);
    }
}

TEST_F(ScreenManagerTest, ASwitchMadeDuringTheDrainGivesTheFullStep) {
    auto a = push("A");
    startClock(1000);
    a->onInput = [this](ProbeScreen&, const auto&) {
        manager->switchTo(probe("B"), false, false);
        return true;
    };
    event::Events::post(nullptr, click());
    take();
    manager->updateTo(1030);
    // The switch sets the last update time back to -1 in the middle of the frame, so the step
    // comes out as the cap of 100 and not as the real gap of 30. The new screen is already updated
    // in this frame.
    EXPECT_EQ(take(), (Journal{"A input 501", "B init", "A LOST", "B GET", "B start", "B update 100", "A update 100"}));
}

TEST_F(ScreenManagerTest, ASwitchMadeDuringTheUpdateDoesNotChangeTheNextStep) {
    auto a = push("A");
    startClock(1000);
    bool switched = false;
    a->onUpdate = [this, &switched](ProbeScreen&) {
        // The exchange lets only the first update switch; otherwise each frame would push another
        // screen.
        if (!std::exchange(switched, true)) {
            manager->switchTo(probe("B"), false, false);
        }
    };
    manager->updateTo(1030);
    take();
    manager->updateTo(1060);
    // The -1 left by the switch must not outlast the frame, or this call would only record the
    // time and update nothing. The step is 1060 - 1030 = 30.
    EXPECT_EQ(take(), (Journal{"B update 30", "A update 30"}));
}

TEST_F(ScreenManagerTest, ItemsPostedDuringTheDrainAreHandledInTheSameDrain) {
    auto a = push("A");
    startClock(0);
    a->onInput = [](ProbeScreen&, const std::shared_ptr<event::Event>& e) {
        // Only a press posts a release. Answering the release as well would keep the same drain
        // going without end.
        if (e->getID() == event::MouseEvent::MOUSE_PRESSED) {
            event::Events::post(nullptr, std::make_shared<event::MouseEvent>(
                                             core::ObjectPtr(), event::MouseEvent::MOUSE_RELEASED, 0, 0, 1, 1, 1));
        }
        return true;
    };
    event::Events::post(nullptr, click());
    take();
    manager->updateTo(10);
    EXPECT_EQ(take(), (Journal{"A input 501", "A input 502", "A update 10"}));
}

// An interactive queue handler gets its event itself; the manager takes only input.
class Target : public test::RecordingEventProxy, public ivo::Interactive {
public:
    bool activate() override { return true; }
};

TEST_F(ScreenManagerTest, TheDrainHandsItemsToInteractiveHandlersAndEverythingElseToTheManager) {
    push("A");
    startClock(0);
    auto target = std::make_shared<Target>();
    auto plain = std::make_shared<test::RecordingEventProxy>();  // not interactive
    const auto engineEvent = std::make_shared<event::KQEvent>(core::ObjectPtr(), 5);
    // Three kinds of item: the interactive target gets its event directly although it isn't input,
    // the click for the plain handler falls to the manager and so reaches screen A, and the engine
    // event without a handler has no effect.
    event::Events::post(target, engineEvent);
    event::Events::post(plain, click());
    event::Events::post(nullptr, engineEvent);  // not input: the manager ignores it
    take();
    manager->updateTo(10);
    ASSERT_EQ(target->count(), 1u);
    EXPECT_EQ(target->events()[0], engineEvent);
    EXPECT_EQ(plain->count(), 0u);
    EXPECT_EQ(take(), (Journal{"A input 501", "A update 10"}));
}

// ---- removal of closed screens ----

TEST_F(ScreenManagerTest, ClosingTheOnlyScreenFinishesWithoutAFocusEvent) {
    auto a = push("A");
    a->close();
    take();
    // Closing only marks the screen. It leaves the stack in the next update, and the manager
    // finishes when that leaves the stack empty.
    EXPECT_FALSE(manager->finished());
    manager->update(10);
    EXPECT_TRUE(manager->finished());
    EXPECT_EQ(manager->size(), 0);
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenManagerTest, ClosingAScreenAboveOthersTellsTheNewTopGet) {
    auto a = push("A");
    auto b = push("B");
    b->close();
    take();
    manager->update(10);
    EXPECT_FALSE(manager->finished());
    EXPECT_EQ(manager->top(), a);
    // Closed screens are removed before the update walk, so the new top is told first and then
    // updated in the same call.
    EXPECT_EQ(take(), (Journal{"A GET", "A update 10"}));
}

TEST_F(ScreenManagerTest, AScreenWhoseOpenerClosedGoesInTheSamePassButOnlyTheDirectOpenerCounts) {
    auto a = push("A");
    auto b = probe("B");
    // open puts the screen on the stack and links it to its opener. Here A opens B and B opens C,
    // and only A is closed.
    a->open(b);
    auto c = probe("C");
    b->open(c);
    a->close();
    manager->update(10);
    // B went with its opener A; C stays: its own opener B is not closed.
    EXPECT_EQ(manager->size(), 1);
    EXPECT_EQ(manager->top(), c);
    EXPECT_FALSE(manager->finished());

    // B is off the stack, but C's opener link keeps it, so C stays until B itself closes.
    std::weak_ptr<ProbeScreen> opener = b;
    // Gives up the test's own reference, so the weak pointer shows whether anything else still
    // holds B.
    b.reset();
    manager->update(10);
    ASSERT_FALSE(opener.expired());
    EXPECT_EQ(manager->top(), c);
    // B is no longer on the stack, but closing it is still seen through C's link, which empties
    // the stack and finishes the manager.
    opener.lock()->close();
    manager->update(10);
    EXPECT_EQ(manager->size(), 0);
    EXPECT_TRUE(manager->finished());
    // Closing C's link let B go.
    c->close();
    EXPECT_TRUE(opener.expired());
}

// A plain task of the manager's own list.
class Step : public core::Object, public core::Updatable {
public:
    // The journal is borrowed and must outlive the task.
    Step(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    void update(int64_t dt) override { journal_->push_back(name_ + " update " + std::to_string(dt)); }

private:
    std::string name_;
    Journal* journal_;
};

TEST_F(ScreenManagerTest, TheUpdateWalkStopsAfterTheFirstModalScreenAndThenRunsTheTasks) {
    push("A");
    push("B", true);
    push("C");
    manager->addTask(std::make_shared<Step>("T", &journal));
    take();
    manager->update(20);
    // The walk goes from the top down: C, then B, which is modal and ends it, so A gets nothing.
    // The modal stop doesn't hold back the tasks.
    EXPECT_EQ(take(), (Journal{"C update 20", "B update 20", "T update 20"}));
    manager->clearTasks();
    manager->update(20);
    EXPECT_EQ(take(), (Journal{"C update 20", "B update 20"}));
}

// ---- input ----

TEST_F(ScreenManagerTest, InputGoesFromTheTopDownUntilAScreenTakesIt) {
    auto a = push("A");
    auto b = push("B");
    a->onInput = [](ProbeScreen&, const auto&) { return true; };
    b->onInput = [](ProbeScreen&, const auto&) { return false; };
    take();
    // The result tells whether a screen took the event. B refuses it, so it goes on to A, which
    // accepts.
    EXPECT_TRUE(manager->dispatch(click()));
    EXPECT_EQ(take(), (Journal{"B input 501", "A input 501"}));
    a->onInput = [](ProbeScreen&, const auto&) { return false; };
    EXPECT_FALSE(manager->dispatch(click()));
}

TEST_F(ScreenManagerTest, AModalScreenSwallowsInputItDoesNotTake) {
    push("A");
    auto b = push("B", true);
    b->onInput = [](ProbeScreen&, const auto&) { return false; };
    take();
    // The answer is true although B refused the event: a modal screen uses it up, and A is not
    // asked.
    EXPECT_TRUE(manager->dispatch(click()));
    EXPECT_EQ(take(), (Journal{"B input 501"}));
}

TEST_F(ScreenManagerTest, AFinishedScreenOnTopDoesNotBlockButOneWithSoundsStillSwallows) {
    auto audio = std::make_shared<test::SilentAudioPlayer>();
    // Installed before the screens are used, so that the player of B is the silent fake whose end
    // the test can control.
    AudioPlayer::Init(audio);
    push("A");
    auto b = push("B", true);
    b->onInput = [](ProbeScreen&, const auto&) { return false; };
    b->close();
    auto player = std::dynamic_pointer_cast<test::SilentAudioPlayer>(b->player());
    ASSERT_NE(player, nullptr);
    take();
    // Its sounds still play: closed, but not finished.
    EXPECT_TRUE(manager->dispatch(click()));
    EXPECT_EQ(take(), (Journal{"B input 501"}));
    // Once the sounds have ended, B counts as finished and is passed over although it is still on
    // the stack. A is then asked but doesn't take the event, hence false.
    player->finishedFlag = true;
    EXPECT_FALSE(manager->dispatch(click()));
    EXPECT_EQ(take(), (Journal{"A input 501"}));
}

TEST_F(ScreenManagerTest, InputIsNeverOfferedBackToItsSource) {
    auto a = push("A");
    auto b = push("B", true);
    a->onInput = [](ProbeScreen&, const auto&) { return true; };
    take();
    // The modal source is skipped, and skipping it does not end the search.
    EXPECT_TRUE(manager->dispatch(click(b)));
    EXPECT_EQ(take(), (Journal{"A input 501"}));
}

TEST_F(ScreenManagerTest, OnlyInputIsDispatched) {
    push("A");
    take();
    // Null is a valid argument and counts as not taken.
    EXPECT_FALSE(manager->dispatch(nullptr));
    EXPECT_FALSE(manager->dispatch(std::make_shared<event::KQEvent>(core::ObjectPtr(), 0)));
    EXPECT_FALSE(manager->dispatch(std::make_shared<event::FocusEvent>(core::ObjectPtr(), 1)));
    EXPECT_TRUE(take().empty());
}

// ---- switching ----

TEST_F(ScreenManagerTest, SwitchToBuildsStartsAndFocusesTheScreenInsideTheLoaderBracket) {
    auto host = std::make_shared<test::RecordingHost>();
    Application::Init(host);
    auto a = push("A");
    startClock(500);
    auto b = probe("B");
    b->onInit = [&](ProbeScreen& self) {
        // The manager gave it a parent, a fresh empty scope and its root list before init().
        EXPECT_EQ(self.getParent(), manager);
        ASSERT_NE(self.getDataRes(), nullptr);
        EXPECT_TRUE(self.getDataRes()->getPaths().empty());
        EXPECT_TRUE(self.initialized());
        host->calls.push_back("B init");
    };
    host->calls.clear();
    take();
    manager->switchTo(b, true, true);
    // The memory hook runs before and after the build, both times while the loader is shown.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"startLoader", "gc", "B init", "gc", "stopLoader"}));
    // The new screen is built before the old one loses focus, and it has the focus before it is
    // started.
    EXPECT_EQ(take(), (Journal{"B init", "A LOST", "B GET", "B start"}));
    EXPECT_TRUE(b->modal());
    EXPECT_TRUE(b->started());
    EXPECT_EQ(manager->top(), b);
    // No time is recorded after a switch, so the time spent loading doesn't count as a frame step.
    EXPECT_EQ(manager->getLastUpdateTime(), -1);
}

TEST_F(ScreenManagerTest, AScreenBuiltByItsOpenerKeepsItsScopeAndContent) {
    auto a = push("A");
    auto b = probe("B");
    const auto scope = std::make_shared<DataRes>("menu");
    b->setParent(a);
    // Building the screen here means that switchTo finds it initialized. It must then neither
    // build it again nor replace its scope or parent.
    b->init(scope);
    take();
    manager->switchTo(b);
    EXPECT_EQ(b->getDataRes(), scope);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_FALSE(b->modal());
    EXPECT_EQ(take(), (Journal{"A LOST", "B GET", "A GET", "B start"}));  // B's GET goes on up to its opener
}

TEST_F(ScreenManagerTest, SwitchingToTheSameScreenTellsItLostAndGet) {
    auto a = push("A");
    take();
    manager->switchTo(a, false, false);
    EXPECT_EQ(take(), (Journal{"A LOST", "A GET", "A start"}));
    // The same object is now on the stack twice; pushing doesn't look for an earlier entry.
    EXPECT_EQ(manager->size(), 2);
}

TEST_F(ScreenManagerTest, SwitchToOnAFinishedManagerChangesNothing) {
    manager->finish();
    auto a = probe("A");
    manager->switchTo(a);
    EXPECT_EQ(manager->size(), 0);
    // The refusal comes before the screen is touched, so it could still be used elsewhere.
    EXPECT_FALSE(a->initialized());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenManagerTest, AScreenThatClosesItselfInInitIsPushedButNotStartedAndThenDropped) {
    auto a = push("A");
    auto b = probe("B");
    b->onInit = [](ProbeScreen& self) { self.close(); };
    take();
    manager->switchTo(b, false, false);
    // Without LOST, GET or start, A keeps the focus. It still receives a GET when the next update
    // drops B, so a screen can be told GET without a LOST before it.
    EXPECT_EQ(take(), (Journal{"B init"}));
    EXPECT_EQ(manager->size(), 2);
    EXPECT_FALSE(b->started());
    manager->update(10);
    EXPECT_EQ(manager->top(), a);
    EXPECT_EQ(take(), (Journal{"A GET", "A update 10"}));
}

TEST_F(ScreenManagerTest, ABuildThatFailsStillHidesTheLoader) {
    auto host = std::make_shared<test::RecordingHost>();
    Application::Init(host);
    auto a = probe("A");
    a->onInit = [](ProbeScreen&) { throw core::Exception("broken screen file"); };
    EXPECT_THROW(manager->switchTo(a), core::Exception);
    // The second memory hook call belongs to a build that succeeded and is skipped here, but the
    // loader is still hidden and the exception reaches the caller. The screen was not pushed.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"startLoader", "gc", "stopLoader"}));
    EXPECT_EQ(manager->size(), 0);
}

// ---- going back ----

TEST_F(ScreenManagerTest, BackToTakesScreensOffUntilTheTargetIsOnTop) {
    auto a = push("A");
    auto b = push("B");
    push("C");
    take();
    EXPECT_TRUE(manager->backTo(a));
    // Each screen hears LOST as it is taken off, but B gets no GET while it is briefly on top.
    // Only the target does.
    EXPECT_EQ(take(), (Journal{"C LOST", "B LOST", "A GET"}));
    EXPECT_EQ(manager->size(), 1);
    // The screens taken off are neither closed nor stopped.
    EXPECT_FALSE(b->closed());
    EXPECT_TRUE(b->started());
}

TEST_F(ScreenManagerTest, BackToAMissingScreenEmptiesTheStackWithoutEndingTheProgram) {
    push("A");
    push("B");
    take();
    EXPECT_FALSE(manager->backTo(probe("X")));
    EXPECT_EQ(take(), (Journal{"B LOST", "A LOST"}));
    EXPECT_EQ(manager->size(), 0);
    // An empty stack alone doesn't finish the manager: that happens when update removes closed
    // screens, or through finish().
    EXPECT_FALSE(manager->finished());
}

class MenuScreen : public ProbeScreen {
public:
    using ProbeScreen::ProbeScreen;
};
class MainMenu : public MenuScreen {
public:
    using MenuScreen::MenuScreen;
};

TEST_F(ScreenManagerTest, BackToATypeStopsAtTheFirstScreenOfThatTypeOrADerivedOne) {
    auto menu = std::make_shared<MainMenu>("M", &journal);
    manager->switchTo(menu, false, false);
    push("A");
    take();
    // The type asked for is the base class, and the menu of the derived class satisfies it.
    EXPECT_TRUE(manager->backTo<MenuScreen>());
    EXPECT_EQ(manager->top(), menu);
    EXPECT_EQ(take(), (Journal{"A LOST", "M GET"}));
    EXPECT_TRUE(manager->backTo<MainMenu>());  // already on top: only GET
    EXPECT_EQ(take(), (Journal{"M GET"}));
    // This form takes a test on the screen. No screen here is modal, so the search runs through
    // the stack and empties it.
    EXPECT_FALSE(manager->backTo([](const screen::Screen& s) { return s.modal(); }));
    EXPECT_EQ(manager->size(), 0);
}

// ---- the rest of the stack ----

TEST_F(ScreenManagerTest, ClearClosesEveryScreenBottomUpAndResetAlsoClearsFinished) {
    auto host = std::make_shared<test::RecordingHost>();
    Application::Init(host);
    auto a = push("A");
    auto b = push("B");
    // Finishes first, to show that clear keeps this flag and that only reset takes it back.
    manager->finish();
    host->calls.clear();
    manager->clear();
    EXPECT_EQ(manager->size(), 0);
    EXPECT_TRUE(a->closed());
    EXPECT_TRUE(b->closed());
    EXPECT_FALSE(a->started());
    // One memory hook call for the whole stack, not one for each screen.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"gc"}));
    EXPECT_TRUE(manager->finished());
    manager->reset();
    EXPECT_FALSE(manager->finished());
}

TEST_F(ScreenManagerTest, PauseAndResumeReachTheTopScreenAndResumeRestartsTheClock) {
    push("A");
    auto b = push("B");
    startClock(100);
    manager->pause();
    EXPECT_TRUE(manager->paused());
    EXPECT_TRUE(b->paused());
    manager->resume();
    EXPECT_FALSE(manager->paused());
    EXPECT_FALSE(b->paused());
    take();
    manager->updateTo(5000);
    // Resuming forgets the last time, so this call only records 5000 and the pause doesn't turn
    // into a step. The next gap is 5030 - 5000 = 30.
    EXPECT_TRUE(take().empty());
    manager->updateTo(5030);
    EXPECT_EQ(take(), (Journal{"B update 30", "A update 30"}));
}

TEST_F(ScreenManagerTest, ContainsRemoveTopAndSizeWorkOnIdentity) {
    EXPECT_EQ(manager->top(), nullptr);
    auto a = push("A");
    auto b = push("B");
    EXPECT_TRUE(manager->contains(a));
    // Another screen with the same name is not the same object, so names play no part.
    EXPECT_FALSE(manager->contains(probe("A")));
    EXPECT_FALSE(manager->contains(nullptr));
    EXPECT_TRUE(manager->remove(a));
    EXPECT_FALSE(manager->remove(a));
    EXPECT_EQ(manager->size(), 1);
    EXPECT_EQ(manager->top(), b);
    EXPECT_FALSE(a->closed());  // removing is all remove does
}

TEST_F(ScreenManagerTest, ShowDrawsTheVisibleScreensBottomUp) {
    push("A");
    auto b = push("B");
    push("C");
    b->hide();
    take();
    test::RecordingRender render;
    manager->show(render);
    // Drawing runs opposite to updating and input: the lowest screen comes first, so upper ones
    // are painted over it. The hidden B is left out.
    EXPECT_EQ(take(), (Journal{"A show", "C show"}));
    EXPECT_TRUE(manager->visible());
}

TEST_F(ScreenManagerTest, DumpWritesOneNoteLinePerScreen) {
    push("A");
    auto b = push("B");
    b->close();
    test::LogCapture log;
    manager->dump();
    // The closed screen is still listed, since no update has removed it, and the lines go from the
    // bottom of the stack to the top.
    EXPECT_EQ(log.lines('N'), (std::vector<std::string>{"[N] : ProbeScreen : closed=false",
                                                        "[N] : ProbeScreen : closed=true"}));
}

// ---- partial redraw ----

TEST_F(ScreenManagerTest, InvalidateGrowsTheDirtyRectangleAndValidateEmptiesItInPlace) {
    EXPECT_FALSE(manager->invalidated());
    manager->invalidate(10, 20, 30, 40);
    EXPECT_EQ(box(manager->getDirtyRect()), "10 20 30 40");
    manager->invalidate(geom::Rectangle(100, 5, 10, 10));
    // The two areas are joined into one box. Horizontally it runs from 10 to 100 + 10 = 110,
    // giving width 100, and vertically from 5 to 20 + 40 = 60, giving height 55.
    EXPECT_EQ(box(manager->getDirtyRect()), "10 5 100 55");
    EXPECT_TRUE(manager->invalidated());
    manager->validate();
    EXPECT_FALSE(manager->invalidated());
    // Only the size is set to zero; the corner stays where it was, so the corner alone says
    // nothing about pending redraws.
    EXPECT_EQ(box(manager->getDirtyRect()), "10 5 0 0");
    // Empty again: the next request replaces it.
    manager->invalidate(1, 2, 3, 4);
    EXPECT_EQ(box(manager->getDirtyRect()), "1 2 3 4");
}

// Stands for an owner that does its own redraw handling and records each area passed on to it.
class Owner : public core::Object, public screen::InvalidateHandler {
public:
    void invalidate(int32_t x, int32_t y, int32_t w, int32_t h) override {
        got.push_back(box(geom::Rectangle(x, y, w, h)));
    }
    std::vector<std::string> got;
};

TEST_F(ScreenManagerTest, AnInvalidateHandlerOwnerTakesOverRedrawRequests) {
    auto owner = std::make_shared<Owner>();
    manager->setParent(owner);
    manager->invalidate(1, 2, 3, 4);
    EXPECT_EQ(owner->got, (std::vector<std::string>{"1 2 3 4"}));
    // The request goes to the parent instead of the manager's own rectangle, not to both.
    EXPECT_FALSE(manager->invalidated());
}

// ---- the instance and the screen size ----

TEST_F(ScreenManagerTest, ScreenFractionsTruncateTowardZeroAndSaturate) {
    ScreenManager::setScreenSize(800, 600);
    EXPECT_EQ(ScreenManager::getScreenWidth(), 800);
    EXPECT_EQ(ScreenManager::getScreenHeight(), 600);
    struct Case {
        float f;
        int32_t x;
    };
    // With width 800, 0.999 gives 799.2 and is cut to 799, and -0.999 is cut to -799, where
    // rounding down would give -800. NaN becomes 0, and values too big for int32 stop at its
    // limits, because a plain cast of such values would be undefined.
    for (const Case c : {Case{0.5f, 400}, Case{0.999f, 799}, Case{-0.999f, -799}, Case{0.0f, 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0},
                         Case{1e30f, std::numeric_limits<int32_t>::max()},
                         Case{-1e30f, std::numeric_limits<int32_t>::min()}}) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(ScreenManager::screenX(c.f), c.x);
        EXPECT_EQ(screen::Screen::screenX(c.f), c.x);
    }
    EXPECT_EQ(ScreenManager::screenY(0.999f), 599);
    EXPECT_EQ(screen::Screen::screenY(0.5f), 300);
}

TEST_F(ScreenManagerTest, AfterResetThereIsNoInstanceAndTheStaticsAnswerZero) {
    ScreenManager::Reset();
    EXPECT_EQ(ScreenManager::getInstance(), nullptr);
    // Without an instance there is nowhere to keep the size, so the call has no effect and the
    // width below stays 0.
    ScreenManager::setScreenSize(800, 600);
    EXPECT_EQ(ScreenManager::getScreenWidth(), 0);
    EXPECT_EQ(ScreenManager::screenX(0.5f), 0);
    // The fixture's own pointer kept the manager alive through the reset, so the same object can
    // be installed again.
    ScreenManager::Init(manager);
    EXPECT_EQ(ScreenManager::getInstance(), manager);
}

}  // namespace
}  // namespace kq::engine
