#include "engine/vo/effect/phys/Spring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestNodes.h"

namespace kq::vo::effect::phys {
namespace {

TEST(SpringTest, AppliesWholePixelsOfEachStep) {
    auto box = std::make_shared<test::TestBox>("b", 0, 7, 3, 10, 10);
    Spring spring(box, 100.0f, 7.0f, 10.0f, 10.0f, 0.0f, 0.0f);
    std::vector<int32_t> xs;
    for (int i = 0; i < 2; ++i) {
        spring.update(100);
        xs.push_back(box->x);
    }
    // a = 1000, step 5; then a = 950, step 10 + 4.75 -> 14.
    EXPECT_EQ(xs, (std::vector<int32_t>{5, 19}));
    EXPECT_FLOAT_EQ(spring.getVelocity().x, 195.0f);
    EXPECT_EQ(box->y, 7);
    EXPECT_EQ(box->z, 3);

    // A step below one pixel moves nothing, though the velocity grows.
    Spring near(box, 20.0f, 7.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    near.update(100);
    EXPECT_EQ(box->x, 19);
    EXPECT_FLOAT_EQ(near.getVelocity().x, 0.1f);
}

}  // namespace
}  // namespace kq::vo::effect::phys
