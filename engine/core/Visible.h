#pragma once

namespace kq::core {

class Render;

// Something that can be hidden and shown, and shows itself into a drawing context.
class Visible {
public:
    virtual ~Visible() = default;

    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void show(Render& render) = 0;
    virtual bool visible() const = 0;

protected:
    Visible() = default;
    Visible(const Visible&) = default;
    Visible& operator=(const Visible&) = default;
};

}  // namespace kq::core
