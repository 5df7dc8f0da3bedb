/*
 * Gives a scene node its id, its absolute geometry, its hit tests and the render-state bracket
 * around its drawing. getPos sums offsets up the weak parent links, and the rectangle, corner and
 * centre queries build on it; each kind writes into a result object kept in the node, so the next
 * query of that kind overwrites the last. Rotation and scale changes only mark the transform, and
 * getTransform rebuilds it when prepare asks for it. A drawing method calls prepare, paints only
 * if that returned true, then calls release, which restores with the flags prepare stored.
 */
#include "engine/vo/VObject.h"

#include <algorithm>

#include "engine/core/Render.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"
#include "engine/event/Event.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOContainer.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

std::atomic<uint32_t> VObject::cntID{0};

int32_t VObject::nextID() { return static_cast<int32_t>(cntID.load()); }

VObject::VObject() : VObject(0, 0, 0, 0, 0) {}

// Every other constructor delegates here, so a node draws exactly one number from the counter.
// fetch_add yields the value before the increment, so the first node gets 0.
VObject::VObject(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h)
    : ZRect(px, py, pz, w, h), ID(static_cast<int32_t>(cntID.fetch_add(1))) {}

VObject::VObject(const geom::Point& p, int32_t pz, int32_t w, int32_t h)
    : VObject(p.x, p.y, pz, w, h) {}

VObject::VObject(const ZPoint& p, int32_t w, int32_t h) : VObject(p.x, p.y, p.z, w, h) {}

VObject::VObject(const ZPoint& p, const geom::Dimension& d)
    : VObject(p.x, p.y, p.z, d.width, d.height) {}

// Starts with size 0 and then takes the size from the source's bounds rather than from getWidth,
// which for a visual object would include its scale. The cast is needed because getBounds is not
// const: a list may rebuild its bounds inside it.
VObject::VObject(const ZRect& r) : VObject(r.x, r.y, r.z, 0, 0) {
    auto& src = const_cast<ZRect&>(r);
    const geom::Rectangle b = src.getBounds();
    setSize(b.width, b.height);
}

bool VObject::deleteVO() {
    parent.reset();
    return true;
}

// Also true for a node that was never added to a holder, and for one whose holder has been
// destroyed, since an empty weak link counts as expired.
bool VObject::deleted() const { return parent.expired(); }

bool VObject::hasParent(const core::Object* p) const { return parent.lock().get() == p; }

const ZPoint& VObject::getPos(const core::Object* until) {
    absPos.move(0, 0, 0);
    // Walk up while the current holder is a visual object and is not `until`. Each step keeps
    // its node alive through a strong reference, so a holder that goes away ends the walk.
    core::ObjectPtr keep;
    // With no alignment offset, a node at x 10 in a list at x 100 gives 110. A screen is not a
    // visual object, so the cast yields null there and its position is not added. If `until` is
    // this node the result is 0, 0, 0; if it is not in the chain, the walk runs to the top as it
    // does for null.
    VObject* node = this;
    while (node != nullptr && node != until) {
        const int32_t dx = node->getAlignDX();
        const int32_t dy = node->getAlignDY();
        absPos.translate(Numbers::wrapAdd(node->x, dx), Numbers::wrapAdd(node->y, dy), node->z);
        keep = node->parent.lock();
        node = dynamic_cast<VObject*>(keep.get());
    }
    return absPos;
}

const geom::Rectangle& VObject::getRect(const core::Object* until) {
    const ZPoint& pos = getPos(until);
    const int32_t px = pos.x;
    const int32_t py = pos.y;
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    // Read after the size: a list rebuilds its bounds lazily.
    const geom::Rectangle& b = getBounds();
    absRect.setBounds(Numbers::wrapAdd(px, b.x), Numbers::wrapAdd(py, b.y), w, h);
    return absRect;
}

const ZPoint& VObject::getTopLeft(const core::Object* until) {
    const ZPoint& pos = getPos(until);
    const geom::Rectangle& b = getBounds();
    absTL.move(Numbers::wrapAdd(pos.x, b.x), Numbers::wrapAdd(pos.y, b.y), pos.z);
    return absTL;
}

const ZPoint& VObject::getBottomRight(const core::Object* until) {
    const ZPoint& pos = getPos(until);
    const geom::Rectangle& b = getBounds();
    absBR.move(Numbers::wrapAdd(pos.x, Numbers::wrapAdd(b.x, b.width)),
               Numbers::wrapAdd(pos.y, Numbers::wrapAdd(b.y, b.height)), pos.z);
    return absBR;
}

const ZPoint& VObject::getCenter(const core::Object* until) {
    const geom::Rectangle& r = getRect(until);
    const int32_t rx = r.x;
    const int32_t ry = r.y;
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    // The halves are integer divisions of the scaled size: with x 100 and width 41 the centre is
    // at 120.
    absCC.move(Numbers::wrapAdd(rx, w / 2), Numbers::wrapAdd(ry, h / 2), z);
    return absCC;
}

const ZPoint& VObject::getAbsBottomRight(const core::Object* until) { return getBottomRight(until); }
const ZPoint& VObject::getAbsCenter() { return getCenter(nullptr); }
const ZPoint& VObject::getAbsCenter(const core::Object* until) { return getCenter(until); }
const ZPoint& VObject::getAbsPos() { return getPos(nullptr); }
const ZPoint& VObject::getAbsPos(const core::Object* until) { return getPos(until); }
const geom::Rectangle& VObject::getAbsRect(const core::Object* until) { return getRect(until); }
const ZPoint& VObject::getAbsTopLeft(const core::Object* until) { return getTopLeft(until); }

void VObject::findInterfaces() {
    updatable.store(dynamic_cast<core::Updatable*>(this), std::memory_order_relaxed);
    timed.store(dynamic_cast<core::Timed*>(this), std::memory_order_relaxed);
    // Stored last with release order, so a thread that sees the flag also sees both pointers. Two
    // threads may get here together, but they store the same values. A separate flag is needed
    // because null is a valid answer that is remembered too.
    interfacesKnown.store(true, std::memory_order_release);
}

core::Updatable* VObject::asUpdatable() {
    if (!interfacesKnown.load(std::memory_order_acquire)) {
        findInterfaces();
    }
    return updatable.load(std::memory_order_relaxed);
}

core::Timed* VObject::asTimed() {
    if (!interfacesKnown.load(std::memory_order_acquire)) {
        findInterfaces();
    }
    return timed.load(std::memory_order_relaxed);
}

core::ObjectPtr VObject::getScreen() const {
    core::ObjectPtr p = parent.lock();
    while (p) {
        const auto* node = dynamic_cast<const VObject*>(p.get());
        if (node == nullptr) {
            // The first holder that is not a visual object ends the search, whether or not it
            // qualifies as a screen.
            return dynamic_cast<const VOContainer*>(p.get()) != nullptr ? p : nullptr;
        }
        p = node->parent.lock();
    }
    return nullptr;
}

const geom::AffineTransform& VObject::getTransform() {
    if (transformInvalidate) {
        transform.setToIdentity();
        // Each call is concatenated, so the last one acts on a point first: shear, then rotation,
        // then scale. Changing the order changes the picture.
        transform.scale(scaleXY.x, scaleXY.y);
        transform.rotate(rotateAngle, rotateAnchor.x, rotateAnchor.y);
        if (shearXY.x != 0.0f || shearXY.y != 0.0f) {
            transform.shear(shearXY.x, shearXY.y);
        }
        transformInvalidate = false;
    }
    return transform;
}

bool VObject::hit(int32_t px, int32_t py) { return getRect(nullptr).contains(px, py); }

bool VObject::hit(int32_t px, int32_t py, int32_t w, int32_t h) {
    return getRect(nullptr).intersects(geom::Rectangle(px, py, w, h));
}

// The alpha limit is ignored here: the rectangle alone decides, so see-through parts of a node
// count as hit.
bool VObject::hitAlpha(int32_t px, int32_t py, int32_t) { return hit(px, py); }

bool VObject::hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t) {
    return hit(px, py, w, h);
}

// Compares numbers only; a caller that must tell a name from a counter value also has to check
// hasTextID.
bool VObject::isID(std::string_view text) const { return ID == util::Utf16::hash(text); }

bool VObject::post(const std::shared_ptr<event::Event>& event) {
    if (event) {
        // A detached node passes a null handler. The result is true even when there was no event
        // to post.
        event->post(parent.lock());
    }
    return true;
}

bool VObject::prepare(core::Render& render, int px, int py) {
    prepStates = 0;
    if (alpha <= 0.0f) {
        return false;
    }
    prepStates = core::Render::State::TRANSFORM;
    if (alpha < 1.0f) {
        prepStates |= core::Render::State::ALPHA;
    }
    // The save must precede the changes below, and its mask includes alpha only when alpha will be
    // changed. Opacity multiplies with what the render already has: 0.5 inside 0.5 draws at 0.25.
    render.save(prepStates);
    render.translate(px, py);
    if ((prepStates & core::Render::State::ALPHA) != 0) {
        render.setAlpha(render.getAlpha() * alpha);
    }
    render.transform(getTransform());
    return true;
}

// Call only after prepare returned true, and before this node is prepared again, because the mask
// is held in a single field.
void VObject::release(core::Render& render) { render.restore(prepStates); }

void VObject::rotate(float angle) { rotate(angle, align.x, align.y); }

void VObject::rotate(float angle, float fx, float fy) { rotateTo(rotateAngle + angle, fx, fy); }

void VObject::rotateTo(float angle) { rotateTo(angle, align.x, align.y); }

void VObject::rotateTo(float angle, float fx, float fy) {
    rotateAngle = angle;
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    // The anchor is stored in pixels, so width 80 with fx 0.5 gives 40. A later change of size or
    // scale does not move it until the next rotate call.
    rotateAnchor.move(static_cast<float>(w) * fx, static_cast<float>(h) * fy);
    invalidateTransform();
}

void VObject::scale(float sx, float sy) {
    scaleXY.move(scaleXY.x * sx, scaleXY.y * sy);
    invalidateTransform();
}

void VObject::scaleTo(float sx, float sy) {
    scaleXY.move(sx, sy);
    invalidateTransform();
}

bool VObject::setAlpha(float a) {
    // NaN is treated as fully transparent rather than stored.
    alpha = a >= 1.0f ? 1.0f : (a > 0.0f ? a : 0.0f);
    return true;
}

void VObject::setID(std::string_view text) { setTextID(util::Utf16::hash(text)); }

void VObject::setTextID(int32_t hash) {
    ID = hash;
    textID = true;
}

void VObject::setTransform(const geom::AffineTransform& t) { transform.setTransform(t); }

void VObject::shear(float shx, float shy) { transform.shear(shx, shy); }

void VObject::shearTo(float shx, float shy) { transform.setToShear(shx, shy); }

void VObject::show(core::Render& render) {
    const int32_t dx = getAlignDX();
    const int32_t dy = getAlignDY();
    // Adds the same alignment offsets as getPos, so the node is drawn where its absolute position
    // says it is.
    draw(render, Numbers::wrapAdd(x, dx), Numbers::wrapAdd(y, dy));
}

bool VObject::visible() const { return shown && alpha > 0.0f; }

int32_t VObject::getWidth() {
    const int32_t w = getBounds().width;
    // Adding a half rounds a positive size to the nearest pixel: 15 at scale 1.5 is 22.5 and
    // becomes 23.
    return Numbers::toInt(static_cast<float>(w) * scaleXY.x + 0.5f);
}

int32_t VObject::getHeight() {
    const int32_t h = getBounds().height;
    return Numbers::toInt(static_cast<float>(h) * scaleXY.y + 0.5f);
}

void VObject::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    ZRect::init(a, res);
    // Alpha, visibility and shear default to their current values, so a missing attribute changes
    // nothing. Rotate and scale are relative, so their defaults are the neutral 0 and 1.
    setAlpha(a.get("alpha", alpha));
    setVisible(a.get("visible", shown));
    if (const auto id = a.getValue("id")) {
        setID(*id);
    }
    const float angle = a.get("rotate", 0.0f);
    const float fx = a.get("rotate.anchor.x", 0.5f);
    const float fy = a.get("rotate.anchor.y", 0.5f);
    // Runs before scale, so the anchor is measured at the scale in force before this element's own
    // factors; swapping the two would move it.
    rotate(angle, fx, fy);
    const float sx = a.get("scale.x", 1.0f);
    const float sy = a.get("scale.y", 1.0f);
    scale(sx, sy);
    // Kept in the node so that the rebuilt transform applies it; a shear concatenated onto
    // the transform here would be lost at the rebuild that rotate and scale just asked for.
    shearXY.x = a.get("shear.x", shearXY.x);
    shearXY.y = a.get("shear.y", shearXY.y);
    invalidateTransform();
}

}  // namespace kq::vo
