#pragma once

#include <cstdint>

namespace kq::core {

// Something a task list advances once per frame.
class Updatable {
public:
    virtual ~Updatable() = default;

    // dt: the frame step in milliseconds.
    virtual void update(int64_t dt) = 0;

protected:
    Updatable() = default;
    Updatable(const Updatable&) = default;
    Updatable& operator=(const Updatable&) = default;
};

}  // namespace kq::core
