/*
 * Draws the screen stack into a back buffer of the logical game size and composes the window
 * picture from it. redraw fills the buffer and calls the repaint hook; paint lays down the
 * margins, then the buffer or the overlay object, the drawn cursor and the text field. setSize
 * works out the transform and margins that paint and the coordinate conversions use. bufferLock_
 * guards the buffer and its render, stateLock_ the overlay, tile, field and hook, and cursorLock_
 * the drawn cursor.
 */
#include "desktop/app/Screens.h"

#include <algorithm>
#include <exception>

#include "desktop/app/Clock.h"
#include "desktop/core/Image.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Visible.h"
#include "engine/engine/ScreenManager.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace kq::desktop::app {

using kq::core::Log;
using util::Numbers;

// Only a weak reference to the manager is kept, so the surface does not prolong its life. With a
// null manager the logical size stays 0 and prepare() makes no buffer. renderScreen_ has no target
// until paint lends it one.
Screens::Screens(std::shared_ptr<kq::engine::ScreenManager> screens) : screens_(screens) {
    if (screens) {
        sw_ = kq::engine::ScreenManager::getScreenWidth();
        sh_ = kq::engine::ScreenManager::getScreenHeight();
    }
    width_ = sw_;
    height_ = sh_;
    renderScreen_ = std::make_unique<core::Render>(nullptr);
}

Screens::~Screens() = default;

void Screens::setSize(int32_t w, int32_t h, float hrate) {
    width_ = w;
    height_ = h;
    geom::AffineTransform x;
    const float fsw = static_cast<float>(sw_);
    const float fsh = static_cast<float>(sh_);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    auto centred = [&] {
        dx_ = (w - sw_) / 2;
        dy_ = Numbers::toInt((fh - fsh * hrate) / 2.0f + 0.5f);
        x.translate(dx_, dy_);
        x.scale(1.0, hrate);
    };
    if (w == sw_ && h == sh_) {
        centred();
    } else {
        // h1 is the height the game needs at full target width, w1 the width it needs at full
        // height. An 800 by 600 game with hrate 1 in 1920 by 1080 gives h1 = 1440, which does not
        // fit, and w1 = 1440, so the scale is 1.8 with 240 pixels on the left.
        const float sx = fw / fsw;
        const int32_t h1 = Numbers::toInt(sx * fsh * hrate + 0.5f);
        const float sy = fh / (fsh * hrate);
        const int32_t w1 = Numbers::toInt(fsw * sy + 0.5f);
        if (h > h1) {
            dx_ = 0;
            dy_ = (h - h1) / 2;
            x.translate(0, dy_);
            x.scale(sx, sx * hrate);
        } else if (w > w1) {
            dx_ = (w - w1) / 2;
            dy_ = 0;
            x.translate(dx_, 0);
            // Neither direction has room to spare, so the target has the game's shape. From the
            // game's size upward it is centred without enlarging: 800 by 600 in 1600 by 1200 gets
            // dx_ = 400 and dy_ = 300.
            x.scale(sy, sy * hrate);
        } else if (fw >= fsw && fh >= fsh * hrate) {
            centred();
        } else {
            // A target of the game's shape but smaller than the game: drawn unscaled it would
            // start at negative offsets and lose its edges, so it is scaled down to fit.
            const float s = std::min(sx, sy);
            dx_ = std::max(0, (w - Numbers::toInt(fsw * s + 0.5f)) / 2);
            dy_ = std::max(0, (h - Numbers::toInt(fsh * hrate * s + 0.5f)) / 2);
            x.translate(dx_, dy_);
            x.scale(s, s * hrate);
        }
    }
    xform_ = x;
    if (xform_.getScaleX() != 1.0 || xform_.getScaleY() != 1.0) {
        correctHints_ = true;
    }
    // If createInverse throws, bxform_ keeps its former value and the error is only logged.
    try {
        bxform_ = xform_.createInverse();
    } catch (const std::exception& e) {
        Log::error(this, e);
    }
}

// The next translate, btranslate or setCursorPos overwrites the returned point, so copy its values
// before converting another.
const geom::Point2D::Float& Screens::translate(float x, float y) {
    const auto p = xform_.transform(x, y);
    tmpPoint_.move(static_cast<float>(p.x), static_cast<float>(p.y));
    return tmpPoint_;
}

const geom::Point2D::Float& Screens::btranslate(float x, float y) {
    const auto p = bxform_.transform(x, y);
    tmpPoint_.move(static_cast<float>(p.x), static_cast<float>(p.y));
    return tmpPoint_;
}

// The position is kept in target pixels because paint draws the cursor without the game's scaling;
// only the answer is converted.
const geom::Point2D::Float& Screens::setCursorPos(int32_t x, int32_t y) {
    {
        std::lock_guard lock(cursorLock_);
        cx_ = x;
        cy_ = y;
    }
    return btranslate(static_cast<float>(x), static_cast<float>(y));
}

void Screens::setCursor(const VObjectPtr& object) {
    std::lock_guard lock(cursorLock_);
    cursor_ = object;
}

Screens::VObjectPtr Screens::getCursor() const {
    std::lock_guard lock(cursorLock_);
    return cursor_;
}

bool Screens::wantsEmptyCursor() const {
    std::lock_guard lock(cursorLock_);
    return cursor_ != nullptr;
}

void Screens::setCursorVisible(bool flag) {
    std::lock_guard lock(cursorLock_);
    cvisible_ = flag;
}

void Screens::setSystemCursor(const std::shared_ptr<kq::core::Image>& image) {
    Log::note(this, "SYS CURSOR : " + (image ? image->toString() : std::string("null")));
    std::lock_guard lock(stateLock_);
    sysCursor_ = image;
}

void Screens::setTile(const std::shared_ptr<kq::core::Image>& image) {
    std::lock_guard lock(stateLock_);
    tile_ = image;
    tileSurface_ = image ? core::Image::SurfaceOf(*image) : core::Surface();
}

// Object and lock change together, so paint cannot pair one object with another's lock. A null
// object drops the lock too.
void Screens::setVobj(const VisiblePtr& object, LockPtr lock) {
    std::lock_guard guard(stateLock_);
    vobj_ = object;
    vobjLock_ = object ? std::move(lock) : LockPtr();
}

Screens::VisiblePtr Screens::getVobj() const {
    std::lock_guard lock(stateLock_);
    return vobj_;
}

void Screens::setCutOff(int64_t min, int64_t max) {
    Log::note(this, "CUTOFF : " + std::to_string(min) + "-" + std::to_string(max));
    fcutMin_ = min;
    fcutMax_ = max;
}

// A box that already has the current field is left alone. The factory, deactivate and activate run
// with stateLock_ released: it is not recursive, and a callback into getEdit or repaint would
// otherwise block on it.
bool Screens::edit(const EditOverlay::BoxPtr& box) {
    std::shared_ptr<EditOverlay> old;
    EditOverlay::Factory factory;
    {
        std::lock_guard lock(stateLock_);
        if (edit_ && edit_->getBox() == box) {
            return true;
        }
        old = edit_;
        factory = editFactory_;
    }
    if (!factory) {
        Log::warning(this, "no text entry available");
        return false;
    }
    if (old && old->isActive()) {
        old->deactivate(true, false);
    }
    auto field = factory(box, xform_);
    if (!field) {
        return false;
    }
    {
        std::lock_guard lock(stateLock_);
        edit_ = field;
    }
    field->activate();
    repaint();
    return true;
}

std::shared_ptr<EditOverlay> Screens::getEdit() const {
    std::lock_guard lock(stateLock_);
    return edit_;
}

void Screens::setEditFactory(EditOverlay::Factory factory) {
    std::lock_guard lock(stateLock_);
    editFactory_ = std::move(factory);
}

// The newest time counts half and older ones fade by half each call: from 0, reports of 16 and 32
// give 8 and then 20.
void Screens::addFDT(int64_t ms) { avgFDT_ = (static_cast<float>(ms) + avgFDT_) * 0.5f; }

// Pools redraws and paints, so this is the mean per operation, not per frame: two redraws of 10 ms
// in total and two paints of 6 ms in total give 4.
float Screens::dbgGetAVGDrawT(bool reset) {
    const int64_t count = dbgDrawCnt_ + dbgPaintCnt_;
    const float avg =
        count == 0 ? 0.0f : static_cast<float>(dbgDrawT_ + dbgPaintT_) / static_cast<float>(count);
    if (reset) {
        dbgDrawT_ = dbgDrawCnt_ = dbgPaintT_ = dbgPaintCnt_ = 0;
    }
    return avg;
}

// The pointer answered still belongs to render_, and reset or validate destroys it. Ask again for
// each frame rather than keeping it.
kq::core::Render* Screens::prepare() {
    std::lock_guard lock(bufferLock_);
    if (!bimg_) {
        if (sw_ <= 0 || sh_ <= 0) {
            return nullptr;
        }
        bimg_ = core::Surface::create(sw_, sh_);
        if (!bimg_) {
            return nullptr;
        }
    }
    if (!render_) {
        render_ = std::make_unique<core::Render>(std::make_shared<core::Graphics>(bimg_));
    }
    render_->setAliasing(hintAliasing_);
    render_->setQuality(hintQuality_);
    render_->reset();
    return render_.get();
}

bool Screens::redraw() {
    kq::core::Render* r = prepare();
    if (r == nullptr) {
        return false;
    }
    {
        // Held for the whole drawing, so paint cannot copy a half-drawn picture. prepare() takes
        // this same non-recursive lock and so has to run before it. If the manager is gone, the
        // buffer is just cleared.
        std::lock_guard lock(bufferLock_);
        if (!render_) {
            return false;  // dropped by a reset on another thread meanwhile
        }
        const int64_t t0 = Clock::system().now();
        render_->clearRect(0, 0, bimg_.width(), bimg_.height());
        if (auto manager = screens_.lock()) {
            manager->show(*render_);
            manager->validate();
        }
        bimg_.flush();
        dbgDrawT_ += Clock::system().now() - t0;
        dbgDrawCnt_ += 1;
    }
    // Called after bufferLock_ is released, since a hook that painted at once would need that
    // lock.
    repaint();
    return true;
}

// Both go together because the render draws into this very surface; the next prepare() makes them
// anew.
void Screens::reset() {
    Log::debug(this, "RESET");
    std::lock_guard lock(bufferLock_);
    render_.reset();
    bimg_ = core::Surface();
}

void Screens::validate() {
    Log::note(this, "VALIDATE");
    std::lock_guard lock(bufferLock_);
    render_.reset();
    bimg_ = core::Surface();
}

core::Surface Screens::getBuffer() const {
    std::lock_guard lock(bufferLock_);
    return bimg_;
}

void Screens::paint(const std::shared_ptr<core::Graphics>& g) {
    if (!g) {
        return;
    }
    const int64_t t0 = Clock::system().now();
    VisiblePtr vobj;
    LockPtr vobjLock;
    core::Surface tile;
    std::shared_ptr<EditOverlay> field;
    {
        // The shared state is copied here and drawn without stateLock_, so setters need not wait
        // for a paint, and the copies keep the objects alive until it ends.
        std::lock_guard lock(stateLock_);
        vobj = vobj_;
        vobjLock = vobjLock_;
        tile = tileSurface_;
        field = edit_;
    }
    g->setTransform(geom::AffineTransform());
    if (dx_ > 0 || dy_ > 0) {
        core::Graphics::Paint paint;
        paint.argb = 0xFF000000;
        paint.texture = tile;
        g->setPaint(paint);
        g->setAlpha(1.0f);
        if (dx_ > 0) {
            g->fillRect(0, 0, dx_, height_);
            // An odd remainder leaves the right margin one pixel wider than dx_: with width 1921
            // and a picture 1440 wide, dx_ is 240 and the margin starts at 1680. With an even
            // remainder the extra column is covered by the picture drawn later.
            g->fillRect(width_ - dx_ - 1, 0, dx_ + 1, height_);
        }
        if (dy_ > 0) {
            g->fillRect(0, 0, width_, dy_);
            g->fillRect(0, height_ - dy_ - 1, width_, dy_ + 1);
        }
    }
    g->setTransform(xform_);
    if (correctHints_) {
        auto hints = g->getHints();
        hints.quality = true;
        g->setHints(hints);
    }
    // With an overlay object bufferLock_ is not taken, so the overlay can be painted while a
    // redraw is still running.
    if (!vobj) {
        std::lock_guard lock(bufferLock_);
        if (bimg_) {
            g->drawImage(bimg_, 0, 0, bimg_.width(), bimg_.height(), 0, 0, bimg_.width(),
                         bimg_.height());
        }
    }
    renderScreen_->setGraphics(g);
    renderScreen_->reset();
    if (vobj) {
        renderScreen_->setTransform(xform_);
        if (vobjLock) {
            std::lock_guard lock(*vobjLock);
            vobj->show(*renderScreen_);
        } else {
            vobj->show(*renderScreen_);
        }
    }
    {
        std::lock_guard lock(cursorLock_);
        if (cursor_ && cvisible_) {
            // cx_ and cy_ are target pixels, hence the identity transform.
            renderScreen_->setTransform(geom::AffineTransform());
            cursor_->draw(*renderScreen_, cx_ - cursor_->x + cursor_->getAlignDX(),
                          cy_ - cursor_->y + cursor_->getAlignDY());
        }
    }
    // renderScreen_ outlives this call, so it must not hold on to the caller's graphics.
    renderScreen_->setGraphics(nullptr);
    // Painted last to lie on top of everything, in target pixels; the field was given xform_ when
    // it was made.
    if (field) {
        g->setTransform(geom::AffineTransform());
        field->paint(*g);
    }
    dbgPaintT_ += Clock::system().now() - t0;
    dbgPaintCnt_ += 1;
}

void Screens::repaint() {
    std::function<void()> hook;
    {
        std::lock_guard lock(stateLock_);
        hook = repaintHook_;
    }
    // The hook runs from a copy with stateLock_ released, so it may call back into this class or
    // replace itself.
    if (hook) {
        hook();
    }
}

void Screens::setRepaintHook(std::function<void()> hook) {
    std::lock_guard lock(stateLock_);
    repaintHook_ = std::move(hook);
}

}  // namespace kq::desktop::app
