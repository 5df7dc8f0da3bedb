#pragma once

#include <cstdint>

namespace kq::desktop::core::test_colours {

// Opaque ARGB colours the surface and render tests paint and read back.
inline constexpr uint32_t RED = 0xFFFF0000;
inline constexpr uint32_t GREEN = 0xFF00FF00;
inline constexpr uint32_t BLUE = 0xFF0000FF;
inline constexpr uint32_t WHITE = 0xFFFFFFFF;

}  // namespace kq::desktop::core::test_colours
