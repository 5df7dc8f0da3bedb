#pragma once

#include <memory>

namespace kq::xml {
class Attributes;
}

namespace kq::core {

// An owner that carries a parameter record (a screen, filled by its description file's
// "param" elements). Its sound player resolves "sound." and "music." names through it.
class Parameterized {
public:
    virtual ~Parameterized() = default;

    // The parameter record; may be null.
    virtual std::shared_ptr<kq::xml::Attributes> params() const = 0;

protected:
    Parameterized() = default;
    Parameterized(const Parameterized&) = default;
    Parameterized& operator=(const Parameterized&) = default;
};

}  // namespace kq::core
