/*
 * Checks how mouse events split their modifier mask, move their point, derive the spot rectangle
 * around it and print themselves. Unlike key events, they do not add the missing half of a mask.
 * The spot depends on the current point and spot size, so it is read again after either changes.
 */
#include "engine/event/MouseEvent.h"

#include <gtest/gtest.h>

namespace kq::event {
namespace {

using M = MouseEvent;

TEST(MouseEvent, ModifiersSplitIntoOldAndExtendedWithoutCompletion) {
    // 0x410 is 0x10 | 0x400: bits up to 0x3F are old-style, and 0x40 and above are extended.
    M e(core::ObjectWeak(), M::MOUSE_PRESSED, 0, 0x410, 1, 2, 1, M::BUTTON1);
    EXPECT_EQ(e.getModifiers(), 0x10);
    EXPECT_EQ(e.getModifiersEx(), 0x400);
    // Mouse events take the mask as given.
    M shift(core::ObjectWeak(), M::MOUSE_PRESSED, 0, M::SHIFT_MASK, 1, 2, 1);
    EXPECT_EQ(shift.getModifiersEx(), 0);
    // The high bits show up in both getters, while 0x7F is divided into 0x3F and 0x40.
    M high(core::ObjectWeak(), M::MOUSE_MOVED, 0, M::HIGH_MODIFIERS | 0x7F, 0, 0, 0);
    EXPECT_EQ(high.getModifiers(), M::HIGH_MODIFIERS | 0x3F);
    EXPECT_EQ(high.getModifiersEx(), M::HIGH_MODIFIERS | 0x40);
}

TEST(MouseEvent, SpotIsRecomputedIntoTheSameRectangle) {
    M e(core::ObjectWeak(), M::MOUSE_MOVED, 0, 0, 10, 20, 0);
    const geom::Rectangle* first = &e.getSpot();
    EXPECT_TRUE(e.getSpot().equals(geom::Rectangle(9, 19, 2, 2)));
    e.setSpot(5);
    e.translatePoint(-3, 4);
    // The point is now (7, 24) and the spot reaches 5 to each side: 7 - 5 = 2, 24 - 5 = 19, and 10
    // wide and high.
    EXPECT_TRUE(e.getSpot().equals(geom::Rectangle(2, 19, 10, 10)));
    // The same object is refilled, so a reference kept from an earlier call shows the new values.
    EXPECT_EQ(&e.getSpot(), first);
}

TEST(MouseEvent, PointOperations) {
    M e(core::ObjectWeak(), M::MOUSE_DRAGGED, 0, 0, 10, 20, 2);
    EXPECT_EQ(e.getButton(), M::NOBUTTON);
    EXPECT_EQ(e.getClickCount(), 2);
    // 20 - 25 gives -5: coordinates may go negative and are not clamped.
    e.translatePoint(5, -25);
    EXPECT_TRUE(e.getPoint().equals(geom::Point(15, -5)));
    e.setPoint(1, 2);
    EXPECT_EQ(e.getX(), 1);
    EXPECT_EQ(e.getY(), 2);
    e.setButton(M::BUTTON3);
    EXPECT_EQ(e.getButton(), 3);
}

TEST(MouseEvent, Texts) {
    EXPECT_EQ(M::getMouseModifiersText(0), "");
    // ALT and BUTTON2 share a bit, as do META and BUTTON3.
    EXPECT_EQ(M::getMouseModifiersText(M::ALT_MASK), "+ALT+BUTTON2");
    EXPECT_EQ(M::getMouseModifiersText(M::SHIFT_MASK | M::BUTTON1_MASK), "+SHIFT+BUTTON1");
    M e(core::ObjectWeak(), M::MOUSE_RELEASED, 0, 0x410, 3, 4, 1, M::BUTTON1);
    EXPECT_EQ(e.paramString(),
              "MOUSE_RELEASED,(3,4),button=1,modifiers=+BUTTON1,extModifiers=+BUTTON1_DOWN,clickCount=1");
    e.setID(499);
    EXPECT_EQ(e.paramString().rfind("unknown type,", 0), 0u);
}

}  // namespace
}  // namespace kq::event
