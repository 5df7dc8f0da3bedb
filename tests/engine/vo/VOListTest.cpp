#include "engine/vo/VOList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Animated.h"
#include "engine/core/TimerAnimator.h"
#include "engine/event/Events.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Utf16.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "support/LogCapture.h"
#include "support/RecordingAnimated.h"
#include "support/RecordingRender.h"
#include "support/TestNodes.h"

namespace kq::vo {
namespace {

using event::FocusEvent;
using event::KeyEvent;
using event::MouseEvent;
using ivo::IVObjectPtr;
using test::Journal;
using test::TestBox;
using test::TestButton;
using test::TestTimedBox;

std::shared_ptr<MouseEvent> mouse(int32_t id, int32_t x, int32_t y) {
    return std::make_shared<MouseEvent>(core::ObjectWeak(), id, 0, 0, x, y, 1);
}

std::shared_ptr<KeyEvent> released(int32_t code) {
    return std::make_shared<KeyEvent>(core::ObjectWeak(), KeyEvent::KEY_RELEASED, code);
}

std::vector<std::string> names(const VOList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.size(); ++i) {
        const auto child = list.get(i);
        if (auto* box = dynamic_cast<TestBox*>(child.get())) {
            out.push_back(box->name);
        } else if (auto* button = dynamic_cast<TestButton*>(child.get())) {
            out.push_back(button->name);
        } else {
            out.push_back("?");
        }
    }
    return out;
}

using Names = std::vector<std::string>;

class VOListTest : public ::testing::Test {
protected:
    std::shared_ptr<TestBox> box(const std::string& name, int32_t z) {
        return std::make_shared<TestBox>(name, 0, 0, z, 10, 10, journal);
    }
    std::shared_ptr<TestButton> button(const std::string& name, int32_t x, int32_t y, int32_t z,
                                       int32_t w = 10, int32_t h = 10) {
        return std::make_shared<TestButton>(name, x, y, z, w, h, journal);
    }

    Journal journal = test::makeJournal();
    std::shared_ptr<VOList> list = std::make_shared<VOList>();
};

TEST_F(VOListTest, ChildrenStayInZOrder) {
    list->add(box("five", 5));
    list->add(box("one", 1));
    list->add(box("three", 3));
    EXPECT_EQ(names(*list), (Names{"one", "three", "five"}));
    EXPECT_EQ(dynamic_cast<TestBox*>(list->last().get())->name, "three");
    EXPECT_TRUE(list->get(0)->hasParent(list.get()));
    EXPECT_THROW(list->get(3), core::IndexOutOfBoundsException);
}

TEST_F(VOListTest, DrawsVisibleChildrenInAscendingZInsideItsOwnState) {
    auto five = box("five", 5);
    auto hidden = box("hidden", 2);
    auto gone = box("gone", 4);
    list->add(five);
    list->add(box("one", 1));
    list->add(box("three", 3));
    list->add(hidden);
    list->add(gone);
    five->x = 7;
    five->setAlign(1.0f, 0.0f);
    hidden->hide();
    gone->deleteVO();  // still listed until the next update, but no longer drawn
    list->setAlpha(0.5f);
    test::RecordingRender render;
    list->draw(render, 100, 200);
    EXPECT_EQ(*journal, (Names{"draw one 0 0", "draw three 0 0", "draw five -3 0"}));
    // One bracket for the list (its alpha applies to all children), one per child.
    EXPECT_EQ(render.lines("save"), (Names{"save ALPHA|TRANSFORM", "save TRANSFORM", "save TRANSFORM",
                                          "save TRANSFORM"}));
    EXPECT_EQ(render.lines("setAlpha"), (Names{"setAlpha 0.5"}));
    EXPECT_EQ(render.faults(), 0);
    EXPECT_EQ(render.depth(), 0u);
}

TEST_F(VOListTest, EqualZGoesInFrontOfTheEqualRunThatTheBisectionHits) {
    list->add(box("a", 0));
    list->add(box("b", 0));
    list->add(box("c", 0));
    list->add(box("low", -1));
    list->add(box("high", 1));
    EXPECT_EQ(names(*list), (Names{"low", "c", "b", "a", "high"}));
}

TEST_F(VOListTest, ManySiblingsOfOneZGoInQuicklyAndUpdateDropsThemQuickly) {
    // A shift of all later children per insertion made this take seconds.
    constexpr int32_t kCount = 200000;
    std::vector<std::shared_ptr<TestBox>> boxes;
    for (int32_t i = 0; i < kCount; ++i) {
        boxes.push_back(std::make_shared<TestBox>("same", 0, 0, 0, 10, 10, nullptr));
        list->add(boxes.back());
    }
    list->add(box("top", 1));
    EXPECT_EQ(list->size(), kCount + 1);
    EXPECT_EQ(names(*list).back(), "top");
    // Deleting every other child: one update walks and drops them.
    for (int32_t i = 0; i < kCount; i += 2) boxes[static_cast<std::size_t>(i)]->deleteVO();
    list->update(1);
    EXPECT_EQ(list->size(), kCount / 2 + 1);
}

TEST_F(VOListTest, RaisedZTakesEffectAtTheNextUpdate) {
    auto a = box("a", 1);
    list->add(a);
    list->add(box("b", 2));
    list->add(box("c", 3));
    a->setZ(10);
    EXPECT_EQ(names(*list), (Names{"a", "b", "c"}));
    list->update(10);
    EXPECT_EQ(names(*list), (Names{"b", "c", "a"}));
}

TEST_F(VOListTest, UpdateDropsDeletedMovedAndFinishedChildren) {
    auto deleted = box("deleted", 1);
    auto moved = box("moved", 2);
    auto done = std::make_shared<TestTimedBox>("done", 3, 20, true, journal);
    auto kept = std::make_shared<TestTimedBox>("kept", 4, 20, false, journal);
    auto other = std::make_shared<VOList>();
    for (const VObjectPtr& vo : std::vector<VObjectPtr>{deleted, moved, done, kept}) {
        list->add(vo);
    }
    other->add(moved);
    deleted->deleteVO();
    EXPECT_EQ(list->size(), 4);
    list->update(10);
    EXPECT_EQ(names(*list), (Names{"done", "kept"}));
    EXPECT_TRUE(moved->hasParent(other.get()));  // its new holder's link is left alone
    list->update(10);
    EXPECT_EQ(names(*list), (Names{"kept"}));
    EXPECT_TRUE(done->deleted());
    EXPECT_TRUE(kept->hasParent(list.get()));
    EXPECT_EQ(*journal, (Names{"update done 10", "update kept 10", "update done 10", "update kept 10"}));
}

// A child that, on update, deletes itself and adds a sibling below and above it.
class Spawner : public TestBox, public core::Updatable {
public:
    Spawner(VOList* owner, Journal j) : TestBox("spawner", 0, 0, 5, 1, 1, std::move(j)), owner(owner) {}
    void update(int64_t) override {
        journal->push_back("update spawner");
        if (!done) {
            done = true;
            owner->add(std::make_shared<TestTimedBox>("below", 1, 100, true, journal));
            owner->add(std::make_shared<TestTimedBox>("above", 9, 100, true, journal));
            deleteVO();
        }
    }
    VOList* owner;
    bool done = false;
};

TEST_F(VOListTest, ChildrenMayChangeTheListDuringTheUpdateWalk) {
    list->add(std::make_shared<TestTimedBox>("first", 0, 100, true, journal));
    list->add(std::make_shared<Spawner>(list.get(), journal));
    list->add(std::make_shared<TestTimedBox>("last", 7, 100, true, journal));
    list->update(5);
    // The walk goes on after the spawner (which stays until the next update drops it); the
    // child added above it is visited, the one added below waits for the next update.
    EXPECT_EQ(*journal, (Names{"update first 5", "update spawner", "update last 5", "update above 5"}));
    journal->clear();
    list->update(5);
    EXPECT_EQ(names(*list), (Names{"first", "below", "last", "above"}));
}

// Nodes without a name take the counter's next number as their ID, and numbers and names'
// hashes share one range: once the counter reached the hash of "16", the awards screen put
// trophy 16's button into trophy 15's, found first by that name. A name finds named nodes only.
TEST_F(VOListTest, ANameFindsOnlyNamedNodesNotACountedOneOfTheSameNumber) {
    auto counted = std::make_shared<VOList>(0, 0, 1, 0, 0);
    counted->setID(util::Utf16::hash("16"));  // the number the counter gave it
    auto named = box("sixteen", 0);
    named->setID("16");
    list->add(counted);
    list->add(named);
    EXPECT_EQ(list->getByName("16"), named);
    list->remove(named);
    EXPECT_EQ(list->getByName("16"), nullptr);
    EXPECT_EQ(list->getByID(util::Utf16::hash("16")), counted) << "a number still finds it";
}

TEST_F(VOListTest, FindsByIdDepthFirstAndItself) {
    auto sub = std::make_shared<VOList>(0, 0, 1, 0, 0);
    auto deep = box("deep", 0);
    deep->setID("deep");
    sub->add(deep);
    list->add(box("a", 0));
    list->add(sub);
    list->setID("root");
    EXPECT_EQ(list->getByName("deep"), deep);
    EXPECT_EQ(list->getByName("root"), list);
    EXPECT_EQ(list->getByName("none"), nullptr);
    EXPECT_EQ(sub->lookDown("root"), list);
    std::vector<std::shared_ptr<TestBox>> boxes;
    VOList::lookUp<TestBox>(list, boxes);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->name, "a");
    EXPECT_EQ(boxes[1], deep);
}

TEST_F(VOListTest, RemoveClearsOnlyItsOwnParentLink) {
    auto a = box("a", 0);
    list->add(a);
    EXPECT_TRUE(list->remove(a));
    EXPECT_TRUE(a->deleted());
    EXPECT_FALSE(list->remove(a));
    list->add(a);
    list->clear();
    EXPECT_EQ(list->size(), 0);
    EXPECT_TRUE(a->hasParent(list.get()));
}

TEST_F(VOListTest, BoundsAreTheVisibleChildrenAndStayUntilInvalidated) {
    auto a = std::make_shared<TestBox>("a", 10, 10, 0, 20, 20);
    auto b = std::make_shared<TestBox>("b", 50, 0, 0, 10, 5);
    list->add(a);
    list->add(b);
    EXPECT_EQ(list->getBounds().toString(), "Rect[x=10,y=0,width=50,height=30]");
    b->x = 100;
    EXPECT_EQ(list->getWidth(), 50);  // moving a child does not invalidate
    list->invalidate();
    EXPECT_EQ(list->getWidth(), 100);
    // All children invisible: empty, and recomputed on every call.
    a->hide();
    b->hide();
    list->invalidate();
    EXPECT_EQ(list->getWidth(), 0);
    b->show();
    EXPECT_EQ(list->getWidth(), 10);
}

TEST_F(VOListTest, AlignmentSubtractsTheBoundsOffset) {
    auto inner = std::make_shared<TestBox>("a", 10, 0, 0, 20, 10);
    list->add(inner);
    list->setAlign(0.5f, 0.0f);
    // absalign 0 - trunc(20 * 0.5) - trunc(10 * 0.5)
    EXPECT_EQ(list->getAlignDX(), -15);
    EXPECT_EQ(inner->getPos(nullptr).x, -5);
}

TEST_F(VOListTest, MouseGoesToTheTopmostChildFirst) {
    auto low = button("low", 0, 0, 1, 20, 20);
    auto high = button("high", 10, 10, 5, 20, 20);
    list->add(high);
    list->add(low);
    // The press lands on both; the upper one takes it.
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_PRESSED, 15, 15)));
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 15, 15)));
    EXPECT_EQ(high->activations, 1);
    EXPECT_EQ(low->activations, 0);
    EXPECT_EQ(low->getState(), 1);
    // Outside the upper one the lower one reacts.
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 5, 5)));
    EXPECT_EQ(low->activations, 1);
}

// A child hidden only for the dark half of a blink still takes the click (the player clicks
// what they see blinking); one hidden outright, or shown and hidden again since, does not.
TEST_F(VOListTest, AClickReachesAChildHiddenByABlinkButNotOneHiddenOutright) {
    struct Case {
        const char* what;
        void (*hide)(ivo::IVObject&);
        int activations;
    };
    const Case cases[] = {
        {"shown", [](ivo::IVObject&) {}, 1},
        {"hidden by a blink", [](ivo::IVObject& b) { b.setVisible(false); b.setHiddenByBlink(true); }, 1},
        {"hidden outright", [](ivo::IVObject& b) { b.setVisible(false); }, 0},
        {"hidden outright after a blink",
         [](ivo::IVObject& b) { b.setVisible(false); b.setHiddenByBlink(true); b.setVisible(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list = std::make_shared<VOList>();
        auto low = button("low", 0, 0, 1, 20, 20);
        auto bill = button("bill", 0, 0, 5, 20, 20);
        list->add(low);
        list->add(bill);
        c.hide(*bill);
        // (A hidden object takes no focus, so its activation answers false: the count tells.)
        list->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 5, 5));
        EXPECT_EQ(bill->activations, c.activations);
        EXPECT_EQ(low->activations, 1 - c.activations) << "the click goes to what lies below";
    }
}

TEST_F(VOListTest, OverlappingButtonsShareAPointerMove) {
    auto low = button("low", 0, 0, 1, 20, 20);
    auto high = button("high", 10, 10, 5, 20, 20);
    list->add(low);
    list->add(high);
    low->getHandler()->set(2);
    high->getHandler()->set(2);
    // The upper one consumes the move and answers false; the lower one then sees it consumed
    // and returns to active.
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 15, 15)));
    EXPECT_EQ(high->getState(), 2);
    EXPECT_EQ(low->getState(), 1);
    // Hidden and disabled children are skipped.
    high->hide();
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 15, 15)));
    EXPECT_EQ(low->getState(), 2);
    low->disable();
    // No child takes it: the list's own handler reacts for the list as a whole.
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 15, 15)));
    EXPECT_EQ(low->getState(), 0);
    EXPECT_EQ(list->getState(), 2);
}

TEST_F(VOListTest, APointerThatJumpsBetweenButtonsLeavesOnlyTheOneUnderItHighlighted) {
    // Two buttons side by side, a third apart; the pointer's moves arrive once per frame,
    // so a fast pointer goes from inside one straight to inside another. The button left
    // lets its highlight go in that move; the one entered lights in it, or, when the one left
    // lies above it (its leave ends the routing), in the pointer's next move.
    struct Jump {
        int32_t x, y;
        const char* highlighted;  // the names of the highlighted buttons, in order a b c
    };
    struct Case {
        const char* what;
        int32_t za, zb, zc;
        std::vector<Jump> path;
    };
    const Case cases[] = {
        {"a to b, b above", 1, 2, 3, {{5, 5, "a"}, {25, 5, "b"}, {45, 5, "c"}, {5, 5, "a"}}},
        {"a to b, a above", 3, 2, 1, {{5, 5, "a"}, {25, 5, "b"}, {45, 5, "c"}, {5, 5, "a"}}},
        {"across to the far one and back", 2, 3, 1, {{45, 5, "c"}, {5, 5, "a"}, {45, 5, "c"}}},
        {"off every button", 1, 2, 3, {{25, 5, "b"}, {100, 100, ""}, {5, 5, "a"}, {-50, 5, ""}}},
        {"back and forth", 2, 1, 3, {{5, 5, "a"}, {25, 5, "b"}, {5, 5, "a"}, {25, 5, "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list = std::make_shared<VOList>();
        const auto a = button("a", 0, 0, c.za, 20, 20);
        const auto b = button("b", 20, 0, c.zb, 20, 20);
        const auto cc = button("c", 40, 0, c.zc, 20, 20);
        for (const auto& x : {a, b, cc}) list->add(x);
        for (const auto& j : c.path) {
            SCOPED_TRACE(std::to_string(j.x) + "," + std::to_string(j.y));
            const auto lit = [&] {
                std::string names;
                for (const auto& x : {a, b, cc}) {
                    if (x->getState() == 2) names += x->name;
                }
                return names;
            };
            list->dispatch(mouse(MouseEvent::MOUSE_MOVED, j.x, j.y));
            const std::string now = lit();
            EXPECT_TRUE(now == j.highlighted || now.empty()) << now;
            list->dispatch(mouse(MouseEvent::MOUSE_MOVED, j.x + 1, j.y));
            EXPECT_EQ(lit(), j.highlighted);
        }
    }
}

// A button that counts the pointer moves offered to it.
class MoveCountingButton : public test::TestButton {
public:
    using TestButton::TestButton;
    bool dispatch(const std::shared_ptr<event::Event>& e) override {
        if (const auto* m = dynamic_cast<const MouseEvent*>(e.get()); m && m->getID() == MouseEvent::MOUSE_MOVED) {
            ++moves;
        }
        return TestButton::dispatch(e);
    }
    int moves = 0;
};

// The button that goes from active to highlighted ends the routing: a button below it that
// shows no highlight is not offered the move; one that does is, and lets its highlight go.
TEST_F(VOListTest, TheMoveThatHighlightsAButtonGoesOnOnlyToHighlightedOnes) {
    const auto a = std::make_shared<MoveCountingButton>("a", 0, 0, 1, 20, 20);
    const auto b = std::make_shared<MoveCountingButton>("b", 20, 0, 2, 20, 20);
    const auto c = std::make_shared<MoveCountingButton>("c", 40, 0, 3, 20, 20);
    for (const auto& x : {a, b, c}) list->add(x);
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 5, 5)));
    ASSERT_EQ(a->getState(), 2);
    EXPECT_EQ(b->moves, 1);
    // The pointer jumps from a straight onto c, the topmost.
    EXPECT_TRUE(list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 45, 5)));
    EXPECT_EQ(c->getState(), 2);
    EXPECT_EQ(b->moves, 1) << "the routing ended at c for b, which shows no highlight";
    EXPECT_EQ(a->moves, 2) << "the highlighted a saw the move";
    EXPECT_EQ(a->getState(), 1) << "and let its highlight go";
    EXPECT_EQ(b->getState(), 1);
}

// Buttons in lists of their own: the list whose button the pointer left shows that button's
// highlight, so it is offered the move that highlights a button of the list above it.
TEST_F(VOListTest, APointerJumpingBetweenButtonsOfTwoListsLeavesOneHighlighted) {
    auto low = std::make_shared<VOList>();
    auto high = std::make_shared<VOList>();
    low->z = 1;
    high->z = 2;
    const auto a = button("a", 0, 0, 1, 20, 20);
    const auto b = button("b", 20, 0, 1, 20, 20);
    low->add(a);
    high->add(b);
    list->add(low);
    list->add(high);
    list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 5, 5));
    ASSERT_EQ(a->getState(), 2);
    list->dispatch(mouse(MouseEvent::MOUSE_MOVED, 25, 5));
    EXPECT_EQ(b->getState(), 2);
    EXPECT_EQ(a->getState(), 1);
}

class FocusTest : public VOListTest {
protected:
    void SetUp() override {
        a = button("a", 0, 0, 1);
        b = button("b", 20, 0, 2);
        c = button("c", 40, 0, 3);
        list->add(a);
        list->add(b);
        list->add(c);
    }
    IVObjectPtr focus() { return list->getFocus(); }

    std::shared_ptr<TestButton> a, b, c;
};

TEST_F(FocusTest, TabMovesForwardThenBackWithoutWrapping) {
    EXPECT_EQ(focus(), a);  // none yet: the search picks the first
    EXPECT_EQ(a->getState(), 3);
    EXPECT_TRUE(list->dispatch(released(KeyEvent::VK_TAB)));
    EXPECT_EQ(focus(), b);
    EXPECT_EQ(a->getState(), 1);
    EXPECT_EQ(b->getState(), 3);
    list->dispatch(released(KeyEvent::VK_TAB));
    EXPECT_EQ(focus(), c);
    list->dispatch(released(KeyEvent::VK_TAB));
    EXPECT_EQ(focus(), b);  // from the last one back to the nearest earlier one
}

TEST_F(FocusTest, DisabledOrHiddenChildrenCannotHoldTheFocus) {
    list->setFocus(b);
    b->disable();
    EXPECT_EQ(focus(), a);  // dropped, then searched from the start
    EXPECT_EQ(b->getState(), 0);
    a->hide();
    EXPECT_EQ(focus(), c);
    c->disable();
    EXPECT_EQ(focus(), nullptr);
    EXPECT_FALSE(list->canFocus());
}

TEST_F(FocusTest, TopFocusObjectFollowsNestedLists) {
    auto sub = std::make_shared<VOList>(0, 50, 4, 0, 0);
    auto d = button("d", 0, 0, 0);
    sub->add(d);
    list->add(sub);
    list->setFocus(sub);
    EXPECT_EQ(list->getTopFocusObject(), d);
    // A list counts as focusable only while one of its children does.
    d->disable();
    EXPECT_FALSE(sub->canFocus());
    EXPECT_EQ(list->getTopFocusObject(), nullptr);
}

TEST_F(FocusTest, DisabledListSendsNothing) {
    // A parent list that records the CHANGED events reaching it.
    struct Recorder : public VOList {
        bool dispatch(const std::shared_ptr<event::Event>& e) override {
            if (auto f = std::dynamic_pointer_cast<FocusEvent>(e); f && f->getID() == FocusEvent::TYPE::CHANGED) {
                ++changed;
            }
            return VOList::dispatch(e);
        }
        int changed = 0;
    };
    auto top = std::make_shared<Recorder>();
    top->add(list);
    list->setFocus(a);
    EXPECT_EQ(top->changed, 1);
    list->disable();
    EXPECT_EQ(a->getState(), 1);  // the focus was told LOST
    list->setFocus(b);
    EXPECT_EQ(top->changed, 1);
    EXPECT_FALSE(list->dispatch(released(KeyEvent::VK_TAB)));
    EXPECT_FALSE(list->dispatch(mouse(MouseEvent::MOUSE_PRESSED, 5, 5)));
    EXPECT_FALSE(list->canFocus());
}

TEST_F(VOListTest, ArrowsPreferTheLevelNeighbour) {
    auto from = button("from", 0, 100, 0);
    auto level = button("level", 60, 100, 1);   // further, same row
    auto offset = button("offset", 30, 130, 2); // nearer, lower
    auto left = button("left", -40, 100, 3);
    list->add(from);
    list->add(level);
    list->add(offset);
    list->add(left);
    list->setFocus(from);
    EXPECT_TRUE(list->dispatch(released(KeyEvent::VK_RIGHT)));
    EXPECT_EQ(list->getFocus(), level);
    EXPECT_TRUE(list->dispatch(released(KeyEvent::VK_LEFT)));
    EXPECT_EQ(list->getFocus(), from);
    EXPECT_TRUE(list->dispatch(released(KeyEvent::VK_DOWN)));
    EXPECT_EQ(list->getFocus(), offset);
    EXPECT_FALSE(list->dispatch(released(KeyEvent::VK_DOWN)));
    EXPECT_EQ(list->getFocus(), offset);
}

TEST_F(VOListTest, EqualScoresKeepTheLowerZ) {
    auto from = button("from", 0, 0, 5);
    auto up = button("up", 30, -20, 7);
    auto down = button("down", 30, 20, 6);
    list->add(from);
    list->add(up);
    list->add(down);
    list->setFocus(from);
    EXPECT_TRUE(list->switchFocusNext(1, 0));
    EXPECT_EQ(list->getFocus(), down);
}

TEST_F(VOListTest, EnterOnAListWithoutFocusActivatesTheList) {
    struct Activated : public VOList {
        bool activate() override {
            ++count;
            return VOList::activate();
        }
        int count = 0;
    };
    auto l = std::make_shared<Activated>();
    l->add(box("plain", 0));
    EXPECT_TRUE(l->dispatch(released(KeyEvent::VK_ENTER)));
    EXPECT_EQ(l->count, 1);
}

TEST_F(VOListTest, HitsAreTheChildrensAndHitAlphaAsksThem) {
    struct Opaque : public TestBox {
        using TestBox::TestBox;
        bool hitAlpha(int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    };
    auto child = std::make_shared<Opaque>("o", 0, 0, 0, 10, 10);
    auto sub = std::make_shared<VOList>(100, 0, 0, 0, 0);
    sub->add(child);
    list->add(sub);
    EXPECT_TRUE(sub->hit(105, 5));
    EXPECT_FALSE(sub->hit(95, 5));
    // With hit.alpha the list reacts only where a child's picture does.
    xml::Attributes a;
    a.set("hit.alpha", int32_t{0});
    sub->getHandler()->init(a, nullptr);
    EXPECT_FALSE(sub->dispatch(mouse(MouseEvent::MOUSE_PRESSED, 105, 5)));
    EXPECT_EQ(sub->getState(), 1);
}

// A list that counts the engine events reaching its process.
struct EventCounter : public VOList {
    bool process(const std::shared_ptr<event::KQEvent>& e) override {
        ids.push_back(e->getID());
        return true;
    }
    using VOList::process;
    std::vector<int32_t> ids;
};

TEST_F(VOListTest, ScheduledEventArrivesAfterItsTime) {
    auto l = std::make_shared<EventCounter>();
    auto event = std::make_shared<event::KQEvent>(l, 42);
    l->schedule(100, event);
    EXPECT_EQ(l->getTasks().size(), 1);
    l->update(60);
    EXPECT_TRUE(l->ids.empty());
    l->update(60);
    EXPECT_EQ(l->ids, (std::vector<int32_t>{42}));
    EXPECT_EQ(l->getTasks().size(), 0);  // finished autokill animators leave the task list
}

TEST_F(VOListTest, EngineEventsClimbThroughTheParentsAtOnce) {
    auto top = std::make_shared<EventCounter>();
    auto mid = std::make_shared<VOList>();
    auto b = button("b", 0, 0, 0);
    top->add(mid);
    mid->add(b);
    EXPECT_TRUE(b->dispatch(std::make_shared<event::KQEvent>(b, 5)));
    EXPECT_EQ(top->ids, (std::vector<int32_t>{5}));
    // A disabled list on the way stops it.
    mid->disable();
    EXPECT_FALSE(b->dispatch(std::make_shared<event::KQEvent>(b, 6)));
    EXPECT_EQ(top->ids.size(), 1u);
}

TEST_F(VOListTest, PostedEventsReachTheParentAtTheNextDrain) {
    while (event::Events::hasItems()) {
        event::Events::pop();
    }
    auto l = std::make_shared<EventCounter>();
    auto b = button("b", 0, 0, 0);
    l->add(b);
    EXPECT_TRUE(b->post(std::make_shared<event::KQEvent>(b, 7)));
    EXPECT_TRUE(l->ids.empty());
    EXPECT_TRUE(event::Events::dispatch(nullptr));
    EXPECT_EQ(l->ids, (std::vector<int32_t>{7}));
}

TEST_F(VOListTest, AnimateWaitsForTheDelayAndSkipsNullTasks) {
    test::LogCapture log;
    auto rates = std::make_shared<test::RecordingAnimated>();
    auto animator = list->animate(100, 50, nullptr, {rates, nullptr});
    EXPECT_EQ(log.lines('E').size(), 1u);
    EXPECT_NE(log.text().find("null task adding"), std::string::npos);
    list->update(40);
    EXPECT_TRUE(rates->rates.empty());
    list->update(10);
    list->update(50);
    list->update(50);
    list->update(10);
    EXPECT_EQ(rates->rates, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(rates->finishes, 1);
    EXPECT_TRUE(animator->finished());
}

TEST_F(VOListTest, AddMayBeCalledAgainFromInvalidate) {
    // invalidate runs under the list's lock; a subclass that adds from it must not deadlock.
    struct Growing : public VOList {
        void invalidate() override {
            VOList::invalidate();
            if (size() == 1) {
                add(std::make_shared<TestBox>("extra", 0, 0, 9, 1, 1));
            }
        }
    };
    auto l = std::make_shared<Growing>();
    l->add(box("first", 0));
    EXPECT_EQ(names(*l), (Names{"first", "extra"}));
}

class InitTest : public VOListTest {
protected:
    static void SetUpTestSuite() { xml::VOFactory::add<TestButton>("testbutton"); }

    static xml::AttributesPtr child(const std::string& id, const std::string& ax) {
        auto c = std::make_shared<xml::Attributes>();
        c->set("class", "TestButton");
        if (!id.empty()) {
            c->set("id", id);
        }
        c->set("ax", ax);
        return c;
    }
};

TEST_F(InitTest, RecordsNestedDeeperThanTheLimitAreRefusedWithAnErrorLine) {
    xml::VOFactory::add<VOList>("testlist");
    // A chain of list records, each holding the next and a button: built down to the
    // limit, refused below it (templates can nest records this deep).
    constexpr int32_t kDepth = VOList::MAX_INIT_DEPTH + 50;
    auto top = std::make_shared<xml::Attributes>();
    auto record = top;
    for (int32_t i = 0; i < kDepth; ++i) {
        auto next = std::make_shared<xml::Attributes>();
        next->set("class", "testlist");
        next->set("id", "l" + std::to_string(i));
        record->addChild(next);
        record->addChild(child("b" + std::to_string(i), "1"));
        record = next;
    }
    test::LogCapture log;
    list->init(*top, nullptr);
    // Lists that were given their children.
    int32_t depth = 0;
    for (VOList* at = list.get(); at != nullptr && at->size() > 0; ++depth) {
        VOList* sub = nullptr;
        for (int32_t i = 0; i < at->size() && sub == nullptr; ++i) sub = dynamic_cast<VOList*>(at->get(i).get());
        at = sub;
    }
    EXPECT_EQ(depth, VOList::MAX_INIT_DEPTH);
    EXPECT_NE(list->getByName("b0"), nullptr);
    EXPECT_EQ(list->getByName("l" + std::to_string(kDepth - 1)), nullptr);
    EXPECT_EQ(log.lines('E').size(), 1u);
}

TEST_F(InitTest, ReInitReconfiguresTheSameChildren) {
    xml::Attributes rec;
    rec.addChild(child("ok", "10"));
    rec.addChild(child("", "20"));
    list->init(rec, nullptr);
    ASSERT_EQ(list->size(), 2);
    const VObjectPtr ok = list->getByName("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x, 10);
    // The child without id is known by the hash of its record's text.
    const VObjectPtr anonymous = list->getByID(util::Utf16::hash(rec.getChilds()[1]->toString()));
    ASSERT_NE(anonymous, nullptr);

    ok->x = 99;
    list->init(rec, nullptr);
    EXPECT_EQ(list->size(), 2);
    EXPECT_EQ(list->getByName("ok"), ok);
    EXPECT_EQ(ok->x, 10);

    xml::Attributes cleared(rec);
    cleared.set("init.clear", true);
    list->init(cleared, nullptr);
    EXPECT_EQ(list->size(), 2);
    EXPECT_NE(list->getByName("ok"), ok);
}

TEST_F(InitTest, NestedListsComeFromTheFactoryAndAreFoundAgain) {
    xml::Attributes rec;
    auto sub = std::make_shared<xml::Attributes>();
    sub->set("class", "list");
    sub->set("id", "sub");
    sub->addChild(child("inner", "5"));
    rec.addChild(sub);
    list->init(rec, nullptr);
    const auto made = std::dynamic_pointer_cast<VOList>(list->getByName("sub"));
    ASSERT_NE(made, nullptr);
    const VObjectPtr inner = list->getByName("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->hasParent(made.get()));
    list->init(rec, nullptr);
    EXPECT_EQ(list->getByName("sub"), made);
    EXPECT_EQ(list->getByName("inner"), inner);
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(made->size(), 1);
}

TEST_F(InitTest, NewChildWithoutKnownClassFails) {
    xml::Attributes rec;
    auto c = std::make_shared<xml::Attributes>();
    c->set("class", "nosuchclass");
    rec.addChild(c);
    EXPECT_THROW(list->init(rec, nullptr), core::Exception);
    xml::Attributes noClass;
    noClass.addChild(std::make_shared<xml::Attributes>());
    EXPECT_THROW(list->init(noClass, nullptr), core::Exception);
    // With init.add false nothing is created and nothing fails.
    xml::Attributes quiet(rec);
    quiet.set("init.add", false);
    EXPECT_NO_THROW(list->init(quiet, nullptr));
    EXPECT_EQ(list->size(), 0);
}

TEST_F(InitTest, BadAttributeOfANewChildIsLoggedAndSkipped) {
    test::LogCapture log;
    xml::Attributes rec;
    auto bad = child("bad", "not a number");
    rec.addChild(bad);
    rec.addChild(child("good", "3"));
    list->init(rec, nullptr);
    EXPECT_EQ(list->size(), 1);
    EXPECT_NE(list->getByName("good"), nullptr);
    EXPECT_FALSE(log.lines('E').empty());
}

TEST(VOListDepthTest, ADeepChainOfListsIsFreedWithoutRecursion) {
    // Far deeper than the stack could free by recursion, with a child held elsewhere too.
    auto root = std::make_shared<VOList>();
    auto list = root;
    std::shared_ptr<VOList> held;
    for (int i = 0; i < 200000; ++i) {
        auto child = std::make_shared<VOList>();
        list->add(child);
        list = child;
        if (i == 1000) held = child;
    }
    list.reset();
    root.reset();
    // The list held elsewhere lives on with its own children.
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->size(), 1);
}

}  // namespace
}  // namespace kq::vo
