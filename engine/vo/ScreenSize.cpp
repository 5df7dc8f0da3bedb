#include "engine/vo/ScreenSize.h"

#include <atomic>

#include "engine/util/Numbers.h"

namespace kq::vo {

namespace {
// Set once at start-up (and by tests); read while screens are built.
std::atomic<int32_t> screenWidth{0};
std::atomic<int32_t> screenHeight{0};

// Single precision throughout, as the data files' fractions are read.
int32_t scaled(float f, int32_t n) {
    const float v = f * static_cast<float>(n) + 0.5f;
    return util::Numbers::toInt(v);
}
}  // namespace

int32_t ScreenSize::width() { return screenWidth.load(); }
int32_t ScreenSize::height() { return screenHeight.load(); }

void ScreenSize::set(int32_t w, int32_t h) {
    screenWidth.store(w);
    screenHeight.store(h);
}

int32_t ScreenSize::posX(float f) { return scaled(f, util::Numbers::wrapSub(width(), 1)); }
int32_t ScreenSize::posY(float f) { return scaled(f, util::Numbers::wrapSub(height(), 1)); }
int32_t ScreenSize::sizeX(float f) { return scaled(f, width()); }
int32_t ScreenSize::sizeY(float f) { return scaled(f, height()); }

}  // namespace kq::vo
