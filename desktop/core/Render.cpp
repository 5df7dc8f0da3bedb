/*
 * Passes the engine's drawing calls on to the `Graphics` in `g_`; without one they draw nothing.
 * `color_`, `pcolor_` and `pimg_` mirror the context's current paint so that setting the same one
 * again can be skipped, and a method that changes the paint has to update all three. `transform_`
 * is kept here and handed over whole by `applyTransform`. `save` and `restore` share one stack,
 * `states_`, whose typed entries must be popped in the reverse of the order they were pushed.
 */
#include "desktop/core/Render.h"

#include <cmath>
#include <string>
#include <utility>

#include "desktop/core/Image.h"
#include "desktop/core/RenderImage.h"
#include "engine/core/Log.h"
#include "engine/geom/Polygon.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Utf16.h"

namespace kq::desktop::core {

using State = kq::core::Render::State;

Render::Render(std::shared_ptr<Graphics> context) { setGraphics(std::move(context)); }

Render::~Render() = default;

void Render::setGraphics(std::shared_ptr<Graphics> context) {
    g_ = std::move(context);
    // The caches describe the new context, not the one before it.
    pimg_.reset();
    // Under a texture paint no colour is current, so both mirrors stay empty and the next
    // `setColor` or `setPaint` reaches the context whatever its value. `transform_` is not touched
    // here; `reset` is what reads it from the context.
    if (g_ && !g_->getPaint().isTexture()) {
        color_ = g_->getColor();
        pcolor_ = g_->getPaint().argb;
    } else {
        color_.reset();
        pcolor_.reset();
    }
}

void Render::destroy() { dispose(); }

void Render::dispose() {
    if (g_) {
        g_->dispose();
    }
}

void Render::clearRect(int x, int y, int w, int h) {
    if (!g_) {
        return;
    }
    // Set before each clear, so the result does not depend on a background left in the context.
    g_->setBackground(initColor);
    g_->clearRect(x, y, w, h);
}

// With no clip yet, the shape becomes the clip and the answer is true. Otherwise the answer tells
// whether the clip area still covers anything afterwards.
bool Render::clip(const geom::Shape& shape) {
    if (!g_) {
        return false;
    }
    if (!g_->hasClip()) {
        g_->setClip(shape);
        return true;
    }
    g_->clip(shape);
    return !g_->getClipArea()->isEmpty();
}

void Render::clipRect(int x, int y, int w, int h) {
    if (g_) {
        g_->clip(geom::Rectangle(x, y, w, h));
    }
}

std::shared_ptr<image::RenderImage> Render::createRenderImage(int w, int h) {
    return RenderImage::CreateImage(w, h);
}

void Render::drawArc(int x, int y, int w, int h, int start, int extent) {
    if (g_) {
        g_->drawArc(x, y, w, h, start, extent);
    }
}

void Render::drawChar(char32_t ch, int x, int y) {
    std::string text;
    kq::util::Utf16::appendUtf8(text, ch);
    drawString(text, x, y);
}

void Render::drawChars(std::u16string_view chars, int x, int y) {
    // Text ends at the first NUL: "ab", NUL, "c" draws "ab". Without a NUL, `find` gives `npos`
    // and `substr` takes everything.
    const std::size_t end = chars.find(u'\0');
    drawString(kq::util::Utf16::toUtf8(chars.substr(0, end)), x, y);
}

// `count` is in UTF-16 units, so a character outside the basic plane takes two. A count past the
// end is cut by `substr`, and a NUL does not stop this form. The test for 0 or less comes before
// the cast, which would make a negative count huge.
void Render::drawChars(std::u16string_view chars, int count, int x, int y) {
    if (count <= 0) {
        return;
    }
    drawString(kq::util::Utf16::toUtf8(chars.substr(0, static_cast<std::size_t>(count))), x, y);
}

void Render::drawImage(const kq::core::Image& image, int x, int y) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    drawImage(image, x, y, x + w, y + h, 0, 0, w, h);
}

// `w` and `h` choose how much of the image's top left part is drawn, not a size to stretch it to:
// 10 by 10 of a 32x32 image draws its first 10 columns and rows at their own size.
void Render::drawImage(const kq::core::Image& image, int x, int y, int w, int h) {
    drawImage(image, x, y, x + w, y + h, 0, 0, w, h);
}

void Render::drawImage(const kq::core::Image& image, int x, int y, int sx, int sy, int w,
                       int h) {
    drawImage(image, x, y, x + w, y + h, sx, sy, sx + w, sy + h);
}

// The other `drawImage` forms end here, with two opposite corners each for the target and the
// source. A desktop image lends its own surface, while an image of a class `SurfaceOf` does not
// know has its pixels copied on each call.
void Render::drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2,
                       int sx1, int sy1, int sx2, int sy2) {
    if (!g_) {
        return;
    }
    g_->drawImage(Image::SurfaceOf(image), dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
}

// Drawing the part at (16, 0) of size 16x16 to (100, 50) fills (100, 50) to (116, 66) from source
// corners (16, 0) to (32, 16).
void Render::drawImage(const kq::core::Image& image, int x, int y, const geom::Rectangle& part) {
    drawImage(image, x, y, x + part.width, y + part.height, part.x, part.y, part.x + part.width,
              part.y + part.height);
}

void Render::drawLine(int x1, int y1, int x2, int y2) {
    if (g_) {
        g_->drawLine(x1, y1, x2, y2);
    }
}

void Render::drawPolygon(const geom::Polygon& polygon) {
    if (g_) {
        g_->drawPolygon(polygon);
    }
}

void Render::drawRect(int x, int y, int w, int h) {
    if (g_) {
        g_->drawRect(x, y, w, h);
    }
}

void Render::drawString(const std::string& text, int x, int y) {
    if (g_) {
        g_->drawString(text, x, y);
    }
}

void Render::fillArc(int x, int y, int w, int h, int start, int extent) {
    if (g_) {
        g_->fillArc(x, y, w, h, start, extent);
    }
}

void Render::fillPolygon(const geom::Polygon& polygon) {
    if (g_) {
        g_->fillPolygon(polygon);
    }
}

void Render::fillRect(int x, int y, int w, int h) {
    if (g_) {
        g_->fillRect(x, y, w, h);
    }
}

float Render::getAlpha() const { return g_ ? g_->getAlpha() : 1.0f; }

std::shared_ptr<geom::Shape> Render::getClip() const { return g_ ? g_->getClip() : nullptr; }

// Without a context or a clip only the size is set to 0, and `x` and `y` keep the caller's values.
// A zero size can therefore mean that there is no clip at all.
void Render::getClip(geom::Rectangle& bounds) const {
    const auto clip = g_ ? g_->getClipBounds() : std::nullopt;
    if (clip) {
        bounds.setBounds(*clip);
    } else {
        bounds.width = 0;
        bounds.height = 0;
    }
}

void Render::reset() {
    if (!g_) {
        return;
    }
    // The hints are read, changed and written back so that the other fields survive. Alpha, font,
    // clip and the saved states are not reset here.
    Graphics::Hints hints = g_->getHints();
    hints.antialias = hintAliasing_;
    hints.quality = hintQuality_;
    g_->setHints(hints);
    g_->setTransform(geom::AffineTransform());
    color_ = initColor;
    pcolor_ = initColor;
    pimg_.reset();
    g_->setColor(initColor);
    g_->setPaint(Graphics::Paint{initColor, {}});
    g_->setBackground(initColor);
    // Read back from the context, so that later changes build on the transform it reports.
    transform_.setTransform(g_->getTransform());
}

void Render::restore() { restore(State::ALL); }

void Render::save() { save(State::ALL); }

// The last part pushed is the first popped, so a `restore` needs the same flags as its `save`.
// After saving ALPHA and CLIP the clip lies on top, and a restore of ALPHA alone fails.
void Render::save(int32_t flags) {
    if (!g_) {
        return;
    }
    if (flags & State::ALPHA) {
        states_.emplace_back(SavedAlpha{g_->getAlpha()});
    }
    if (flags & State::COLOR) {
        // Only a colour is stored, so restoring it after a texture paint sets this colour, not the
        // texture.
        states_.emplace_back(SavedColor{g_->getColor()});
    }
    if (flags & State::CLIP) {
        states_.emplace_back(SavedClip{g_->getClipArea()});
    }
    if (flags & State::FONT) {
        states_.emplace_back(SavedFont{g_->getFont()});
    }
    if (flags & State::TRANSFORM) {
        states_.emplace_back(SavedTransform{g_->getTransform()});
    }
}

template <class T>
bool Render::pop(T& out, const char* part) {
    // The entry's type is checked before it is taken. On a mismatch the stack and `out` are left
    // as they were.
    if (states_.empty() || !std::holds_alternative<T>(states_.back())) {
        kq::core::Log::error(this, std::string("restore of ") + part +
                                       (states_.empty() ? " with nothing saved"
                                                        : " that does not match its save"));
        return false;
    }
    out = std::get<T>(std::move(states_.back()));
    states_.pop_back();
    return true;
}

// Takes the parts in the reverse of the order in `save`. The first mismatch ends the call, and the
// parts restored before it stay restored.
void Render::restore(int32_t flags) {
    if (!g_) {
        return;
    }
    if (flags & State::TRANSFORM) {
        SavedTransform saved;
        if (!pop(saved, "TRANSFORM")) {
            return;
        }
        transform_.setTransform(saved.transform);
        applyTransform();
    }
    if (flags & State::FONT) {
        SavedFont saved;
        if (!pop(saved, "FONT")) {
            return;
        }
        g_->setFont(saved.font);
    }
    if (flags & State::CLIP) {
        SavedClip saved;
        if (!pop(saved, "CLIP")) {
            return;
        }
        g_->setClipArea(std::move(saved.clip));
    }
    if (flags & State::COLOR) {
        SavedColor saved{};
        if (!pop(saved, "COLOR")) {
            return;
        }
        // The colour replaces the paint as well.
        g_->setColor(saved.argb);
        // Without this update, a saved red followed by blue and a restore would leave the mirror
        // at blue, and the next `setColor` to blue would be skipped while the context draws red.
        color_ = saved.argb;
        pcolor_ = saved.argb;
        pimg_.reset();
    }
    if (flags & State::ALPHA) {
        SavedAlpha saved{};
        if (!pop(saved, "ALPHA")) {
            return;
        }
        g_->setAlpha(saved.alpha);
    }
}

void Render::setAlpha(float alpha) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(alpha >= 0.0f && alpha <= 1.0f)) {
        kq::core::Log::error(this, "alpha outside 0..1: " + std::to_string(alpha));
        return;
    }
    if (g_ && alpha != getAlpha()) {
        g_->setAlpha(alpha);
    }
}

void Render::setClip(int x, int y, int w, int h) { setClip(geom::Rectangle(x, y, w, h)); }

void Render::setClip(const geom::Rectangle& rect) {
    if (g_) {
        g_->setClip(rect);
    }
}

void Render::setClip(const geom::Shape& shape) {
    if (g_) {
        g_->setClip(shape);
    }
}

void Render::setColor(uint32_t argb) {
    if (!g_ || color_ == argb) {
        return;
    }
    g_->setColor(argb);
    color_ = argb;
    pcolor_ = argb;
    pimg_.reset();
}

void Render::setPaint(uint32_t argb) {
    if (!g_ || pcolor_ == argb) {
        return;
    }
    g_->setPaint(Graphics::Paint{argb, {}});
    color_ = argb;
    pcolor_ = argb;
    pimg_.reset();
}

void Render::setPaint(const std::shared_ptr<kq::core::Image>& image) {
    // The same image object is recognised by its pointer, not by its pixels.
    if (!g_ || !image || image == pimg_) {
        return;
    }
    if (auto* own = dynamic_cast<Image*>(image.get())) {
        // Done before `SurfaceOf`, since it may replace the image's surface. The paint then shares
        // the buffer the image goes on using.
        own->setMutable(true);
    }
    Surface texture = Image::SurfaceOf(*image);
    // A texture that cannot be used leaves the current paint and its mirrors unchanged.
    if (!texture || texture.width() <= 0 || texture.height() <= 0) {
        kq::core::Log::error(this, "empty texture paint");
        return;
    }
    g_->setPaint(Graphics::Paint{0, std::move(texture)});
    pimg_ = image;
    // No colour is current now, so going back to the colour used before the texture is not
    // mistaken for a repeat.
    color_.reset();
    pcolor_.reset();
}

void Render::setTransform(const geom::AffineTransform& transform) {
    transform_.setTransform(transform);
    applyTransform();
}

void Render::transform(const geom::AffineTransform& transform) {
    transform_.concatenate(transform);
    applyTransform();
}

void Render::translate(int dx, int dy) {
    transform_.translate(dx, dy);
    applyTransform();
}

// Replaces the whole transform, where `translate` adds to the one already there.
void Render::translateTo(int x, int y) {
    transform_.setToTranslation(x, y);
    applyTransform();
}

// Without a context the change still stays in `transform_`.
void Render::applyTransform() {
    if (g_) {
        g_->setTransform(transform_);
    }
}

}  // namespace kq::desktop::core
