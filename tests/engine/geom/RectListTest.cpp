/*
 * Checks that a list of rectangles keeps insertion order, copies a rectangle added by reference,
 * and rejects bad indexes.
 */
#include "engine/geom/RectList.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exception.h"

namespace {

using kq::geom::RectList;
using kq::geom::Rectangle;

TEST(RectList, HoldsRectanglesInOrder) {
    RectList frames;
    Rectangle first(0, 0, 8, 12);
    frames.add(first);
    frames.add(std::make_shared<Rectangle>(8, 0, 6, 12));
    first.width = 99;  // the list keeps its own copy
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(frames.getRect(0)->equals(Rectangle(0, 0, 8, 12)));
    EXPECT_TRUE(frames.getRect(1)->equals(Rectangle(8, 0, 6, 12)));
    // Compares pointers: both accessors must hand out the same stored object.
    EXPECT_EQ(frames.getRect(1), frames.get(1));
    // The argument is a fresh object, so the search has to go by equals, not by address.
    EXPECT_EQ(frames.indexOf(std::make_shared<Rectangle>(8, 0, 6, 12)), 1);
}

TEST(RectList, OutOfRangeFails) {
    RectList frames;
    frames.add(Rectangle(1, 1));
    // The size is 1, so index 1 is the first one past the end.
    EXPECT_THROW(frames.getRect(1), kq::core::IndexOutOfBoundsException);
    EXPECT_THROW(frames.getRect(-1), kq::core::IndexOutOfBoundsException);
}

}  // namespace
