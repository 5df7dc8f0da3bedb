#pragma once

namespace kq::ivo {

// Something that can be activated (a button, a check box, a service of the club). The event
// queue hands the items whose handler is interactive to that handler's own dispatch.
class Interactive {
public:
    virtual ~Interactive() = default;

    // Answers whether the activation did something.
    virtual bool activate() = 0;

protected:
    Interactive() = default;
    Interactive(const Interactive&) = default;
    Interactive& operator=(const Interactive&) = default;
};

}  // namespace kq::ivo
