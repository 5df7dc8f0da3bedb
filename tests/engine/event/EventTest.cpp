/*
 * Pins what other code may rely on in the event types: numeric ids and masks, the inheritance
 * between kinds, the weak link to the source, and the text forms. Events are built directly on
 * small raiser objects and inspected, without passing through a queue. Since an event does not own
 * its source, each test that needs one keeps its raiser in a local shared pointer.
 */
#include "engine/event/Event.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/event/DownEvent.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/GameEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/event/UpEvent.h"

namespace kq::event {
namespace {

struct Raiser : core::Object {};

// An object whose value hash differs from its identity: KQEvent(source) must not use it.
struct HashedRaiser : core::Object {
    int32_t hashCode() const override { return 42; }
};

TEST(Event, IdsAndConstantsArePinned) {
    EXPECT_EQ(FocusEvent::TYPE::LOST, 0);
    EXPECT_EQ(FocusEvent::TYPE::GET, 1);
    EXPECT_EQ(FocusEvent::TYPE::CHECK, 2);
    EXPECT_EQ(FocusEvent::TYPE::CHANGED, 3);
    EXPECT_EQ(GameEvent::GAME_EVENT, 2048);
    // The FIRST and LAST constants are inclusive bounds: KEY_FIRST equals KEY_TYPED, KEY_LAST
    // equals KEY_RELEASED, and MOUSE_LAST equals MOUSE_WHEEL.
    EXPECT_EQ(KeyEvent::KEY_FIRST, 400);
    EXPECT_EQ(KeyEvent::KEY_TYPED, 400);
    EXPECT_EQ(KeyEvent::KEY_PRESSED, 401);
    EXPECT_EQ(KeyEvent::KEY_RELEASED, 402);
    EXPECT_EQ(KeyEvent::KEY_LAST, 402);
    EXPECT_EQ(KeyEvent::CHAR_UNDEFINED, 65535u);
    EXPECT_EQ(MouseEvent::MOUSE_FIRST, 500);
    EXPECT_EQ(MouseEvent::MOUSE_WHEEL, 507);
    EXPECT_EQ(MouseEvent::MOUSE_LAST, 507);
    EXPECT_EQ(MouseEvent::MOUSE_DRAGGED, 506);
    EXPECT_EQ(MouseEvent::BUTTON3, 3);
}

TEST(Event, ModifierMasksArePinned) {
    struct Case {
        int32_t mask;
        int32_t value;
    };
    // Some of the older masks share bits: BUTTON2_MASK and ALT_MASK are both 8, BUTTON3_MASK and
    // META_MASK both 4, so such a bit alone is ambiguous. The DOWN masks have one bit each, from
    // 64 to 8192. LEGACY_MODIFIERS is 1+2+4+8+16+32 = 63, and HIGH_MODIFIERS is ~(16384 - 1) =
    // -16384, all bits from FIRST_HIGH_BIT upwards.
    const Case cases[] = {
        {InputEvent::SHIFT_MASK, 1},           {InputEvent::CTRL_MASK, 2},
        {InputEvent::META_MASK, 4},            {InputEvent::ALT_MASK, 8},
        {InputEvent::ALT_GRAPH_MASK, 32},      {InputEvent::BUTTON1_MASK, 16},
        {InputEvent::BUTTON2_MASK, 8},         {InputEvent::BUTTON3_MASK, 4},
        {InputEvent::SHIFT_DOWN_MASK, 64},     {InputEvent::CTRL_DOWN_MASK, 128},
        {InputEvent::META_DOWN_MASK, 256},     {InputEvent::ALT_DOWN_MASK, 512},
        {InputEvent::BUTTON1_DOWN_MASK, 1024}, {InputEvent::BUTTON2_DOWN_MASK, 2048},
        {InputEvent::BUTTON3_DOWN_MASK, 4096}, {InputEvent::ALT_GRAPH_DOWN_MASK, 8192},
        {InputEvent::LEGACY_MODIFIERS, 63},    {InputEvent::FIRST_HIGH_BIT, 16384},
        {InputEvent::HIGH_MODIFIERS, -16384},  {InputEvent::HOME, 1000},
        {InputEvent::F12, 1019},               {InputEvent::INSERT, 1025},
        {InputEvent::ENTER, 10},               {InputEvent::DELETE, 127},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mask, c.value);
}

TEST(Event, KindsAreToldApartByType) {
    const auto raiser = std::make_shared<Raiser>();
    // The same id, different kinds.
    const std::shared_ptr<Event> kq = std::make_shared<KQEvent>(raiser, 2);
    // With id 2 on three different kinds, the id can't identify the kind; only the dynamic type
    // can.
    const std::shared_ptr<Event> game = std::make_shared<GameEvent>(raiser, 2);
    const std::shared_ptr<Event> focus = std::make_shared<FocusEvent>(raiser, 2);
    const std::shared_ptr<Event> key = std::make_shared<KeyEvent>(raiser, KeyEvent::KEY_PRESSED, KeyEvent::VK_A);
    const std::shared_ptr<Event> mouse = std::make_shared<MouseEvent>(raiser, 501, 0, 0, 1, 2, 1);

    EXPECT_TRUE(std::dynamic_pointer_cast<KQEvent>(kq));
    EXPECT_FALSE(std::dynamic_pointer_cast<GameEvent>(kq));
    EXPECT_TRUE(std::dynamic_pointer_cast<GameEvent>(game));
    // A GameEvent is also a KQEvent but not the reverse, so code that branches on both must test
    // for GameEvent first.
    EXPECT_TRUE(std::dynamic_pointer_cast<KQEvent>(game));
    EXPECT_FALSE(std::dynamic_pointer_cast<KQEvent>(focus));

    // Input travels down (UpEvent), engine and focus events up (DownEvent).
    for (const auto& e : {key, mouse}) {
        EXPECT_TRUE(dynamic_cast<UpEvent*>(e.get()));
        EXPECT_FALSE(dynamic_cast<DownEvent*>(e.get()));
    }
    for (const auto& e : {kq, game, focus}) {
        EXPECT_TRUE(dynamic_cast<DownEvent*>(e.get()));
        EXPECT_FALSE(dynamic_cast<UpEvent*>(e.get()));
    }
}

TEST(Event, SourceIsABackLinkThatDoesNotKeepTheRaiserAlive) {
    auto raiser = std::make_shared<Raiser>();
    Event e(raiser, 7);
    EXPECT_EQ(e.getSource(), raiser);
    // A separate weak pointer shows the raiser's destruction without asking the event.
    const std::weak_ptr<Raiser> watch = raiser;
    raiser.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(e.getSource(), nullptr);
    // Text output must still work once the source is gone, and then prints "null" in its place.
    EXPECT_EQ(e.toString(), "kq::event::Event[] on null");
}

TEST(Event, PlainFieldsAndTexts) {
    const auto raiser = std::make_shared<Raiser>();
    // The third argument is the time; when it is left out, getWhen gives 0, as checked below.
    Event e(raiser, 5, 1234);
    EXPECT_EQ(e.getID(), 5);
    EXPECT_EQ(e.getWhen(), 1234);
    EXPECT_FALSE(e.isConsumed());
    e.consume();
    EXPECT_TRUE(e.isConsumed());
    e.setConsumed(false);
    EXPECT_FALSE(e.isConsumed());
    EXPECT_EQ(e.getData(), nullptr);
    EXPECT_EQ(Event(raiser, 1).getWhen(), 0);

    // The brackets hold the parameter text, which is empty for a plain Event.
    EXPECT_EQ(e.toString(), "kq::event::Event[] on " + raiser->toString());
    EXPECT_EQ(EventObject(raiser).toString(), "kq::event::EventObject[source=" + raiser->toString() + "]");
}

TEST(Event, FocusParamNamesItsType) {
    // The index is the focus type. Type 4 lies past CHANGED and reads "unknown", yet getID still
    // returns 4 unchanged.
    const char* names[] = {"LOST", "GET", "CHECK", "CHANGED", "unknown"};
    for (int32_t type = 0; type < 5; ++type) {
        EXPECT_EQ(FocusEvent(core::ObjectWeak(), type).paramString(), names[type]);
        EXPECT_EQ(FocusEvent(core::ObjectWeak(), type).getID(), type);
    }
}

TEST(Event, KQEventOfASourceTakesItsIdentityCode) {
    const auto raiser = std::make_shared<HashedRaiser>();
    KQEvent e(raiser);
    // The qualified call bypasses the override that returns 42 and yields the identity code of the
    // base class.
    EXPECT_EQ(e.getID(), raiser->core::Object::hashCode());
    EXPECT_NE(e.getID(), 42);
    EXPECT_EQ(e.getVoID(), -1);
    // With no source there is no identity to take, and the id is 0.
    EXPECT_EQ(KQEvent(core::ObjectWeak()).getID(), 0);
}

TEST(Event, VoStringAndParamStrings) {
    const auto raiser = std::make_shared<Raiser>();
    // A VO of -1 means none and prints nothing, while 0 is a real value and prints " VO=0". The
    // leading space lets the text be appended directly: "KQ id=3" plus " VO=7".
    EXPECT_EQ(KQEvent(raiser, 3).voString(), "");
    EXPECT_EQ(KQEvent(raiser, 3, 7).voString(), " VO=7");
    EXPECT_EQ(KQEvent(raiser, 3, 0).voString(), " VO=0");
    EXPECT_EQ(KQEvent(raiser, 3, 7).paramString(), "KQ id=3 VO=7");
    EXPECT_EQ(GameEvent(raiser, 3004).paramString(), "GAME_EVENT 3004");
    EXPECT_EQ(GameEvent(raiser, 5, 9).paramString(), "GAME_EVENT 5 VO=9");
    // An id of -1 is printed like any other; only the VO treats -1 as absent.
    EXPECT_EQ(KQEvent(raiser, -1).toString(), "kq::event::KQEvent[KQ id=-1] on " + raiser->toString());
}

TEST(Event, GameEventCarriesItsIdNotTheConstant) {
    const auto raiser = std::make_shared<Raiser>();
    const auto data = std::make_shared<Raiser>();
    // A shared pointer as third argument is the data and leaves the VO at -1, whereas an integer
    // there would be the VO. The id stays 12 and is not replaced by GAME_EVENT, 2048.
    GameEvent e(raiser, 12, data);
    EXPECT_EQ(e.getID(), 12);
    EXPECT_EQ(e.getVoID(), -1);
    EXPECT_EQ(e.getData(), data);
}

}  // namespace
}  // namespace kq::event
