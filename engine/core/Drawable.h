#pragma once

namespace kq::core {

class Render;

// Something that draws itself into a drawing context at a given offset.
class Drawable {
public:
    virtual ~Drawable() = default;

    virtual void draw(Render& render, int x, int y) = 0;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
};

}  // namespace kq::core
