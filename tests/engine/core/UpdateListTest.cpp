/*
 * Checks the two lists that walk their elements on update() and drop finished ones. UpdateList
 * goes from the last index down, updates what is updatable, then drops timed elements that are
 * finished and have autokill set; TimedList only sweeps out finished elements. The tasks here
 * write to a shared journal, which shows the order of the walk, and can change the list from
 * inside their own update. Further tests cover passing events on to the owner and the weak link to
 * it.
 */
#include "engine/core/UpdateList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TimedList.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"

namespace kq::core {
namespace {

// A task that records its steps into a shared journal and can act during its update.
class Task : public Object, public Updatable, public Timed {
public:
    // The journal is borrowed and must outlive the task; null turns the recording off.
    Task(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}

    void update(int64_t dt) override {
        if (journal_ != nullptr) {
            journal_->push_back(name_ + ":" + std::to_string(dt));
        }
        // The hook runs after the journal entry, so a task that removes itself or clears the list
        // has already been recorded.
        if (onUpdate) {
            onUpdate();
        }
    }
    bool autokill() const override { return kill; }
    bool finished() const override { return done; }
    void setAutokill(bool autokill) override { kill = autokill; }

    // Lets a test change the task or the list in the middle of a walk.
    std::function<void()> onUpdate;
    bool done = false;
    bool kill = true;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Timed but not updatable: only the list's removal rule applies to it.
class Countdown : public Object, public Timed {
public:
    bool autokill() const override { return kill; }
    bool finished() const override { return done; }
    void setAutokill(bool autokill) override { kill = autokill; }
    bool done = false;
    bool kill = true;
};

// Counts the events passed up to it and answers with a value the test chooses, so the list's
// return value can be told apart from a constant.
class Owner : public Object, public EventProxy {
public:
    bool dispatch(const std::shared_ptr<event::Event>& event) override {
        ++calls;
        last = event;
        return answer;
    }
    int calls = 0;
    bool answer = true;
    std::shared_ptr<event::Event> last;
};

TEST(UpdateListTest, UpdatesFromTheLastElementDownAndSkipsOthers) {
    std::vector<std::string> journal;
    UpdateList list;
    list.add(std::make_shared<Task>("a", &journal));
    list.add(nullptr);
    list.add(std::make_shared<Object>());
    list.add(std::make_shared<Task>("b", &journal));
    list.update(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:30", "a:30"}));
    // The null entry and the plain object are passed over but stay in the list, so all four
    // remain.
    EXPECT_EQ(list.size(), 4);
}

TEST(UpdateListTest, DropsTimedTasksOnlyWhenFinishedAndAutokill) {
    struct Case {
        bool finished;
        bool autokill;
        bool dropped;
    };
    // Being finished and having autokill are both required, so either one alone keeps the element.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.finished) + "/" + std::to_string(c.autokill));
        UpdateList list;
        auto timed = std::make_shared<Countdown>();
        timed->done = c.finished;
        timed->kill = c.autokill;
        list.add(timed);
        list.update(10);
        EXPECT_EQ(list.size(), c.dropped ? 0 : 1);
    }
}

TEST(UpdateListTest, ATaskThatFinishesDuringItsUpdateIsDroppedInTheSamePass) {
    std::vector<std::string> journal;
    UpdateList list;
    auto task = std::make_shared<Task>("t", &journal);
    // A raw pointer is captured because a shared_ptr would make the task own itself through its
    // own hook and never be freed.
    task->onUpdate = [t = task.get()] { t->done = true; };
    list.add(task);
    list.update(5);
    // It was updated once before it went, so the finished check comes after the update within the
    // same pass.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(list.isEmpty());
}

TEST(UpdateListTest, RemovesTheSameObjectNotAnEqualOne) {
    // Two listings of the same task: the first occurrence goes, the other stays.
    UpdateList list;
    auto timed = std::make_shared<Countdown>();
    timed->done = true;
    timed->kill = true;
    auto other = std::make_shared<Countdown>();
    list.add(timed);
    list.add(other);
    list.add(timed);
    list.update(1);
    // At index 2 timed goes as its first occurrence (index 0), which moves its second listing
    // to index 1, where the walk meets it again; other stays.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.get(0), other);
}

TEST(UpdateListTest, ATaskAppendedDuringTheWalkWaitsForTheNextCall) {
    std::vector<std::string> journal;
    UpdateList list;
    auto spawner = std::make_shared<Task>("s", &journal);
    // The flag lives in the closure, hence mutable; it makes the task spawn once, however often it
    // is updated.
    spawner->onUpdate = [&list, &journal, once = true]() mutable {
        if (std::exchange(once, false)) {
            list.add(std::make_shared<Task>("new", &journal));
        }
    };
    list.add(spawner);
    list.update(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:1"}));
    list.update(2);
    // The spawned task sits at index 1, above its spawner, so the downward walk of the second call
    // meets it first.
    EXPECT_EQ(journal, (std::vector<std::string>{"s:1", "new:2", "s:2"}));
}

TEST(UpdateListTest, IndexesRemovedByATaskAreSkipped) {
    std::vector<std::string> journal;
    UpdateList list;
    auto a = std::make_shared<Task>("a", &journal);
    auto b = std::make_shared<Task>("b", &journal);
    auto c = std::make_shared<Task>("c", &journal);
    auto d = std::make_shared<Task>("d", &journal);
    // d empties the list but for a: the walk goes on at index 2, 1 (gone) and 0 (a).
    d->onUpdate = [&] {
        list.removeObject(b.get());
        list.removeObject(c.get());
        list.removeObject(d.get());
    };
    list.add(a);
    list.add(b);
    list.add(c);
    list.add(d);
    // The walk starts at index 3 with d, whose hook leaves only a. Without a fresh bounds check at
    // each index, 2 and 1 would be read past the end.
    list.update(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:7", "a:7"}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.get(0), a);
}

TEST(UpdateListTest, ATaskThatClearsTheListEndsTheWalk) {
    std::vector<std::string> journal;
    UpdateList list;
    auto a = std::make_shared<Task>("a", &journal);
    auto b = std::make_shared<Task>("b", &journal);
    // The list lets go of b while b is still being updated; the test's own references keep both
    // tasks alive throughout.
    b->onUpdate = [&list] { list.clear(); };
    list.add(a);
    list.add(b);
    list.update(3);
    // a is never reached, since index 0 no longer exists after the clear.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:3"}));
}

TEST(UpdateListTest, DispatchGoesToAnOwnerThatIsAnEventProxy) {
    UpdateList list;
    EXPECT_FALSE(list.dispatch(nullptr));

    auto owner = std::make_shared<Owner>();
    list.setParent(owner);
    owner->answer = true;
    EXPECT_TRUE(list.dispatch(nullptr));
    owner->answer = false;
    EXPECT_FALSE(list.dispatch(nullptr));
    // Both calls reached the owner, and the list handed back the owner's answer unchanged.
    EXPECT_EQ(owner->calls, 2);

    list.setParent(std::make_shared<Object>());  // not a proxy (and gone at once)
    EXPECT_FALSE(list.dispatch(nullptr));
    // Held by a local this time, so the false below is due to the type and not to an expired
    // parent.
    auto plain = std::make_shared<Object>();
    list.setParent(plain);
    EXPECT_FALSE(list.dispatch(nullptr));
}

TEST(UpdateListTest, TheOwnerLinkDoesNotKeepTheOwnerAlive) {
    UpdateList list;
    std::weak_ptr<Owner> gone;
    {
        auto owner = std::make_shared<Owner>();
        gone = owner;
        list.setParent(owner);
    }
    // The local was the sole owner, so the link stored by the list did not add a strong reference.
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(list.dispatch(nullptr));
    EXPECT_EQ(list.getParent(), nullptr);
}

TEST(TimedListTest, SweepsFinishedElementsWithoutUpdatingOrAskingAutokill) {
    std::vector<std::string> journal;
    TimedList list;
    auto finishedKeep = std::make_shared<Task>("f1", &journal);
    finishedKeep->done = true;
    finishedKeep->kill = false;  // autokill is not asked: it goes all the same
    auto finished2 = std::make_shared<Task>("f2", &journal);
    finished2->done = true;
    auto running = std::make_shared<Task>("r", &journal);
    list.add(finishedKeep);
    list.add(finished2);  // right after a removed one: the walk stays at the index
    list.add(running);
    list.add(nullptr);
    // f1 goes at index 0 and f2 slides into its place and goes too; then running stays at 0 and
    // the null entry at 1.
    list.update(50);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.get(0), running);
    EXPECT_EQ(list.get(1), nullptr);
}

}  // namespace
}  // namespace kq::core
