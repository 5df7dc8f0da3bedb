/*
 * Drives a one-line text field through creation, editing, drawing, storage and finishing, with
 * host, fonts, storage and log all held in memory. SetUp fills the global state the box relies on
 * (screen size, fonts, locale, host, storage, event queue) and TearDown empties it again. An idle
 * box draws its text into a cache, while an open edit draws text, selection and caret straight to
 * the render. Offsets and lengths are UTF-16 units throughout. Edits of a box with a storage key
 * also update the profile, unless it is a pass box, and finish queues an event for the parent.
 */
#include "engine/ivo/VOEditBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/engine/Application.h"
#include "engine/engine/LocaleManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/locale/Locale.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryStorage.h"
#include "headless/RecordingHost.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestFonts.h"

namespace kq::ivo {
namespace {

using Lines = std::vector<std::string>;
using Text = vo::VOString::Text;

const std::string kSmile = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

class VOEditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Widths given as attributes are fractions of this: w.max 0.125 of 800 is the 100 pixel
        // clip expected later.
        vo::ScreenSize::set(800, 600);
        // Each unit is 10 wide and 20 high, which is where the expected positions come from: caret
        // index 3 lies at x 30.
        fonts_.add("edit", 10, 20);
        storage_ = test::MemoryStorage::install();
        engine::Application::Init(host_);
        engine::LocaleManager::Reset();
        auto en = std::make_shared<locale::Locale>("en", "English", "edit", std::nullopt);
        en->set("name.label", "Name", "edit");
        en->set("name.hint", ": type here", "edit");
        engine::LocaleManager::add(en);
        while (event::Events::hasItems()) event::Events::pop();
        log_.clear();
    }
    // All of this is process-wide; a queued event left over, for example, would break a later
    // check that the queue is empty.
    void TearDown() override {
        while (event::Events::hasItems()) event::Events::pop();
        engine::LocaleManager::Reset();
        engine::Application::Reset();
        test::MemoryStorage::uninstall();
        vo::ScreenSize::set(0, 0);
    }

    static xml::Attributes record(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        for (const auto& [name, value] : values) a.set(name, value);
        return a;
    }
    static std::shared_ptr<VOEditBox> make(std::vector<std::pair<std::string, std::string>> values) {
        // values is a copy, so adding the font leaves the caller's case table unchanged.
        values.insert(values.begin(), {"font", "edit"});
        return std::dynamic_pointer_cast<VOEditBox>(
            xml::VOFactory::Create("editbox", record(values), nullptr));
    }
    // The text of an idle box does not show up as a drawString in the render passed to draw, so it
    // is read from the cache's own renders. With no cache the result is empty.
    static Lines cacheLines(const VOEditBox& box) {
        Lines out;
        if (const auto image = std::dynamic_pointer_cast<test::FakeImage>(box.getCache())) {
            for (const auto& r : image->renders()) {
                for (const auto& line : r->lines("drawString")) out.push_back(line);
            }
        }
        return out;
    }
    // Returns nullopt for a key that was not written, which keeps it apart from a stored empty
    // text. Entries are named by section and key, as in "User.name".
    std::optional<std::string> stored(const std::string& key) const {
        const auto entries = storage_->entries();
        const auto it = entries.find("User." + key);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }

    test::LogCapture log_;
    test::TestFonts fonts_;
    std::shared_ptr<test::MemoryStorage> storage_;
    std::shared_ptr<test::RecordingHost> host_ = [] {
        auto host = std::make_shared<test::RecordingHost>();
        host->acceptEdit = true;
        return host;
    }();
};

// Label and hint are names looked up in the locale made by SetUp, and their texts are joined
// without a separator. A value replaces both, as the last case shows.
TEST_F(VOEditBoxTest, EmptyBoxShowsLabelAndHint) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string drawn;
    };
    const std::vector<Case> cases = {
        {{{"label", "name.label"}, {"hint", "name.hint"}}, "Name: type here"},
        {{{"label", "name.label"}}, "Name"},
        {{{"hint", "name.hint"}}, ": type here"},
        {{{"label", "name.label"}, {"hint", "name.hint"}, {"value", "Bob"}}, "Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        const auto box = make(c.attributes);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getDrawStr(), c.drawn);
        test::RecordingRender render;
        box->draw(render, 0, 0);
        EXPECT_EQ(cacheLines(*box), Lines{"drawString " + c.drawn + " 0 0"});
    }
    const auto bare = make({});
    EXPECT_EQ(bare->getDrawStr(), "");
    test::RecordingRender render;
    bare->draw(render, 0, 0);
    EXPECT_TRUE(render.lines().empty()) << "nothing to show";
}

TEST_F(VOEditBoxTest, CheckCountsUtf16Units) {
    const auto eight = make({{"length", "8"}});
    EXPECT_EQ(eight->getMaxLength(), 8);
    EXPECT_TRUE(eight->check("12345678"));
    EXPECT_FALSE(eight->check("123456789"));
    EXPECT_TRUE(eight->check("123456" + kSmile));
    EXPECT_FALSE(eight->check("1234567" + kSmile));
    const auto unlimited = make({});
    EXPECT_EQ(unlimited->getMaxLength(), -1);
    EXPECT_TRUE(unlimited->check(std::string(1000, 'x')));
}

TEST_F(VOEditBoxTest, InsertAndRemoveInUtf16Units) {
    // Unit 0 is a, units 1 and 2 are the smile and unit 3 is b, so three characters have length 4.
    const auto box = make({{"value", "a" + kSmile + "b"}});
    EXPECT_EQ(box->length(), 4);

    EXPECT_EQ(box->insert(3, "X"), 1);
    EXPECT_EQ(box->getString(), "a" + kSmile + "Xb");
    EXPECT_EQ(box->getCaretPos(), 4);

    EXPECT_EQ(box->insert(0, kSmile), 2);
    EXPECT_EQ(box->getString(), kSmile + "a" + kSmile + "Xb");
    EXPECT_EQ(box->getCaretPos(), 2);

    // The text is now smile, a, smile, X, b. Units 3 and 4 are the second smile, so it goes as a
    // whole, and the caret moves to where the removal began.
    EXPECT_EQ(box->remove(3, 2), 2);
    EXPECT_EQ(box->getString(), kSmile + "aXb");
    EXPECT_EQ(box->getCaretPos(), 3);

    EXPECT_EQ(box->insert(2, "\n"), 1) << "the field is one line";
    EXPECT_EQ(box->length(), 6);

    log_.clear();
    // The length is 6, so offset 99 is taken as the end and the caret lands on 7.
    EXPECT_EQ(box->insert(99, "!"), 1);
    EXPECT_EQ(box->getCaretPos(), 7);
    EXPECT_EQ(box->remove(5, 99), 2);
    EXPECT_EQ(box->remove(-3, 1), 1);
    EXPECT_EQ(log_.lines('W').size(), 3u) << "offsets outside the text are reported";
}

// insert returns the units it really took, and the room is the limit minus the current length.
// With limit 5 and "ABC" two units are left, so "123456" is cut to "12"; with limit 4 and "abc"
// one is left, too few for the two units of a smile, so nothing goes in.
TEST_F(VOEditBoxTest, MaximumLengthCutsWhatIsInserted) {
    struct Case {
        std::string label;
        std::string length;
        std::string value;
        std::string typed;
        std::string result;
        int32_t inserted;
    };
    const std::string hundred(100, 'x');
    const std::vector<Case> cases = {
        {"no limit takes everything", "-1", "", hundred, hundred, 100},
        {"the default is no limit", "", "ab", hundred, "ab" + hundred, 100},
        {"pasting beyond the limit keeps the first part", "5", "ABC", "123456", "ABC12", 2},
        {"a full box takes nothing", "5", "ABCDE", "x", "ABCDE", 0},
        {"an astral character is dropped whole", "4", "abc", kSmile, "abc", 0},
        {"the cut keeps whole characters", "4", "ab", kSmile + "x", "ab" + kSmile, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::pair<std::string, std::string>> attributes = {{"value", c.value}};
        if (!c.length.empty()) attributes.push_back({"length", c.length});
        const auto box = make(attributes);
        EXPECT_EQ(box->insert(box->length(), c.typed), c.inserted);
        EXPECT_EQ(box->getString(), c.result);
    }
}

TEST_F(VOEditBoxTest, ActivationAsksTheHost) {
    const auto box = make({});
    host_->acceptEdit = false;
    EXPECT_FALSE(box->activate());
    EXPECT_FALSE(box->isActive());
    host_->acceptEdit = true;
    EXPECT_TRUE(box->activate());
    EXPECT_TRUE(box->isActive());
    EXPECT_TRUE(box->activate()) << "an open edit is not opened again";
    // Two requests reached the host, the refused one and the accepted one. The third activate
    // found the edit open and did not ask.
    ASSERT_EQ(host_->boxes.size(), 2u);
    EXPECT_EQ(host_->boxes.back(), box);
    box->deactivate();
    EXPECT_FALSE(box->isActive());

    engine::Application::Reset();
    EXPECT_FALSE(box->activate()) << "no host, no edit";

    // Lives on the stack, so no shared pointer to it exists for the host to receive. The host is
    // installed again before the call, so its absence cannot be the cause of the refusal.
    VOEditBox loose;
    engine::Application::Init(host_);
    EXPECT_FALSE(loose.activate()) << "a box outside a shared pointer cannot be handed over";

    const auto opened = make({{"activate", "true"}});
    EXPECT_TRUE(opened->isActive());
    EXPECT_FALSE(opened->dispatch(std::make_shared<event::KQEvent>(opened, 1)));
    EXPECT_FALSE(opened->process(std::make_shared<event::KQEvent>(opened, 1)));
}

TEST_F(VOEditBoxTest, EditingDrawsClippedTextSelectionAndCaret) {
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string clip;
    };
    const std::vector<Case> cases = {
        {"maximum width", {{"value", "abcdef"}, {"w.max", "0.125"}}, "clipRect 0 0 100 20"},
        // without w.max the text's own width keeps it visible
        {"no maximum width", {{"value", "abcdef"}}, "clipRect 0 0 60 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto box = make(c.attributes);
        ASSERT_TRUE(box->activate());
        // Caret 4, selection 2 to 5, scroll offset 10. At 10 per unit the text starts at -10, the
        // selection at 2 * 10 - 10 = 10 with width 3 * 10 = 30, and the 2 wide caret is centred on
        // 4 * 10 - 10 = 30, so it starts at 29. The caret is drawn after the clip is restored, so
        // the clip edge cannot cut it.
        box->set(Text("abcdef"), 4, 2, 5, 10);
        box->update(16);  // the caret shows from the first update
        test::RecordingRender render;
        box->draw(render, 30, 40);
        EXPECT_EQ(render.lines(), (Lines{
                                      "save TRANSFORM",
                                      "translate 30 40",
                                      "transform identity",
                                      "save COLOR",
                                      "save CLIP",
                                      c.clip,
                                      "drawString abcdef -10 0",
                                      "setColor 0x55000000",
                                      "fillRect 10 0 30 20",
                                      "restore CLIP",
                                      "setColor 0xff000000",
                                      "fillRect 29 0 2 20",
                                      "restore COLOR",
                                      "restore TRANSFORM",
                                  }));
        EXPECT_EQ(render.faults(), 0);
    }
}

TEST_F(VOEditBoxTest, CaretBlinksWhileEditing) {
    const auto box = make({{"value", "ab"}});
    box->update(100);
    EXPECT_EQ(box->getBlinkCounter(), 0) << "no blinking before the edit";
    ASSERT_TRUE(box->activate());
    std::string shown;
    // Each step draws into a new render, so the caret colour is found there just when this draw
    // showed the caret. Counting starts from 0 because the update before the edit left the counter
    // alone.
    for (int step = 0; step < 8; ++step) {
        box->update(100);
        test::RecordingRender render;
        box->draw(render, 0, 0);
        shown += render.lines("setColor 0xff000000").empty() ? '-' : 'C';
    }
    // 200 ms shown, 200 ms hidden
    EXPECT_EQ(shown, "CC---CC-");
    box->deactivate();
    const int64_t last = box->getBlinkCounter();
    box->update(100);
    EXPECT_EQ(box->getBlinkCounter(), last);
}

TEST_F(VOEditBoxTest, ProfileRoundTrip) {
    const auto typed = make({{"storage", "name"}});
    EXPECT_EQ(typed->getString(), "") << "nothing stored: the empty text";
    // insert and remove write the profile themselves; no save call is needed.
    typed->insert(0, "a");
    typed->insert(1, "bc");
    EXPECT_EQ(stored("name"), "abc");
    typed->remove(0, 1);
    EXPECT_EQ(stored("name"), "bc");

    const auto next = make({{"storage", "name"}});
    EXPECT_EQ(next->getString(), "bc");
    EXPECT_EQ(typed->getDrawStr(), "bc");
}

TEST_F(VOEditBoxTest, PassBoxIsMaskedAndNeverStored) {
    // Must be stored before make, since the box reads its value during creation.
    storage_->put("User", "pw", "old");
    const auto box = make({{"storage", "pw"}, {"pass", "true"}});
    EXPECT_EQ(box->getString(), "old") << "a stored value is still read";
    box->set(Text("se" + kSmile));
    box->save();
    EXPECT_EQ(stored("pw"), "old");
    EXPECT_EQ(box->getDrawStr(), "****") << "one mask per unit, so caret indexes match";
    EXPECT_EQ(box->getCurretPos(3), 30);
    // An index past the end gives the position after the last mask, 4 * 10.
    EXPECT_EQ(box->getCurretPos(99), 40);

    test::RecordingRender render;
    box->draw(render, 0, 0);
    EXPECT_EQ(cacheLines(*box), Lines{"drawString **** 0 0"});
}

// The event is queued with the parent list as handler, not delivered at once. On ok, event.ok wins
// over eventid, eventid is used when event.ok is absent, and a box with just event.cancel posts
// nothing. The log note is written even when there is no event.
TEST_F(VOEditBoxTest, FinishPostsTheEventToTheParent) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attributes;
        bool ok;
        int32_t posted;  // -1: nothing
    };
    const std::vector<Case> cases = {
        {{{"event.ok", "7"}, {"eventid", "9"}}, true, 7},
        {{{"eventid", "9"}}, true, 9},
        {{{"event.cancel", "3"}}, false, 3},
        {{{"event.cancel", "3"}}, true, -1},
        {{}, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted);
        auto list = std::make_shared<vo::VOList>();
        const auto box = make(c.attributes);
        list->add(box);
        log_.clear();
        box->finish(c.ok);
        const auto notes = log_.lines('N');
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("VOEditBox : post : "), std::string::npos) << notes[0];
        if (c.posted < 0) {
            EXPECT_NE(notes[0].find("post : null"), std::string::npos);
            EXPECT_FALSE(event::Events::hasItems());
            continue;
        }
        ASSERT_TRUE(event::Events::hasItems());
        const auto item = event::Events::pop();
        EXPECT_EQ(item->handler, list);
        EXPECT_EQ(item->event->getID(), c.posted);
        EXPECT_EQ(item->event->getSource(), box);
        EXPECT_FALSE(event::Events::hasItems());
    }
}

// Two threads edit the box while this one updates and draws it. Either may make the last change,
// so the final comparison can hold every time only if insert, remove and set change text and
// profile as one step.
TEST_F(VOEditBoxTest, TypingFromAnotherThreadKeepsProfileAndBoxInStep) {
    const auto box = make({{"storage", "name"}});
    ASSERT_TRUE(box->activate());
    std::atomic<bool> done{false};
    std::thread typist([&] {
        for (int i = 0; i < 300; ++i) {
            // The other thread can shorten the text between length and insert; an offset behind
            // the end is then taken as the end.
            box->insert(box->length(), "x");
            box->setSelection(0, i);
            if (i % 7 == 0) box->remove(0, 2);
        }
        done = true;
    });
    std::thread other([&] {
        for (int i = 0; i < 300; ++i) box->set(Text(std::to_string(i)));
    });
    while (!done) {
        test::RecordingRender render;
        box->update(16);
        box->draw(render, 0, 0);
    }
    // done speaks for the typist alone, so both joins are needed before text and profile are
    // compared.
    typist.join();
    other.join();
    EXPECT_EQ(stored("name"), box->getString());
}

}  // namespace
}  // namespace kq::ivo
