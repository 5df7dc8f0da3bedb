/*
 * Checks how buttons turn one of four states (0 to 3) into something visible, and how activating a
 * button sends its event. Most buttons are built by xml::VOFactory from attribute records; a test
 * then forces a state through getHandler()->set and reads back the recorded draw calls, the state
 * value or the log. What a state value means depends on the button kind: a colour, a frame, a row
 * of tiles or a column of an animated sheet. The event tests hang a button in a VOList whose
 * parent is a recording proxy, so an event has to climb button, list, proxy to be counted.
 */
#include "engine/vo/VButton.h"

#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Utf16.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VAnimatedButton.h"
#include "engine/vo/VImgButton.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VTiledButton.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "support/RecordingEventProxy.h"
#include "headless/RecordingRender.h"

namespace kq::vo {
namespace {

using event::MouseEvent;
using test::record;
using Lines = std::vector<std::string>;

// The cast gives null both when the factory makes nothing and when it makes another type.
// EXPECT_NE does not stop the test, so a caller that dereferences the result after a failure would
// crash. Without a resource scope this serves elements that need no picture, such as rectbutton.
template <class T>
std::shared_ptr<T> make(const char* tag, const xml::Attributes& a,
                        const std::shared_ptr<engine::DataRes>& res = nullptr) {
    auto made = std::dynamic_pointer_cast<T>(xml::VOFactory::Create(tag, a, res));
    EXPECT_NE(made, nullptr) << tag;
    return made;
}

// The source reference is left empty; just the event id and the position differ between tests.
std::shared_ptr<MouseEvent> mouse(int32_t id, int32_t x, int32_t y) {
    return std::make_shared<MouseEvent>(core::ObjectWeak(), id, 0, 0, x, y, 1);
}

// Each call uses a fresh recorder, so the returned lines belong to this one draw.
Lines drawnAt(VObject& vo, int x, int y) {
    test::RecordingRender render;
    vo.draw(render, x, y);
    return render.lines();
}

// A state value is an RGB colour drawn opaque; a negative one (top bit set) draws nothing.
TEST(VButtonTest, StateValuesAreOpaqueColours) {
    // The position in statevalues is the state number. In 0x40ff0000 the top byte is set but the
    // top bit is not, so state 3 still draws, and its alpha 0x40 is replaced by 0xff, giving
    // 0xffff0000.
    const auto button = make<VButton>(
        "rectbutton", record({{"aw", "20"}, {"ah", "10"}, {"statevalues", "0x00ff00 -1 0xffffff 0x40ff0000"}}));
    const struct {
        int32_t state;
        Lines drawn;
    } cases[] = {
        {0, {"setColor 0xff00ff00", "drawRect 3 4 20 10"}},
        {1, {}},
        {2, {"setColor 0xffffffff", "drawRect 3 4 20 10"}},
        {3, {"setColor 0xffff0000", "drawRect 3 4 20 10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        button->getHandler()->set(c.state);
        EXPECT_EQ(drawnAt(*button, 3, 4), c.drawn);
    }
    // State 3 is still set from the last pass of the loop, so the changed value shows in the next
    // draw without another set.
    button->setStateValue(3, static_cast<int32_t>(0x80ff0000u));
    EXPECT_TRUE(drawnAt(*button, 3, 4).empty());
}

TEST(VButtonTest, DefaultValuesAndExtraValues) {
    const auto plain = std::make_shared<VButton>();
    EXPECT_EQ(plain->getStateValues(), (std::array<int32_t, 4>{-1, -1, 0xffffff, 0xff0000}));
    EXPECT_TRUE(drawnAt(*plain, 0, 0).empty());  // active: -1

    // The capture has to exist before the button is made, because the warning about the fifth
    // value is logged during creation.
    test::LogCapture log;
    const auto five = make<VButton>("rectbutton", record({{"statevalues", "1 2 3 4 5"}}));
    EXPECT_EQ(five->getStateValues(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(log.lines('W').size(), 1u);
    EXPECT_EQ(five->getStateValue(4), -1);
    five->setStateValue(-1, 9);
    EXPECT_EQ(five->getStateValues(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    // One error for reading index 4 and one for writing index -1. The read answers -1, the write
    // changes nothing.
    EXPECT_EQ(log.lines('E').size(), 2u);
}

TEST(VButtonTest, EventIdDefaultsToTheObjectId) {
    // With no eventid the event's id is the hash of the object's id; a given eventid takes
    // precedence, as the second button shows.
    const auto named = make<VButton>("rectbutton", record({{"id", "ok"}}));
    ASSERT_NE(named->getEvent(), nullptr);
    EXPECT_EQ(named->getEvent()->getID(), util::Utf16::hash("ok"));
    EXPECT_EQ(named->getEvent()->getSource(), named);
    const auto given = make<VButton>("rectbutton", record({{"id", "ok"}, {"eventid", "42"}}));
    EXPECT_EQ(given->getEvent()->getID(), 42);
}

// Activation sends the event up at once: it has reached the proxy when activate returns.
class ButtonInListTest : public testing::Test {
protected:
    // Builds the chain button, list, proxy. The members are already initialised when SetUp runs,
    // so the parents can be linked here in one go.
    void SetUp() override {
        list->setParent(proxy);
        list->add(button);
    }

    // How often the button's event reached the proxy (focus changes climb there too).
    std::size_t sent() const {
        std::size_t n = 0;
        for (const auto& e : proxy->events()) {
            // Shared pointers compare by address, so a different event that happened to carry the
            // id 42 would not be counted.
            n += e == event ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<test::RecordingEventProxy> proxy = std::make_shared<test::RecordingEventProxy>();
    std::shared_ptr<VOList> list = std::make_shared<VOList>();
    std::shared_ptr<VButton> button = make<VButton>(
        "rectbutton", record({{"eventid", "42"}, {"ax", "10"}, {"ay", "10"}, {"aw", "20"}, {"ah", "10"}}));
    // Has to stay below button: members are initialised in declaration order, and this one reads
    // the finished button. It also keeps the event alive for sent() after a test takes it away
    // from the button.
    std::shared_ptr<event::KQEvent> event = button->getEvent();
};

TEST_F(ButtonInListTest, ActivationReachesTheProxyThroughTheList) {
    EXPECT_TRUE(button->activate());
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(button->getEvent()->getID(), 42);
    EXPECT_EQ(button->getState(), ivo::Stateable::State::SELECTED);
    EXPECT_TRUE(list->isFocus(button.get()));

    // With no event to send, activate answers false and the count stays at 1.
    button->setEvent(nullptr);
    EXPECT_FALSE(button->activate());
    EXPECT_EQ(sent(), 1u);
}

TEST_F(ButtonInListTest, PressAndReleaseActivateOnce) {
    // The button starts at (10, 10) and is 20 x 10, so (15, 15) lies inside. The press alone sends
    // nothing; the release over the button does.
    list->dispatch(mouse(MouseEvent::MOUSE_PRESSED, 15, 15));
    EXPECT_EQ(sent(), 0u);
    list->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 15, 15));
    EXPECT_EQ(sent(), 1u);
    // The earlier press was used up by the first release, so this one has nothing to complete.
    list->dispatch(mouse(MouseEvent::MOUSE_RELEASED, 50, 50));  // outside
    EXPECT_EQ(sent(), 1u);
}

// A button that stays disabled (its state map keeps it at 0) refuses its own event.
TEST_F(ButtonInListTest, ButtonThatStaysDisabledSendsNothing) {
    button->disable();
    button->getHandler()->setStateMap(0, 0, 0, 0);
    button->activate();
    EXPECT_EQ(sent(), 0u);
}

// Four 4 x 4 frames in a row; pixel values name their frame (see PictureScope).
class VImgButtonTest : public testing::Test {
protected:
    // The sheet is named after its column count, so sheets of different sizes can share one scope.
    // The statevalues "3 3 3 3" are there to be overruled: the tests expect the mapping derived
    // from the frame count instead.
    std::shared_ptr<VImgButton> button(int cols) {
        const std::string name = "b" + std::to_string(cols) + ".png";
        files.addSheet(name, cols, 1, 4, 4);
        return make<VImgButton>("button", record({{"src", name.c_str()}, {"cols", std::to_string(cols).c_str()},
                                                  {"statevalues", "3 3 3 3"}}),
                                files.scope());
    }

    test::PictureScope files;
};

// Up to four frames are shared out among the states. With two, states 0 and 1 show frame 0 and
// states 2 and 3 show frame 1; with three, state 3 falls back to frame 2. From four on, each state
// has its own frame and further ones stay unused.
TEST_F(VImgButtonTest, FrameCountDecidesTheFramePerState) {
    const struct {
        int frames;
        std::array<int32_t, 4> shown;
    } cases[] = {
        {1, {0, 0, 0, 0}}, {2, {0, 0, 1, 1}}, {3, {0, 1, 2, 2}}, {4, {0, 1, 2, 3}}, {6, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const auto b = button(c.frames);
        // The object is as wide as one frame, not as the sheet, which is 24 wide for six frames.
        EXPECT_EQ(b->getWidth(), 4);
        for (int32_t s = 0; s < 4; ++s) {
            b->getHandler()->set(s);
            EXPECT_EQ(b->getStateValue(), c.shown[static_cast<std::size_t>(s)]) << "state " << s;
        }
    }
}

TEST_F(VImgButtonTest, DrawsAndHitsTheStateFrame) {
    const auto b = button(2);
    b->getHandler()->set(2);
    test::RecordingRender render;
    b->draw(render, 0, 0);
    // The first four numbers are the corners of the target, the last four those of the source.
    // State 2 of a two-frame sheet is frame 1, which spans x 4 to 8 of the sheet.
    EXPECT_EQ(render.lines("drawImage"), (Lines{"drawImage b2.png 0 0 4 4 4 0 8 4"}));
    EXPECT_TRUE(b->hitAlpha(3, 3, 0));
    // A limit of -1 lies below any alpha, so the miss can come from the position alone: x = 4 is
    // one past the frame's last column.
    EXPECT_FALSE(b->hitAlpha(4, 0, -1));
}

// A value that names no frame of the sheet is reported and draws nothing.
TEST_F(VImgButtonTest, ValuesOutsideTheSheetDrawNothing) {
    // The sheet has frames 0 and 1, so 7 is too high and -1 too low. Both are accepted by the
    // setter and matter once their state is shown.
    const auto b = button(2);
    b->setStateValue(2, 7);
    b->setStateValue(3, -1);
    for (int32_t s : {2, 3}) {
        SCOPED_TRACE(s);
        test::LogCapture log;
        b->getHandler()->set(s);
        test::RecordingRender render;
        b->draw(render, 0, 0);
        EXPECT_TRUE(render.lines("drawImage").empty());
        EXPECT_FALSE(b->hitAlpha(0, 0, -1));
        EXPECT_EQ(log.lines('E').size(), 2u);
        // Depth 0 means that each save was matched by a restore even though no picture was drawn.
        EXPECT_EQ(render.depth(), 0u);
    }
}

TEST(VTiledButtonTest, EachStateTilesItsOwnRow) {
    // ScreenSize is global. It must be set before the button is made, since w is a fraction of it,
    // and it is put back to 0 x 0 at the end so that later tests do not inherit it.
    ScreenSize::set(401, 300);
    test::PictureScope files;
    files.addSheet("t.png", 3, 2, 4, 4);
    const auto b = make<VTiledButton>("tiledbutton", record({{"src", "t.png"}, {"cols", "3"}, {"rows", "2"}, {"w", "0.03"}}),
                                      files.scope());
    EXPECT_EQ(b->getWidth(), 12);  // trunc(0.03 * 400 + 0.5)
    // A value here is a row of the sheet, so state 2 selects row 1. That row starts at y = 4, and
    // its three cells of width 4 fill the 12 pixels with one drawImage each.
    b->setStateValues(0, 0, 1, 1);
    b->getHandler()->set(2);
    test::RecordingRender render;
    b->draw(render, 0, 0);
    EXPECT_EQ(render.lines("drawImage"),
              (Lines{"drawImage t.png 0 0 4 4 0 4 4 8", "drawImage t.png 4 0 8 4 4 4 8 8",
                     "drawImage t.png 8 0 12 4 8 4 12 8"}));

    test::LogCapture log;
    b->setStateValue(2, 2);  // no third row
    test::RecordingRender none;
    b->draw(none, 0, 0);
    EXPECT_TRUE(none.lines("drawImage").empty());
    EXPECT_EQ(log.lines('E').size(), 1u);

    // The width is always set again: without w or aw it is 0.
    const auto bare = make<VTiledButton>("tiledbutton", record({{"src", "t.png"}, {"cols", "3"}}), files.scope());
    EXPECT_EQ(bare->getWidth(), 0);
    ScreenSize::set(0, 0);
}

TEST(VTiledButtonTest, StateValuesAreRowsTheSheetHas) {
    // Counting frames would send the pressed states of a two-row sheet to rows 2 and 3.
    const struct {
        // With three rows, states 1 and 2 share the middle row and state 3 gets the last. This
        // differs from VImgButton, where three frames give 0, 1, 2, 2.
        int32_t rows;
        std::array<int32_t, 4> values;
    } cases[] = {{1, {0, 0, 0, 0}}, {2, {0, 0, 1, 1}}, {3, {0, 1, 1, 2}}, {4, {0, 1, 2, 3}}, {6, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        test::PictureScope files;
        files.addSheet("t.png", 3, c.rows, 4, 4);
        const std::string rows = std::to_string(c.rows);
        const auto b = make<VTiledButton>(
            "tiledbutton", record({{"src", "t.png"}, {"cols", "3"}, {"rows", rows.c_str()}, {"w", "0.03"}}), files.scope());
        EXPECT_EQ(b->getStateValues(), c.values);
    }
}

// Row 3 is kept for the finished look, so three rows share the 400 ms, about 133.3 ms each. At 133
// ms the row is 133 * 3 / 400 = 0.99, still 0; at 134 ms it is 1.005, so 1. At 534 ms the second
// round is 134 ms old, which gives row 1 again.
TEST(VAnimatedButtonTest, CyclesAllRowsButTheLastUntilFinished) {
    test::PictureScope files;
    files.addSheet("a.png", 2, 4, 4, 4);
    const auto b = make<VAnimatedButton>(
        "animatedbutton", record({{"src", "a.png"}, {"cols", "2"}, {"rows", "4"}, {"time", "400"}}), files.scope());
    // A value here is a column. The frame is row * cols + column, so state 2 in the finished row
    // gives 3 * 2 + 1 = 7.
    b->setStateValues(0, 0, 1, 1);
    const struct {
        int64_t at;
        int32_t row;
    } steps[] = {{133, 0}, {134, 1}, {266, 1}, {267, 2}, {399, 2}, {400, 0}, {534, 1}};
    int64_t now = 0;
    for (const auto& s : steps) {
        // update takes elapsed time, so the absolute times of the table are turned into
        // differences.
        b->update(s.at - now);
        now = s.at;
        EXPECT_EQ(b->getRow(), s.row) << "at " << s.at;
    }
    // finish jumps to the last row, and later updates leave it there.
    b->finish();
    EXPECT_EQ(b->getRow(), 3);
    b->update(100);
    EXPECT_EQ(b->getRow(), 3);
    b->getHandler()->set(2);
    EXPECT_EQ(b->getStateValue(), 7);  // column 1 of row 3
}

}  // namespace
}  // namespace kq::vo
