/*
 * Exercises the event queue shared by the whole process: producers post events with an optional
 * handler, and a drain hands them on in order. An item goes to its own handler if that is
 * interactive, otherwise to the manager passed to dispatch as the fallback. Recording proxies note
 * what arrived, and the fixture empties the queue around each test because items left behind would
 * reach the next one.
 */
#include "engine/event/Events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/Interactive.h"
#include "tests/support/RecordingEventProxy.h"

namespace kq::event {
namespace {

using test::RecordingEventProxy;

// An interactive handler: the drain gives it its items itself.
struct Widget : RecordingEventProxy, ivo::Interactive {
    bool activate() override { return true; }
};

// Posts a follow-up event from inside the drain.
struct Reposter : core::Object, core::EventProxy {
    std::shared_ptr<RecordingEventProxy> log = std::make_shared<RecordingEventProxy>();
    bool dispatch(const std::shared_ptr<Event>& event) override {
        log->dispatch(event);
        // Only id 1 posts again, so the follow-up 99 can't trigger another and the drain ends.
        // This post would hang if the drain held a non-recursive lock while calling handlers.
        if (event->getID() == 1) Events::post(nullptr, std::make_shared<Event>(core::ObjectWeak(), 99));
        return true;
    }
};

// Interactive, so the drain calls it directly and the exception arises inside the drain instead of
// the item going to the fallback.
struct Throwing : core::Object, core::EventProxy, ivo::Interactive {
    bool activate() override { return false; }
    bool dispatch(const std::shared_ptr<Event>&) override { throw std::runtime_error("handler broke"); }
};

std::vector<int32_t> ids(const std::vector<std::shared_ptr<Event>>& events) {
    std::vector<int32_t> out;
    // A null entry becomes -999, so it shows up in the failed comparison instead of crashing the
    // test.
    for (const auto& e : events) out.push_back(e ? e->getID() : -999);
    return out;
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override { Events::getList().clear(); }
    void TearDown() override { Events::getList().clear(); }

    static std::shared_ptr<Event> event(int32_t id) { return std::make_shared<Event>(core::ObjectWeak(), id); }
};

TEST_F(EventsTest, DeliversInOrderPostedIncludingItemsPostedDuringTheDrain) {
    const auto manager = std::make_shared<Reposter>();
    Events::post(nullptr, event(1));
    Events::post(nullptr, event(2));
    Events::post(nullptr, event(3));
    EXPECT_TRUE(Events::hasItems());
    // The result is false although the manager returned true for all four items, so it does not
    // report mere delivery. The tests that expect true have an item for an interactive handler.
    EXPECT_FALSE(Events::dispatch(manager));
    // 99 is appended while 1 is being handled, so it comes after 2 and 3 but still in the same
    // drain.
    EXPECT_EQ(ids(manager->log->events()), (std::vector<int32_t>{1, 2, 3, 99}));
    EXPECT_FALSE(Events::hasItems());
}

TEST_F(EventsTest, InteractiveHandlersGetTheirItemsOthersGoToTheFallback) {
    const auto manager = std::make_shared<RecordingEventProxy>();
    const auto widget = std::make_shared<Widget>();
    const auto plainProxy = std::make_shared<RecordingEventProxy>();  // not interactive
    Events::post(widget, event(1));
    Events::post(plainProxy, event(2));
    Events::post(nullptr, event(3));
    EXPECT_TRUE(Events::dispatch(manager));
    EXPECT_EQ(ids(widget->events()), std::vector<int32_t>{1});
    // Naming a handler is not enough: item 2 goes to the manager because its handler is not
    // interactive.
    EXPECT_EQ(plainProxy->count(), 0u);
    EXPECT_EQ(ids(manager->events()), (std::vector<int32_t>{2, 3}));
}

TEST_F(EventsTest, PostWithoutHandlerUsesTheSourceAndANullSourceGoesToTheFallback) {
    const auto widget = std::make_shared<Widget>();
    const auto manager = std::make_shared<RecordingEventProxy>();
    auto fromWidget = std::make_shared<KQEvent>(widget, 5);
    auto orphan = std::make_shared<KQEvent>(core::ObjectWeak(), 6);
    EXPECT_TRUE(fromWidget->post());
    EXPECT_TRUE(orphan->post());
    // Popping shows the stored handler and event without delivering them. The first item took its
    // handler from the event's source; the second had no source and so has a null handler, which
    // means the fallback.
    const auto first = Events::pop();
    EXPECT_EQ(first->handler, widget);
    EXPECT_EQ(first->event, fromWidget);
    const auto second = Events::pop();
    EXPECT_EQ(second->handler, nullptr);
    EXPECT_FALSE(Events::hasItems());
}

TEST_F(EventsTest, ItemsKeepEventAndHandlerAliveUntilDelivered) {
    const auto manager = std::make_shared<RecordingEventProxy>();
    std::weak_ptr<Widget> handlerWatch;
    std::weak_ptr<Event> eventWatch;
    {
        auto widget = std::make_shared<Widget>();
        auto e = event(4);
        handlerWatch = widget;
        eventWatch = e;
        // From here the queue holds strong references; the end of the block drops the test's own.
        e->post(widget);
    }
    ASSERT_FALSE(handlerWatch.expired());
    ASSERT_FALSE(eventWatch.expired());
    // Taken before the drain, because delivery may release the last reference to the widget, and
    // its record with it.
    const auto handler = handlerWatch.lock();
    EXPECT_TRUE(Events::dispatch(manager));
    EXPECT_EQ(ids(handler->events()), std::vector<int32_t>{4});
}

TEST_F(EventsTest, AnEventNotHeldBySharedPointerIsRefused) {
    // A stack object has no shared owner for the queue to join, so post returns false and adds
    // nothing.
    Event local(core::ObjectWeak(), 1);
    EXPECT_FALSE(local.post(nullptr));
    EXPECT_FALSE(Events::hasItems());
}

TEST_F(EventsTest, NextAndPopOnAnEmptyQueueFail) {
    EXPECT_THROW(Events::pop(), core::IndexOutOfBoundsException);
    EXPECT_THROW(Events::next(), core::IndexOutOfBoundsException);
    Events::post(nullptr, event(8));
    EXPECT_EQ(Events::next()->getID(), 8);
}

TEST_F(EventsTest, AThrowingHandlerDoesNotStopTheDrain) {
    const auto manager = std::make_shared<RecordingEventProxy>();
    Events::post(std::make_shared<Throwing>(), event(1));
    Events::post(nullptr, event(2));
    EXPECT_NO_THROW(Events::dispatch(manager));
    // Event 1 is not offered to the manager after its handler threw; the drain simply moves on to
    // 2.
    EXPECT_EQ(ids(manager->events()), std::vector<int32_t>{2});
}

TEST_F(EventsTest, SeveralProducersOneDrainerLoseNothingAndKeepEachProducersOrder) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2000;
    const auto manager = std::make_shared<RecordingEventProxy>();
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // No capture is needed for event, a static member, or for kPerProducer, a constant. The id
        // carries producer and sequence: producer 2, item 17 gives 200017, which splits back into
        // 2 and 17. That works while kPerProducer stays below 100000.
        producers.emplace_back([p, &go] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerProducer; ++i) Events::post(nullptr, event(p * 100000 + i));
        });
    }
    std::thread drainer([&] {
        // Runs until all 8000 events have arrived, so a lost event shows up as a test that never
        // ends, not as a failed check.
        while (manager->count() < static_cast<std::size_t>(kProducers * kPerProducer)) {
            Events::dispatch(manager);
            std::this_thread::yield();
        }
    });
    // Holds the producers back until all threads exist, so that their posts overlap with each
    // other and with the drain.
    go = true;
    for (auto& t : producers) t.join();
    drainer.join();

    std::vector<int> nextOf(kProducers, 0);
    for (int32_t id : ids(manager->events())) {
        const int p = id / 100000;
        ASSERT_GE(p, 0);
        ASSERT_LT(p, kProducers);
        // nextOf[p] is the sequence number due next from producer p, so a gap, a duplicate or a
        // swap fails at the spot. The interleaving between producers is left open.
        EXPECT_EQ(id % 100000, nextOf[p]) << "producer " << p;
        ++nextOf[p];
    }
    for (int p = 0; p < kProducers; ++p) EXPECT_EQ(nextOf[p], kPerProducer);
    EXPECT_FALSE(Events::hasItems());
}

}  // namespace
}  // namespace kq::event
