/*
 * Generates pseudo-random numbers from a single 64-bit counter. next32 advances the counter by a
 * fixed step and scrambles a copy of it, and nextInt and nextFloat shape that output into their
 * ranges. Equal seeds therefore replay equal sequences, as long as the calls come in the same
 * order.
 */
#include "engine/util/Random.h"

#include <atomic>
#include <chrono>

namespace kq::util {

namespace {

// Spreads consecutive seeds over the whole state.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t clockSeed() {
    static std::atomic<uint64_t> sequence{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(wall) << 1) ^
           (sequence.fetch_add(1) + 1) * kGolden;
}

}  // namespace

Random::Random() : Random(clockSeed()) {}

Random::Random(uint64_t seed) { setSeed(seed); }

void Random::setSeed(uint64_t seed) { state_ = seed; }

uint32_t Random::next32() {
    // SplitMix64: a full-period 64-bit sequence with a strong output mix.
    state_ += kGolden;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

int32_t Random::nextInt(int32_t bound) {
    if (bound <= 0) return 0;
    const auto range = static_cast<uint32_t>(bound);
    // Multiply-shift with rejection of the short first stretch: exactly uniform.
    uint64_t m = static_cast<uint64_t>(next32()) * range;
    auto low = static_cast<uint32_t>(m);
    if (low < range) {
        // This is 2^32 mod range, 4 for a bound of 6. It is below range, so the outer test skips
        // the division for most draws when the bound is small.
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<uint64_t>(next32()) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(m >> 32);
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and nothing rounds up to
// 1.
float Random::nextFloat() { return static_cast<float>(next32() >> 8) / 16777216.0f; }

}  // namespace kq::util
