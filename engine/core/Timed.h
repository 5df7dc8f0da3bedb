#pragma once

namespace kq::core {

// A task with an end. Task lists drop an element once it is both finished and autokill.
class Timed {
public:
    virtual ~Timed() = default;

    // Whether the owner should remove this task once it has finished.
    virtual bool autokill() const = 0;
    virtual bool finished() const = 0;
    virtual void setAutokill(bool autokill) = 0;

protected:
    Timed() = default;
    Timed(const Timed&) = default;
    Timed& operator=(const Timed&) = default;
};

}  // namespace kq::core
