#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Drawable.h"
#include "engine/core/Object.h"
#include "engine/core/Visible.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/ZRect.h"

namespace kq::core {
class Render;
}
namespace kq::event {
class Event;
}

namespace kq::core {
class Timed;
class Updatable;
}  // namespace kq::core

namespace kq::vo {

// A node of the scene graph: a ZRect with opacity, visibility, a numeric id, a lazily rebuilt
// transform, the drawing-state bracket and absolute geometry up the parent chain.
//
// The parent (a list, a tile grid or a screen) is a weak back-link: a node never keeps its
// holder alive, and a node whose parent link is cleared counts as deleted; its list drops it
// at its next update. Nodes are identities: equality is identity and they are not copied.
//
// As with ZRect, the geometry getters return this node's one reused result per query kind
// (absolute position, rectangle, corners, centre): callers copy what they keep.
class VObject : public ZRect, public core::Drawable, public core::Visible {
public:
    VObject();
    VObject(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h);
    VObject(const geom::Point& p, int32_t pz, int32_t w, int32_t h);
    VObject(const ZPoint& p, int32_t w, int32_t h);
    VObject(const ZPoint& p, const geom::Dimension& d);
    // Position, z and the unscaled size of `r`; a new ID.
    explicit VObject(const ZRect& r);
    VObject(const VObject&) = delete;
    VObject& operator=(const VObject&) = delete;
    ~VObject() override = default;

    // The value the next node takes as its ID (the class-wide counter; wraps in 32 bits).
    static int32_t nextID();

    // Clears the parent link; the holding list drops the node at its next update. Always true.
    // (The system's name for it is `delete`, a C++ keyword.)
    virtual bool deleteVO();
    // The parent link is empty.
    virtual bool deleted() const;

    // The holder (list, tile grid or screen), or null when detached. Holders set it on add.
    virtual core::ObjectPtr getParent() const { return parent.lock(); }
    virtual void setParent(const core::ObjectPtr& p) { parent = p; }
    // Whether `p` is the current parent (null: whether there is none).
    bool hasParent(const core::Object* p) const;

    void draw(core::Render& render, int x, int y) override = 0;

    // Absolute geometry: on the screen when `until` is null, else relative to the ancestor
    // `until` (whose own offset is not counted).
    using ZPoint::getPos;
    using ZRect::getCenter;
    using ZRect::getRect;
    virtual const ZPoint& getAbsBottomRight(const core::Object* until);
    virtual const ZPoint& getAbsCenter();
    virtual const ZPoint& getAbsCenter(const core::Object* until);
    virtual const ZPoint& getAbsPos();
    virtual const ZPoint& getAbsPos(const core::Object* until);
    virtual const geom::Rectangle& getAbsRect(const core::Object* until);
    virtual const ZPoint& getAbsTopLeft(const core::Object* until);
    virtual float getAlpha() const { return alpha; }
    virtual const ZPoint& getBottomRight(const core::Object* until);
    // The rectangle's centre with this node's own z (not the summed z of getPos).
    virtual const ZPoint& getCenter(const core::Object* until);
    virtual int32_t getID() const { return ID; }
    // Whether the ID is a name's hash (set from a text) rather than the counter's number: a
    // look-up by name takes only those, so a counted node never answers for a name whose hash
    // its number happens to equal.
    bool hasTextID() const { return textID; }
    // Sums x + alignment offset (and z) of this node and each visual-object ancestor up to,
    // not including, `until`.
    virtual const ZPoint& getPos(const core::Object* until);
    virtual const geom::Rectangle& getRect(const core::Object* until);
    // The screen that holds this node (the first holder up the chain that is not itself a
    // visual object but holds visual objects), or null when the node is not under one.
    // Typed as an object here: the screen type casts it back.
    virtual core::ObjectPtr getScreen() const;
    virtual const ZPoint& getTopLeft(const core::Object* until);
    // Rebuilds the transform first when a rotate or scale change marked it.
    virtual const geom::AffineTransform& getTransform();
    void hide() override { setVisible(false); }
    // Hit tests in screen coordinates; rotation and shear are not taken into account.
    virtual bool hit(int32_t px, int32_t py);
    virtual bool hit(int32_t px, int32_t py, int32_t w, int32_t h);
    virtual bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit);
    virtual bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit);
    // Drops cached sizes or pictures; nothing here.
    virtual void invalidate() {}
    virtual void invalidateTransform() { transformInvalidate = true; }
    virtual bool isID(std::string_view text) const;
    // Queues `event` with this node's parent as handler; delivered at the next drain.
    virtual bool post(const std::shared_ptr<event::Event>& event);
    // Saves the drawing state, moves to (x, y), applies the alpha and the transform; false
    // (nothing saved, draw nothing) for a fully transparent node.
    virtual bool prepare(core::Render& render, int x, int y);
    // Restores what the matching prepare saved.
    virtual void release(core::Render& render);
    // Anchored at the alignment point.
    virtual void rotate(float angle);
    virtual void rotate(float angle, float fx, float fy);
    virtual void rotateTo(float angle);
    // The anchor is taken as fractions of the current (scaled) size.
    virtual void rotateTo(float angle, float fx, float fy);
    virtual void scale(float sx, float sy);
    virtual void scaleTo(float sx, float sy);
    // Clamped to 0..1; always true.
    virtual bool setAlpha(float a);
    virtual void setID(int32_t id) { ID = id; }
    // The 32-bit string hash of the text.
    virtual void setID(std::string_view text);
    // The id setID(text) gives, from the text's hash.
    void setTextID(int32_t hash);
    // Copies `t` into the transform; not kept across the next rebuild.
    virtual void setTransform(const geom::AffineTransform& t);
    virtual void setVisible(bool b) { shown = b; }
    // Concatenates a shear onto the current transform; not kept across the next rebuild.
    virtual void shear(float shx, float shy);
    // The transform becomes that shear; not kept across the next rebuild.
    virtual void shearTo(float shx, float shy);
    void show() override { setVisible(true); }
    // draw at the position plus the alignment offsets (how a screen draws its root list).
    void show(core::Render& render) override;
    // The visibility flag is set and the node is not fully transparent.
    bool visible() const override;

    bool equals(const core::Object& other) const override { return this == &other; }
    const geom::Rectangle& getAbsRect() override { return getRect(nullptr); }
    int32_t getWidth() override;
    int32_t getHeight() override;
    const ZPoint& getTopLeft() override { return getTopLeft(nullptr); }
    const ZPoint& getBottomRight() override { return getBottomRight(nullptr); }
    // ZRect's attributes, then alpha, visible, id, rotate (rotate.anchor.x/.y, default the
    // centre), scale.x/.y and shear.x/.y. rotate and scale act on the current values, so a
    // second init turns and scales again.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    float getRotateAngle() const { return rotateAngle; }
    const geom::Point2D::Float& getScale() const { return scaleXY; }
    const geom::Point2D::Float& getShear() const { return shearXY; }
    int32_t getPrepStates() const { return prepStates; }

    // What a list's update asks of every child each frame, found once: a node's type does not
    // change once it is built, and each cross-cast walks the class tree. Not for use while
    // the node is being constructed.
    core::Updatable* asUpdatable();
    core::Timed* asTimed();

protected:
    float alpha = 1.0f;
    core::ObjectWeak parent;
    int32_t ID;
    bool textID = false;
    ZPoint absTL;
    ZPoint absBR;
    ZPoint absCC;
    ZPoint absPos;
    geom::Rectangle absRect;
    geom::AffineTransform transform;
    geom::Point2D::Float scaleXY{1.0f, 1.0f};
    // The shear the node's element gives; the rebuilt transform applies it to a point first.
    geom::Point2D::Float shearXY{0.0f, 0.0f};
    float rotateAngle = 0.0f;
    geom::Point2D::Float rotateAnchor;
    int32_t prepStates = 0;
    bool shown = true;
    bool transformInvalidate = false;

private:
    void findInterfaces();

    static std::atomic<uint32_t> cntID;
    std::atomic<bool> interfacesKnown{false};
    std::atomic<core::Updatable*> updatable{nullptr};
    std::atomic<core::Timed*> timed{nullptr};
};

using VObjectPtr = std::shared_ptr<VObject>;

}  // namespace kq::vo
