#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/geom/AffineTransform.h"

namespace kq::ivo {
class VOEditBox;
}
namespace kq::desktop::core {
class Graphics;
}

namespace kq::desktop::app {

// The text-entry field the drawing surface opens over an edit box. The drawing surface knows
// it only through this interface; the concrete field is made by the factory set on it.
// All calls come from the window-event thread, except deactivate, which the main thread
// may also call through Screens::edit.
class EditOverlay {
public:
    using BoxPtr = std::shared_ptr<ivo::VOEditBox>;
    // Makes a field for a box, placed through the game-to-target transform.
    using Factory =
        std::function<std::shared_ptr<EditOverlay>(const BoxPtr& box, const geom::AffineTransform& xform)>;

    virtual ~EditOverlay() = default;
    virtual BoxPtr getBox() const = 0;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    // Closes the field; `keep` keeps its text in the box, `notify` tells the box.
    virtual void deactivate(bool keep, bool notify) = 0;
    // Draws the field over the painted window (target pixels).
    virtual void paint(core::Graphics& target) = 0;
    // Offered every key and text event before the game gets it; true when the field used it.
    virtual bool handleEvent(const SDL_Event& event) = 0;
    // Whether the window point (target pixels) lies on the field: a press there keeps it open.
    virtual bool covers(int32_t x, int32_t y) const = 0;

protected:
    EditOverlay() = default;
};

}  // namespace kq::desktop::app
