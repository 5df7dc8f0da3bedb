#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kq::test {

// Each ARGB channel of `actual` within `tolerance` of `expected` (premultiplied round trips
// lose a step here and there).
inline testing::AssertionResult near(uint32_t expected, uint32_t actual, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int e = static_cast<int>((expected >> shift) & 0xff);
        const int a = static_cast<int>((actual >> shift) & 0xff);
        if (std::abs(e - a) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "expected 0x%08X, got 0x%08X", expected, actual);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace kq::test
