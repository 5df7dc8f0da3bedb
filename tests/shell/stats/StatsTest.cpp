/*
 * Checks Stats, a tree of named numbers filled from XML, with timers, storage in the profile, and
 * triggers that report to a handler when their conditions hold. A test loads definitions with
 * loadFile(), moves time on with frames() and reads the outcome from the values, the
 * RecordingHandler, the storage or the log. The first file loaded into a set fills that set and
 * later ones become its children, so the pointer loadFile() returns matters. Timers and triggers
 * are handled once per update cycle, which takes four 30 ms frames in the tests that wait for one.
 */
#include "shell/stats/Stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/StatsHandler.h"
#include "shell/stats/Trigger.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"

namespace kq::game::stats {
namespace {

class RecordingHandler : public StatsHandler {
public:
    // Keeps the event itself, so its id and parameters can be examined after the update, and the
    // trigger's name in firing order, which is what the order tests compare.
    bool process(const std::shared_ptr<StatsEvent>& event) override {
        events.push_back(event);
        names.push_back(event->getTrigger() ? event->getTrigger()->name : "?");
        return true;
    }
    std::vector<std::shared_ptr<StatsEvent>> events;
    std::vector<std::string> names;
};

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class StatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = test::MemoryDataManager::install();
        storage = test::MemoryStorage::install();
    }
    void TearDown() override {
        engine::DataManager::Reset();
        test::MemoryStorage::uninstall();
    }

    // A definition file with the given body inside a document element.
    StatsPtr loadFile(const StatsPtr& into, const std::string& name, const std::string& body) {
        files->addFile(name, "<stats>" + body + "</stats>");
        return into->load(name, scope);
    }
    // n frames of 30 ms.
    void frames(int n) {
        for (int i = 0; i < n; ++i) stats->update(30);
    }
    // get() creates a value that does not exist, so a misspelt name reads 0 and changes the set;
    // tests for absence use lookup() and compare with null.
    float valueOf(const std::string& name) { return stats->get(name)->value; }

    test::LogCapture log;
    std::shared_ptr<test::MemoryDataManager> files;
    std::shared_ptr<test::MemoryStorage> storage;
    engine::DataResPtr scope = std::make_shared<engine::DataRes>();
    // Declared before stats because its initialiser needs it. The fixture is the owner, as the set
    // holds only a link that does not keep the handler alive.
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    StatsPtr stats = std::make_shared<Stats>(handler);
};

// --- definition files ---

TEST_F(StatsTest, FirstFileFillsAnUnnamedSetThatSavesUnderNull) {
    EXPECT_FALSE(stats->isLoaded());
    EXPECT_EQ(loadFile(stats, "a.xml", R"(<values a="1" b="2.5"/>)"), stats);
    EXPECT_TRUE(stats->isLoaded());
    EXPECT_EQ(stats->getStorage(), std::nullopt);
    EXPECT_EQ(valueOf("a"), 1.0f);
    EXPECT_EQ(valueOf("b"), 2.5f);

    stats->save();
    const auto entries = storage->entries();
    EXPECT_EQ(entries.at("null.a"), "1.0");
    EXPECT_EQ(entries.at("null.b"), "2.5");
    log.clear();
    stats->dump(false);
    EXPECT_TRUE(contains(log.lines('N'), "--- DUMP (null) ---"));
}

TEST_F(StatsTest, LaterFilesBecomeChildrenOfTheRootAndReachItsValues) {
    loadFile(stats, "root.xml", R"(<values a="1"/>)");
    const auto child = loadFile(stats, "child.xml", R"(<values a="7" c="2"/>)");
    ASSERT_NE(child, stats);
    EXPECT_EQ(child->getParent(), stats);
    EXPECT_EQ(child->getHandler(), handler);
    // The child's file names a value the root already has, so the root's a is set to 7 and the
    // child gets no copy. The two false arguments limit lookup() to the set itself.
    EXPECT_EQ(valueOf("a"), 7.0f);
    EXPECT_EQ(child->lookup("a", false, false), nullptr);
    EXPECT_EQ(child->lookup("c", false, false)->value, 2.0f);

    const auto second = loadFile(stats, "second.xml", "");
    EXPECT_EQ(second->getParent(), stats);
    EXPECT_EQ(stats->getChildren(), (std::vector<StatsPtr>{child, second}));
}

TEST_F(StatsTest, ElementNamesIgnoreCaseAndInitConfiguresTheSet) {
    loadFile(stats, "a.xml",
             R"(<INIT update.dt="0x40" storage="club" start="t  u"/><Values a="1"/><TRIGGER name="w" condition="a=1"/>)");
    // 0x40 is read as hexadecimal, which is 64, and the double space in the start list produces no
    // timer without a name.
    EXPECT_EQ(stats->getUpdateCycle(), 64);
    EXPECT_EQ(stats->getStorage(), "club");
    ASSERT_EQ(stats->getTimers().size(), 2u);
    EXPECT_EQ(stats->getTimers()[0]->name, "t");
    EXPECT_EQ(stats->getTimers()[1]->name, "u");
    EXPECT_EQ(valueOf("a"), 1.0f);
    EXPECT_EQ(stats->getTriggers().size(), 1u);
}

TEST_F(StatsTest, NumberThatCannotBeReadEndsTheFileKeepingWhatCameBefore) {
    loadFile(stats, "a.xml",
             R"(<values a="1"/><trigger name="t1" condition="a>=1"/><trigger name="t2" condition="a>b"/>)"
             R"(<values z="2"/>)");
    // Reading stops at t2, whose condition compares with b where a number is needed. That trigger
    // is dropped and z after it is not read, but a and t1 stay.
    EXPECT_NE(stats->lookup("a"), nullptr);
    EXPECT_NE(stats->lookup("t1"), nullptr);
    EXPECT_EQ(stats->lookup("t2"), nullptr);
    EXPECT_EQ(stats->lookup("z"), nullptr);
    EXPECT_FALSE(log.lines('E').empty());
}

TEST_F(StatsTest, MissingFileLeavesTheSetEmpty) {
    EXPECT_EQ(stats->load("nowhere.xml", scope), stats);
    EXPECT_TRUE(stats->getValues().empty());
    EXPECT_TRUE(contains(log.lines('W'), "nowhere.xml"));
}

// --- triggers ---

TEST_F(StatsTest, TriggerFiresOnceAndAgainAfterReset) {
    loadFile(stats, "a.xml", R"(<values a="2"/><trigger name="t" condition="a>=3" eventid="42" hint="first"/>)");
    frames(8);
    EXPECT_TRUE(handler->events.empty());

    stats->get("a")->value = 3.0f;
    frames(4);
    ASSERT_EQ(handler->events.size(), 1u);
    const auto& event = handler->events[0];
    const auto trigger = std::dynamic_pointer_cast<Trigger>(stats->lookup("t"));
    EXPECT_EQ(event->getTrigger(), trigger);
    EXPECT_EQ(event->getID(), 42);
    EXPECT_EQ(event->getVoID(), -1);
    const auto params = event->getParams();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->getValue("hint"), "first");
    EXPECT_EQ(params->getValue("condition"), "a>=3");
    EXPECT_EQ(params->size(), 4u);
    // A value of 1 marks a trigger as fired, which keeps it quiet for the three cycles that
    // follow.
    EXPECT_EQ(trigger->value, 1.0f);

    frames(12);
    EXPECT_EQ(handler->events.size(), 1u);
    // reset() arms it again, but conditions are checked only when a cycle is complete: 24 frames
    // have passed, so the next check comes with frame 28.
    stats->reset("t");
    frames(3);
    EXPECT_EQ(handler->events.size(), 1u);  // the next cycle has not come yet
    frames(1);
    EXPECT_EQ(handler->events.size(), 2u);
}

TEST_F(StatsTest, EventIdsAreCutTo32BitsAndDefaultToTheIdentityHash) {
    loadFile(stats, "a.xml", R"(<trigger name="h" eventid="0x100000010"/><trigger name="d"/>)");
    const auto h = std::dynamic_pointer_cast<Trigger>(stats->lookup("h"));
    const auto d = std::dynamic_pointer_cast<Trigger>(stats->lookup("d"));
    // The low 32 bits of 0x100000010 are 0x10, which is 16.
    EXPECT_EQ(h->getEvent()->getID(), 16);
    EXPECT_EQ(d->getEvent()->getID(), d->kq::core::Object::hashCode());
    EXPECT_EQ(d->toString(), "d=0.0 [ ]");
}

TEST_F(StatsTest, ConditionsReachValuesWithoutCreatingThemUnlessASetIsNamed) {
    loadFile(stats, "root.xml", R"(<trigger name="ghost" condition="nothing=0"/><trigger name="made" condition="x:n=0"/>)"
                                R"(<trigger name="noset" condition="q:n=0"/>)");
    const auto child = loadFile(stats, "x.xml", R"(<init storage="x"/>)");
    frames(4);
    // A plain name is only looked up, so ghost finds nothing and does not fire although its
    // condition asks for 0. With x: in front the value is created in that set as 0, which makes
    // the condition true; q names no set, so noset stays quiet. The child is loaded after the
    // triggers, so set names must be resolved later than the file is read.
    EXPECT_EQ(stats->lookup("nothing"), nullptr);
    ASSERT_NE(child->lookup("n", false, false), nullptr);
    EXPECT_EQ(handler->names, std::vector<std::string>{"made"});
}

TEST_F(StatsTest, EveryConditionIsEvaluatedEvenAfterAFalseOne) {
    loadFile(stats, "root.xml", R"(<values a="0"/><trigger name="t" condition="a>5 y:n=0"/>)");
    const auto y = loadFile(stats, "y.xml", R"(<init storage="y"/>)");
    frames(4);
    // n can exist only because the second condition was evaluated although a>5 had already failed;
    // stopping early would leave the set without it.
    EXPECT_NE(y->lookup("n", false, false), nullptr);
    EXPECT_TRUE(handler->events.empty());
}

TEST_F(StatsTest, TriggerStorageReadsEveryConditionFromThatSet) {
    loadFile(stats, "root.xml", R"(<values a="5"/><trigger name="t" storage="y" condition="a=1 z:b=2"/>)");
    const auto y = loadFile(stats, "y.xml", R"(<init storage="y"/>)");
    // The root's a is 5 and would fail a=1, so the trigger can fire only on y's values. Even the
    // z: in front of b gives way to the trigger's own storage, as no set z exists.
    y->add("a")->value = 1.0f;
    y->add("b")->value = 2.0f;
    frames(4);
    EXPECT_EQ(handler->names, std::vector<std::string>{"t"});
    EXPECT_EQ(valueOf("a"), 5.0f);
}

TEST_F(StatsTest, ChildTriggersAreEvaluatedBeforeTheirParentsInOneFrame) {
    loadFile(stats, "root.xml", R"(<values a="1"/><trigger name="parent" condition="a>=1"/>)");
    loadFile(stats, "child.xml", R"(<trigger name="child" condition="a>=1"/>)");
    frames(4);
    EXPECT_EQ(handler->names, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(StatsTest, TriggersWithoutConditionsNeverFireAndAMissingHandlerOnlySkipsTheReport) {
    handler.reset();  // the set's handler link is not an owner
    // a3 has no comparison in it, so that trigger ends up without conditions, and an empty list
    // does not count as fulfilled. The other trigger still changes to 1 with no handler to tell.
    loadFile(stats, "a.xml", R"(<values a="1"/><trigger name="none" condition="a3  "/><trigger name="t" condition="a=1"/>)");
    frames(4);
    EXPECT_EQ(valueOf("none"), 0.0f);
    EXPECT_EQ(valueOf("t"), 1.0f);
}

TEST_F(StatsTest, NotANumberTriggerValueCountsAsArmedAndFiresOnce) {
    loadFile(stats, "a.xml", R"(<values a="1"/><trigger name="t" condition="a=1"/>)");
    // Ordered comparisons with NaN are false, so a check like value < 1 would leave this trigger
    // dead. It must fire at the first cycle, take the value 1 and stay quiet at the second.
    stats->get("t")->value = std::numeric_limits<float>::quiet_NaN();
    frames(8);
    EXPECT_EQ(handler->events.size(), 1u);
    EXPECT_EQ(valueOf("t"), 1.0f);
}

// --- timers ---

TEST_F(StatsTest, TimersAdvanceOncePerCycleBySecondsGathered) {
    loadFile(stats, "a.xml", R"(<init update.dt="100" start="t"/>)");
    frames(3);
    EXPECT_EQ(valueOf("t"), 0.0f);
    frames(1);
    // The fourth frame brings the sum to 120 ms, past the 100 asked for, and the whole 0.12 s is
    // added. The sum then starts from 0: had 20 ms been carried over, the third frame of the next
    // round would reach 110 and advance the timer too early.
    EXPECT_EQ(valueOf("t"), 0.12f);
    frames(3);
    EXPECT_EQ(valueOf("t"), 0.12f);
    frames(1);
    EXPECT_EQ(valueOf("t"), 0.12f + 0.12f);

    stats->start("t");
    // Starting a running timer adds no second entry, which would count its time twice.
    EXPECT_EQ(stats->getTimers().size(), 1u);
    stats->stop("t");
    frames(8);
    EXPECT_EQ(valueOf("t"), 0.12f + 0.12f);
    EXPECT_TRUE(stats->getTimers().empty());
}

// --- values and sets ---

TEST_F(StatsTest, GetCreatesWhereLookupOnlyFinds) {
    loadFile(stats, "root.xml", R"(<init storage="root"/><values a="1"/><trigger name="t" condition="a=1"/>)");
    const auto child = loadFile(stats, "child.xml", R"(<init storage="kid"/>)");
    const auto grandchild = loadFile(child, "child2.xml", "");  // the child's own first file
    const auto great = loadFile(child, "child3.xml", R"(<init storage="grand"/>)");
    EXPECT_EQ(grandchild, child);

    EXPECT_EQ(child->lookup("fresh"), nullptr);
    const auto fresh = child->get("fresh");
    EXPECT_EQ(child->lookup("fresh", false, false), fresh);
    EXPECT_EQ(stats->lookup("fresh"), fresh);       // descendants are searched
    EXPECT_EQ(child->get("a"), stats->lookup("a"));  // ancestors first, nothing created

    EXPECT_EQ(stats->getStats("root"), stats);
    EXPECT_EQ(stats->getStats("kid"), child);
    // The search by name stops one level down here: kid is found from the root, grand below kid is
    // not, though grand finds itself.
    EXPECT_EQ(stats->getStats("grand"), nullptr);
    EXPECT_EQ(great->getStats("grand"), great);
    EXPECT_EQ(stats->get("nosuchset", "a"), nullptr);
    const auto made = stats->get("kid", "made");
    EXPECT_EQ(child->lookup("made", false, false), made);

    const auto values = stats->getValues();
    ASSERT_EQ(values.size(), 1u);  // the trigger is left out
    EXPECT_EQ(values[0]->name, "a");
}

TEST_F(StatsTest, UnnamedSetIsNeverFoundByName) {
    loadFile(stats, "root.xml", "");
    loadFile(stats, "child.xml", R"(<values q="1"/>)");
    EXPECT_EQ(stats->getStats("null"), nullptr);
    EXPECT_EQ(stats->getStats(""), nullptr);
}

// --- profile ---

TEST_F(StatsTest, SaveAndLoadGoThroughTheProfile) {
    const std::string file = R"(<init storage="club"/><values coins="3"/><trigger name="t" condition="coins>=3"/>)";
    loadFile(stats, "club.xml", file);
    const auto child = loadFile(stats, "kid.xml", R"(<init storage="kid"/><values k="0.25"/>)");
    stats->save();
    auto entries = storage->entries();
    // Saving covers triggers as well as values and goes down to the child, which writes under its
    // own name.
    EXPECT_EQ(entries.at("club.coins"), "3.0");
    EXPECT_EQ(entries.at("club.t"), "0.0");
    EXPECT_EQ(entries.at("kid.k"), "0.25");

    storage->put("club", "coins", "9.5");
    storage->put("kid", "k", "1.0E7");
    storage->put("club", "t", "lots");  // an edited profile: the value is kept
    stats->load();
    EXPECT_EQ(valueOf("coins"), 9.5f);
    EXPECT_EQ(child->get("k")->value, 1.0e7f);
    EXPECT_EQ(valueOf("t"), 0.0f);
    EXPECT_FALSE(log.lines('W').empty());

    // Damaged figures (NaN, an infinity, a count no evening reaches) are dropped, each with a
    // line naming it; the rest of the set is read.
    storage->put("club", "t", "0.0");
    // The t entry was given a readable number first because its bad text would add a second
    // warning. 3.0E9 is finite yet over the limit, while the 1.0E7 above was accepted. coins stays
    // at 9.5 because a dropped figure leaves the value as it was.
    for (const char* bad : {"NaN", "Infinity", "-1.0E30", "3.0E9"}) {
        log.clear();
        storage->put("club", "coins", bad);
        storage->put("kid", "k", "2.0");
        stats->load();
        EXPECT_EQ(valueOf("coins"), 9.5f) << bad;
        EXPECT_EQ(child->get("k")->value, 2.0f) << bad;
        ASSERT_EQ(log.lines('W').size(), 1u) << bad << log.text();
        EXPECT_NE(log.lines('W')[0].find("club.coins"), std::string::npos) << log.text();
    }

    // A named set gives a value its stored number as the value joins it: a fired trigger
    // stays fired in a later run.
    storage->put("club", "t", "1.0");
    auto fresh = std::make_shared<Stats>(handler);
    // The file gives 3 coins, enough for coins>=3, so without the stored 1.0 this trigger would
    // fire in the two cycles below.
    loadFile(fresh, "club.xml", file);
    EXPECT_EQ(fresh->get("t")->value, 1.0f);
    for (int i = 0; i < 8; ++i) fresh->update(30);
    EXPECT_TRUE(handler->events.empty());
}

TEST_F(StatsTest, RemoveAllDeletesStoredEntriesAndTheNextLoadFillsTheSetAgain) {
    loadFile(stats, "root.xml", R"(<init storage="r" start="t"/><values a="1"/>)");
    loadFile(stats, "child.xml", R"(<init storage="c"/><values b="1"/>)");
    stats->save();
    ASSERT_EQ(storage->entries().size(), 3u);
    stats->removeAll();
    EXPECT_TRUE(storage->entries().empty());
    EXPECT_TRUE(stats->getChildren().empty());
    EXPECT_TRUE(stats->getTimers().empty());
    EXPECT_EQ(stats->lookup("b"), nullptr);
    // Getting the same set back shows that it counts as not loaded again; otherwise a new child
    // would be returned.
    EXPECT_EQ(loadFile(stats, "again.xml", R"(<values z="4"/>)"), stats);
}

// --- reload ---

TEST_F(StatsTest, ReloadOfASetNeverLoadedOnlyNotes) {
    stats->reload();
    EXPECT_TRUE(contains(log.lines('N'), "stats is not loaded."));
}

TEST_F(StatsTest, ReloadRereadsFilesKeepsChildrenAndLeavesNoStaleTimers) {
    loadFile(stats, "root.xml", R"(<init storage="r" start="t"/><values a="1"/><trigger name="w" condition="a=1"/>)");
    const auto child = loadFile(stats, "child.xml", R"(<init storage="c"/><values b="2"/>)");
    const auto heldTimer = stats->get("t");
    const auto heldTrigger = stats->get("w");
    // 99 is not saved, so the return to 2 shows that reload reads the child's file again as well.
    child->get("b")->value = 99.0f;
    // Makes a timer of a in addition to t. The file does not start it, so the reload has to drop
    // it from the list.
    stats->start("a");

    for (int i = 0; i < 3; ++i) stats->reload();
    ASSERT_EQ(stats->getTimers().size(), 1u);
    EXPECT_NE(stats->getTimers()[0], heldTimer);
    EXPECT_EQ(stats->getTimers()[0], stats->get("t"));
    EXPECT_EQ(stats->getTriggers().size(), 1u);
    EXPECT_EQ(stats->getChildren(), std::vector<StatsPtr>{child});
    EXPECT_EQ(child->get("b")->value, 2.0f);

    // What was held across the reload stays valid but no longer counts.
    heldTimer->value = 5.0f;
    frames(4);
    EXPECT_EQ(heldTimer->value, 5.0f);
    EXPECT_EQ(valueOf("t"), 0.12f);
    EXPECT_EQ(valueOf("a"), 1.0f);
    EXPECT_EQ(heldTrigger->value, 0.0f);
    EXPECT_EQ(valueOf("w"), 1.0f);
}

TEST_F(StatsTest, DumpListsValuesWithTriggerConditions) {
    loadFile(stats, "root.xml", R"(<values a="1"/><trigger name="t" condition="a>=3 b&lt;10"/>)");
    loadFile(stats, "child.xml", R"(<init storage="kid"/>)");
    log.clear();
    stats->dump(true);
    const auto lines = log.lines('N');
    // A header and two values for the root, then the header of the empty child. b is named in a
    // condition, but dumping does not create it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("--- DUMP (null) ---"), std::string::npos);
    EXPECT_NE(lines[1].find("v[0] a=1.0"), std::string::npos);
    EXPECT_NE(lines[2].find("v[1] t=0.0 [ a>=3.0 b<10.0 ]"), std::string::npos);
    EXPECT_NE(lines[3].find("--- DUMP (kid) ---"), std::string::npos);
}

}  // namespace
}  // namespace kq::game::stats
