#pragma once

#include <cstdint>

namespace kq::ivo {

// Something with an interaction state that can be read and set.
class Stateable {
public:
    struct State {
        static constexpr int32_t DISABLED = 0;
        static constexpr int32_t ACTIVE = 1;
        static constexpr int32_t HIGHLIGHTED = 2;
        static constexpr int32_t SELECTED = 3;
    };

    virtual ~Stateable() = default;

    virtual int32_t getState() const = 0;
    // Answers whether the change took effect (for a look that follows the state: changed).
    virtual bool setState(int32_t state) = 0;

protected:
    Stateable() = default;
    Stateable(const Stateable&) = default;
    Stateable& operator=(const Stateable&) = default;
};

}  // namespace kq::ivo
