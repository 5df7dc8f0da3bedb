/*
 * Checks how Timer adds up time, when it counts as finished and when it stops by itself. The
 * constructors differ in whether they take a start time and a maximum besides the started flag.
 */
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

namespace kq::core {
namespace {

TEST(Timer, WithoutPositiveMaximumItIsFinishedAtItsFirstUpdate) {
    Timer t(true);
    EXPECT_TRUE(t.started());
    EXPECT_TRUE(t.finished());
    t.update(30);
    EXPECT_FALSE(t.started());
    EXPECT_EQ(t.getTime(), 30);
    EXPECT_TRUE(t.autokill());
}

TEST(Timer, CountsUpToItsMaximumThenStops) {
    Timer t(100, true);
    t.update(60);
    EXPECT_FALSE(t.finished());
    EXPECT_TRUE(t.started());
    EXPECT_FLOAT_EQ(t.getRate(), 0.6f);
    t.update(60);
    EXPECT_TRUE(t.finished());
    EXPECT_FALSE(t.started());
    t.update(60);  // stopped
    // The second update passed the maximum, 60 + 60 = 120, and the time is not cut back to 100.
    EXPECT_EQ(t.getTime(), 120);
    t.reset();
    EXPECT_EQ(t.getTime(), 0);
}

TEST(Timer, NotStartedDoesNotCount) {
    Timer t(10, 100, false);
    t.update(50);
    EXPECT_EQ(t.getTime(), 10);
    t.start();
    t.update(50);
    EXPECT_EQ(t.getTime(), 60);
}

TEST(Timer, SetRateUsesTheMaximumOrElseTheTime) {
    Timer t(200, false);
    t.setRate(0.25f);
    EXPECT_EQ(t.getTime(), 50);
    Timer open(40, 0, false);
    open.setRate(0.5f);  // no maximum: scales the time itself
    EXPECT_EQ(open.getTime(), 20);
    // 20 * 0.99 = 19.8, stored as 19.
    open.setRate(0.99f);  // truncated
    EXPECT_EQ(open.getTime(), 19);
}

}  // namespace
}  // namespace kq::core
