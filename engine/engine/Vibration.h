#pragma once

#include <cstdint>
#include <memory>

namespace kq::engine {

// Vibration of the device; the desktop's does nothing. Nothing in the engine, shell or game
// calls it; it exists so that a host with a vibrating device can plug in.
class Vibration {
public:
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;
    virtual ~Vibration() = default;

    virtual void vibrate(int64_t milliseconds) = 0;

    static void Init(std::shared_ptr<Vibration> vibration);
    static void Reset();
    static std::shared_ptr<Vibration> getInstance();

protected:
    Vibration() = default;
};

}  // namespace kq::engine
