#pragma once

#include <cstdint>
#include <limits>

namespace kq::util {

// 32-bit sums that stop at the int limits instead of overflowing: money, scores and counts,
// where a wrapped sum would turn a huge night into a debt (Numbers' wrapping arithmetic is
// for the values the system lets wrap).
class Saturating {
public:
    static constexpr int32_t add(int32_t a, int32_t b) {
        const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
        if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(sum);
    }
};

}  // namespace kq::util
