#pragma once

#include <cstdint>

#include "engine/engine/Vibration.h"

namespace kq::desktop::engine {

// A desktop has nothing to vibrate: the service accepts every request and does nothing.
class Vibration : public ::kq::engine::Vibration {
public:
    Vibration() = default;

    void vibrate(int64_t milliseconds) override;
};

}  // namespace kq::desktop::engine
