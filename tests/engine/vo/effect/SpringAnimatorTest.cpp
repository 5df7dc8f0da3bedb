/*
 * Checks that a spring animator bends the rate it passes to an inner animation, going past 1 on
 * the way and landing on 1, and that finishing it leaves the inner one unfinished.
 */
#include "engine/vo/effect/SpringAnimator.h"

#include <gtest/gtest.h>

#include <memory>

#include "headless/LogCapture.h"
#include "support/RecordingAnimated.h"

namespace kq::vo::effect {
namespace {

TEST(SpringAnimatorTest, OvershootsAndEndsAtOne) {
    test::LogCapture log;
    auto inner = std::make_shared<test::RecordingAnimated>();
    SpringAnimator spring(inner, 1);
    for (float r : {0.0f, 0.5f, 1.0f}) spring.animate(r);
    ASSERT_EQ(inner->rates.size(), 3u);
    EXPECT_FLOAT_EQ(inner->rates[0], 0.0f);
    // The logged angle 2.3561945 has a cosine of -0.7071068, and 1 + 0.7071068 * 0.5 = 1.3535534.
    EXPECT_NEAR(inner->rates[1], 1.3535534f, 1e-6f);
    EXPECT_FLOAT_EQ(inner->rates[2], 1.0f);

    // Every call writes its line, at debug level only.
    EXPECT_TRUE(log.lines('N').empty());
    const auto lines = log.lines('D');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("[D] : SpringAnimator : anm : 0.5 a=2.3561945 r=1.353553", 0), 0u) << lines[1];

    spring.finish();
    EXPECT_TRUE(spring.finished());
    EXPECT_EQ(inner->finishes, 0);
}

}  // namespace
}  // namespace kq::vo::effect
