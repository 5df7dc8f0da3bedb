#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace game::vn::test {

// How a person at the club's floor falls short of a perfect picker, as numbers and seeded draws
// the paced players share: how long a new thing must show before it is noticed, which of the
// noticed things the eye picks, how long a reaction takes, how often a click misses, and how a
// guest's face reads. The same seed gives the same draws on every platform (no library
// distributions: their results differ between standard libraries).
class PersonModel {
public:
    // A new thing shows this long before it can be acted on, plus one ms a pixel of distance
    // from the last click's point, at most kNoticeMostMs.
    static constexpr int64_t kNoticeLeastMs = 300;
    static constexpr int64_t kNoticeMostMs = 1500;
    // One reaction in this many is twice as slow.
    static constexpr int32_t kSlowEvery = 10;
    // One click in this many on a small or moving target misses.
    static constexpr int32_t kMissEvery = 12;
    // A picture narrower than this is a small target.
    static constexpr int32_t kSmallWidth = 40;
    // A balloon that moved this recently is a moving target.
    static constexpr int64_t kMovedWithinMs = 300;
    // A bill whose click something drawn over it took (a guest walking by) still lies there: it
    // is clicked again once this long has passed, and left after kBillTries spent clicks (what
    // stands over it stays).
    static constexpr int64_t kBillAgainMs = 1000;
    static constexpr int32_t kBillTries = 2;
    // The joy meter's frames: frame 0 the grumpiest face, the last one the happiest.
    static constexpr int32_t kFaces = 10;

    explicit PersonModel(uint64_t seed = 1) : draws_(seed) {}

    // How long a thing `distance` game pixels from the last click's point must have shown.
    static int64_t noticeMs(double distance);
    // The eye's weight for a noticed thing shown `shownMs` at `distance` from the last click:
    // older and nearer are likelier.
    static double weight(int64_t shownMs, double distance);
    // The face a guest's joy (-1..1) shows: the joy meter's frame, as the game sets it.
    static int32_t faceOf(float joy);
    // The joy a person reads from a face: the middle of the joys that show it.
    static float joyOfFace(int32_t face);

    // The time from a click to the next at `paceMs`: the pace times a factor uniform in 0.8 to
    // 1.2, doubled for one reaction in kSlowEvery.
    int64_t reactionMs(int32_t paceMs);
    // Whether a click on a small or moving target misses (one in kMissEvery).
    bool misses();
    // One of the `weights`' indices, each as likely as its weight (-1 for none or all zero).
    int32_t choose(const std::vector<double>& weights);

private:
    // Uniform in [0, 1), from 53 bits of one draw.
    double unit();

    std::mt19937_64 draws_;
};

}  // namespace game::vn::test
