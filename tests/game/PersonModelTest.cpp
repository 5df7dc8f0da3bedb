// The person the paced players stand for, piece by piece: noticing by distance, the eye's
// choice, the reaction's spread, the misses and the faces it reads. Seeded draws, counted over
// many of them: the shares hold for any seed, the sequences repeat for one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/game/support/PersonModel.h"

namespace game::vn::test {
namespace {

TEST(PersonModel, NoticingGrowsWithDistanceFromTheLastClickUpToItsBound) {
    struct Case {
        double distance;
        int64_t ms;
    };
    const Case cases[] = {{0, 300},    {100, 400},  {250.7, 550}, {1199, 1499}, {1200, 1500},
                          {5000, 1500}, {-40, 300}, {std::numeric_limits<double>::infinity(), 1500},
                          {std::numeric_limits<double>::quiet_NaN(), 1500}};
    for (const auto& c : cases) {
        EXPECT_EQ(PersonModel::noticeMs(c.distance), c.ms) << "at " << c.distance << " px";
    }
}

TEST(PersonModel, TheEyePrefersOlderAndNearerThingsButNotAlways) {
    EXPECT_DOUBLE_EQ(PersonModel::weight(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(PersonModel::weight(2000, 0), 3.0);
    EXPECT_DOUBLE_EQ(PersonModel::weight(1000, 300), 1.0);
    EXPECT_GT(PersonModel::weight(3000, 100), PersonModel::weight(1000, 100));
    EXPECT_GT(PersonModel::weight(1000, 50), PersonModel::weight(1000, 600));

    PersonModel person(7);
    EXPECT_EQ(person.choose({}), -1);
    EXPECT_EQ(person.choose({0.0, 0.0}), -1);
    // Drawn as often as weighed: never a thing of no weight, the heavier three times as often,
    // and the lighter still picked.
    int picked[3] = {};
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const int32_t at = person.choose({1.0, 3.0, 0.0});
        ASSERT_GE(at, 0);
        ASSERT_LT(at, 2) << "a thing of no weight was picked";
        ++picked[at];
    }
    const double ratio = static_cast<double>(picked[1]) / picked[0];
    EXPECT_NEAR(ratio, 3.0, 0.25);
}

TEST(PersonModel, AReactionVariesAroundThePaceAndOneInTenIsTwiceAsSlow) {
    constexpr int32_t kPace = 3000;
    constexpr int kDraws = 20000;
    PersonModel person(11);
    int slow = 0;
    double normalSum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int64_t ms = person.reactionMs(kPace);
        if (ms > kPace * 6 / 5) {
            ASSERT_GE(ms, kPace * 8 / 5) << "a reaction between the two bands";
            ASSERT_LE(ms, kPace * 12 / 5);
            ++slow;
        } else {
            ASSERT_GE(ms, kPace * 4 / 5);
            normalSum += static_cast<double>(ms);
        }
    }
    EXPECT_NEAR(static_cast<double>(slow) / kDraws, 0.1, 0.01);
    EXPECT_NEAR(normalSum / (kDraws - slow), kPace, kPace * 0.01);
    // One seed, one sequence; another seed, another.
    PersonModel a(5), b(5), c(6);
    std::vector<int64_t> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.reactionMs(kPace));
        fromB.push_back(b.reactionMs(kPace));
        fromC.push_back(c.reactionMs(kPace));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(PersonModel, OneClickInTwelveOnASmallOrMovingTargetMisses) {
    constexpr int kDraws = 24000;
    PersonModel person(3);
    int missed = 0;
    for (int i = 0; i < kDraws; ++i) missed += person.misses() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(missed) / kDraws, 1.0 / 12, 0.01);
}

// The faces the joy meter shows (its rate max(0, 0.51 joy + 0.49), ten frames), and the joy a
// person reads back from a face lies within that face's band.
TEST(PersonModel, AFaceShowsABandOfJoyAndReadsBackInsideIt) {
    struct Case {
        float joy;
        int32_t face;
    };
    const Case cases[] = {{-1.0f, 0}, {-0.8f, 0}, {-0.7f, 1}, {0.0f, 4}, {0.2f, 5}, {0.79f, 8}, {0.81f, 9}, {1.0f, 9},
                          {3.0f, 9},  {-3.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(PersonModel::faceOf(c.joy), c.face) << "joy " << c.joy;
    int32_t before = 0;
    for (float joy = -1.0f; joy <= 1.0f; joy += 0.01f) {
        const int32_t face = PersonModel::faceOf(joy);
        EXPECT_GE(face, before) << "a happier guest shows a sadder face at joy " << joy;
        before = face;
        EXPECT_EQ(PersonModel::faceOf(PersonModel::joyOfFace(face)), face) << "joy " << joy;
        EXPECT_LE(std::fabs(PersonModel::joyOfFace(face) - joy), 0.25f) << "joy " << joy;
    }
}

}  // namespace
}  // namespace game::vn::test
