/*
 * Works out how a simulated person sees and acts: the time to notice something, its pull on the
 * attention, the face read from a joy, the delay and the slips of the hand. The functions of time,
 * distance and joy are pure; the others take numbers from draws_, so the order of calls decides
 * their results.
 */
#include "tests/game/support/PersonModel.h"

#include <algorithm>
#include <cmath>

namespace game::vn::test {

namespace {
// The joy meter's rate for a joy, as the client sets it (0 at joy -0.96 and below, 1 at joy 1).
float meterRate(float joy) { return std::max(0.0f, 0.51f * joy + 0.49f); }
}  // namespace

int64_t PersonModel::noticeMs(double distance) {
    // The cap of 1e6 keeps the cast to an integer in range.
    const double d = std::isfinite(distance) ? std::max(0.0, distance) : static_cast<double>(kNoticeMostMs);
    return std::min(kNoticeMostMs, kNoticeLeastMs + static_cast<int64_t>(std::min(d, 1e6)));
}

double PersonModel::weight(int64_t shownMs, double distance) {
    return (1.0 + static_cast<double>(std::max<int64_t>(0, shownMs)) / 1000.0) / (1.0 + std::max(0.0, distance) / 300.0);
}

int32_t PersonModel::faceOf(float joy) {
    const float rate = std::min(1.0f, meterRate(std::clamp(joy, -1.0f, 1.0f)));
    return std::clamp(static_cast<int32_t>(rate * static_cast<float>(kFaces)), 0, kFaces - 1);
}

// Takes the middle of the face's band, so faceOf() gives the same face back.
float PersonModel::joyOfFace(int32_t face) {
    const float rate = (static_cast<float>(std::clamp(face, 0, kFaces - 1)) + 0.5f) / static_cast<float>(kFaces);
    return std::clamp((rate - 0.49f) / 0.51f, -1.0f, 1.0f);
}

// 53 bits fit a double exactly, so the result stays below 1.
double PersonModel::unit() { return static_cast<double>(draws_() >> 11) * 0x1.0p-53; }

int64_t PersonModel::reactionMs(int32_t paceMs) {
    // Drawn before unit() in a statement of its own, which fixes the order of the draws. A pace of
    // 500 gives 400 to 600 ms, doubled when slow.
    const bool slow = draws_() % static_cast<uint64_t>(kSlowEvery) == 0;
    const double u = 0.8 + 0.4 * unit();
    return static_cast<int64_t>(std::ceil(static_cast<double>(std::max(0, paceMs)) * u * (slow ? 2.0 : 1.0)));
}

bool PersonModel::misses() { return draws_() % static_cast<uint64_t>(kMissEvery) == 0; }

int32_t PersonModel::choose(const std::vector<double>& weights) {
    double total = 0;
    for (const double w : weights) total += std::max(0.0, w);
    // Also true for an empty list; no number is drawn then.
    if (!(total > 0)) return -1;
    const double at = unit() * total;
    double sum = 0;
    int32_t last = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        last = static_cast<int32_t>(i);
        sum += weights[i];
        if (at < sum) return last;
    }
    return last;  // rounding at the very end
}

}  // namespace game::vn::test
