#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "desktop/app/EditOverlay.h"
#include "desktop/core/Graphics.h"
#include "desktop/core/Render.h"
#include "desktop/core/Surface.h"
#include "engine/core/Object.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Point2D.h"

namespace kq::core {
class Image;
class Visible;
}  // namespace kq::core
namespace kq::engine {
class ScreenManager;
}
namespace kq::vo {
class VObject;
}

namespace kq::desktop::app {

// The drawing surface of the window: a back buffer of the logical game size that the screen
// stack is drawn into once per frame, and the window picture made from it: the game scaled
// and centred into the target (window client area or full-screen mode), letterbox or
// pillarbox margins filled with the margin tile, then the loading overlay, the drawn cursor
// and the text-entry field.
//
// Threads: redraw runs on the main thread (under the screen manager's lock) and on the loader
// thread; paint on the window-event thread. The back buffer is guarded by bufferLock(); the
// overlay object by the lock handed over with it; the drawn cursor by cursorLock(), which the
// frame loop holds while it advances the cursor. The coordinate conversions share one result
// point and are used under the screen manager's lock only.
class Screens : public kq::core::Object {
public:
    using VisiblePtr = std::shared_ptr<kq::core::Visible>;
    using VObjectPtr = std::shared_ptr<vo::VObject>;
    using LockPtr = std::shared_ptr<std::recursive_mutex>;

    // The logical size is read from the manager now.
    explicit Screens(std::shared_ptr<kq::engine::ScreenManager> screens);
    ~Screens() override;

    // Fitting the game into a w by h target with the pixel-aspect factor hrate.
    virtual void setSize(int32_t w, int32_t h, float hrate);
    void setSize(int32_t w, int32_t h) { setSize(w, h, 1.0f); }

    // Game point to target point and back; both answer the one shared result point.
    virtual const geom::Point2D::Float& translate(float x, float y);
    virtual const geom::Point2D::Float& btranslate(float x, float y);
    // Records the pointer in target pixels; answers it in game coordinates.
    virtual const geom::Point2D::Float& setCursorPos(int32_t x, int32_t y);

    // The drawn cursor (null: the platform pointer is shown instead).
    virtual void setCursor(const VObjectPtr& object);
    VObjectPtr getCursor() const;
    virtual void setCursorVisible(bool flag);
    bool isCursorVisible() const { return cvisible_; }
    // Whether the platform pointer should be hidden (a drawn cursor is shown).
    bool wantsEmptyCursor() const;
    virtual void setSystemCursor(const std::shared_ptr<kq::core::Image>& image);
    std::shared_ptr<kq::core::Image> getSystemCursor() const { return sysCursor_; }
    // The margin paint: the image repeated from the target's origin.
    virtual void setTile(const std::shared_ptr<kq::core::Image>& image);
    // The overlay object, shown instead of the back buffer, drawn under `lock` when given.
    virtual void setVobj(const VisiblePtr& object, LockPtr lock = {});
    VisiblePtr getVobj() const;

    virtual void setAliasing(bool flag) { hintAliasing_ = flag; }
    virtual void setQuality(bool flag) { hintQuality_ = flag; }
    bool getAliasing() const { return hintAliasing_; }
    bool getQuality() const { return hintQuality_; }
    virtual void setCutOff(int64_t min, int64_t max);

    // The text-entry field over an edit box; see the source for the rules. False when no
    // field can be made (no factory installed).
    virtual bool edit(const EditOverlay::BoxPtr& box);
    std::shared_ptr<EditOverlay> getEdit() const;
    void setEditFactory(EditOverlay::Factory factory);

    virtual void addFDT(int64_t ms);
    float getAvgFDT() const { return avgFDT_; }
    virtual float dbgGetAVGDrawT(bool reset);

    // The back-buffer drawing context, made when needed; null when no buffer can be made.
    virtual kq::core::Render* prepare();
    // Draws the screen stack into the back buffer and asks for a repaint; false without one.
    virtual bool redraw();
    // Drops the drawing context and the back buffer.
    virtual void reset();
    // The surface was placed in a (new) window: as reset, with a note.
    virtual void validate();
    // Paints the window picture into `target` (width by height pixels).
    virtual void paint(const std::shared_ptr<core::Graphics>& target);
    // Asks the window to paint again (no-op without one).
    void repaint();
    void setRepaintHook(std::function<void()> hook);

    const geom::AffineTransform& xform() const { return xform_; }
    const geom::AffineTransform& bxform() const { return bxform_; }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    int32_t getDX() const { return dx_; }
    int32_t getDY() const { return dy_; }
    bool correctHints() const { return correctHints_; }
    int32_t getGameWidth() const { return sw_; }
    int32_t getGameHeight() const { return sh_; }

    std::mutex& bufferLock() const { return bufferLock_; }
    std::recursive_mutex& cursorLock() const { return cursorLock_; }
    // The back buffer's surface (empty until the first redraw).
    core::Surface getBuffer() const;

private:
    std::weak_ptr<kq::engine::ScreenManager> screens_;
    int32_t sw_ = 0;
    int32_t sh_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t dx_ = 0;
    int32_t dy_ = 0;
    bool correctHints_ = false;
    geom::AffineTransform xform_;
    geom::AffineTransform bxform_;
    geom::Point2D::Float tmpPoint_;

    bool hintAliasing_ = true;
    bool hintQuality_ = true;
    int64_t fcutMin_ = -1;
    int64_t fcutMax_ = -1;

    mutable std::mutex bufferLock_;
    core::Surface bimg_;
    std::unique_ptr<core::Render> render_;
    std::unique_ptr<core::Render> renderScreen_;

    mutable std::mutex stateLock_;
    VisiblePtr vobj_;
    LockPtr vobjLock_;
    std::shared_ptr<kq::core::Image> tile_;
    core::Surface tileSurface_;
    std::shared_ptr<kq::core::Image> sysCursor_;
    std::shared_ptr<EditOverlay> edit_;
    EditOverlay::Factory editFactory_;
    std::function<void()> repaintHook_;

    mutable std::recursive_mutex cursorLock_;
    VObjectPtr cursor_;
    int32_t cx_ = 0;
    int32_t cy_ = 0;
    bool cvisible_ = false;

    float avgFDT_ = 0.0f;
    int64_t dbgDrawT_ = 0;
    int64_t dbgDrawCnt_ = 0;
    int64_t dbgPaintT_ = 0;
    int64_t dbgPaintCnt_ = 0;
};

}  // namespace kq::desktop::app
