#pragma once

#include <cstdint>

namespace kq::util {

// The pseudo-random generator of the visual effects: each instance is seeded when it is made
// (from the clock, mixed with a per-process sequence so that two generators made in the same
// instant differ), so no run repeats another. Tests fix the sequence with setSeed or the
// seeded constructor. Not synchronised: a generator belongs to one object.
class Random {
public:
    Random();
    explicit Random(uint64_t seed);

    void setSeed(uint64_t seed);

    // 32 uniform random bits.
    uint32_t next32();
    // Uniform in [0, bound); 0 when bound is not positive (callers check their ranges).
    int32_t nextInt(int32_t bound);
    // Uniform in [0, 1): 24 random bits divided by 2^24.
    float nextFloat();

private:
    uint64_t state_ = 0;
};

}  // namespace kq::util
