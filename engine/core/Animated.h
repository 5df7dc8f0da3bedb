#pragma once

namespace kq::core {

// Something an animator drives: it gets the progress rate of every frame and a last call
// when the animation ends.
class Animated {
public:
    virtual ~Animated() = default;

    // rate: the progress, 0..1.
    virtual void animate(float rate) = 0;
    virtual void finish() = 0;

protected:
    Animated() = default;
    Animated(const Animated&) = default;
    Animated& operator=(const Animated&) = default;
};

}  // namespace kq::core
