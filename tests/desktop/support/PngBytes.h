#pragma once

#include <cstdint>
#include <vector>

namespace kq::test {

// A PNG file of the given plain ARGB pixels (index = row * w + column), written with
// libpng's simplified API; empty (and a test failure) when libpng refuses.
std::vector<uint8_t> pngBytes(const std::vector<uint32_t>& argb, int w, int h);

}  // namespace kq::test
