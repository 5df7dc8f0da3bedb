/*
 * Works out where a node's box lies from its position, its bounds and its alignment. The edge
 * getters add the position, the origin of the bounds and the alignment shift, while width and
 * height are read through the virtual getBounds(), so an override of it changes edges, centre and
 * alignment as well. The size setters write the bounds field directly. Points, rectangles and
 * sizes are written into members and returned by reference, so even a query changes the object.
 */
#include "engine/vo/ZRect.h"

#include <algorithm>

#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

// Every sum below wraps in 32 bits, like the integer geometry it builds on. Where a getter
// combines a lazily rebuilt extent (a list's bounds) with fields, the extent is read first
// into a local, so the rebuild happens before anything depends on it.

ZRect::ZRect() : ZRect(0, 0, 0, 0, 0) {}

ZRect::ZRect(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h) : ZPoint(px, py, pz) {
    bounds.setBounds(0, 0, w, h);
}

ZRect::ZRect(const geom::Point& p, int32_t pz, int32_t w, int32_t h)
    : ZRect(p.x, p.y, pz, w, h) {}

ZRect::ZRect(const ZPoint& p, int32_t w, int32_t h) : ZRect(p.x, p.y, p.z, w, h) {}

ZRect::ZRect(const ZPoint& p, const geom::Dimension& d) : ZRect(p.x, p.y, p.z, d.width, d.height) {}

void ZRect::alignPoint(geom::Point& p) {
    const int32_t dx = getAlignDX();
    const int32_t dy = getAlignDY();
    p.translate(dx, dy);
}

const geom::Rectangle& ZRect::getAbsRect() { return getRect(); }

// The share of the width is truncated before it is subtracted: width 101 with align.x 0.5 gives
// 50, so the shift is absalign.x - 50.
int32_t ZRect::getAlignDX() {
    const int32_t w = getWidth();
    return Numbers::wrapSub(absalign.x, Numbers::toInt(static_cast<float>(w) * align.x));
}

int32_t ZRect::getAlignDY() {
    const int32_t h = getHeight();
    return Numbers::wrapSub(absalign.y, Numbers::toInt(static_cast<float>(h) * align.y));
}

int32_t ZRect::getLeft() {
    const int32_t bx = getBounds().x;
    const int32_t dx = getAlignDX();
    return Numbers::wrapAdd(Numbers::wrapAdd(x, bx), dx);
}

int32_t ZRect::getTop() {
    const int32_t by = getBounds().y;
    const int32_t dy = getAlignDY();
    return Numbers::wrapAdd(Numbers::wrapAdd(y, by), dy);
}

int32_t ZRect::getRight() {
    const int32_t left = getLeft();
    return Numbers::wrapAdd(left, getWidth());
}

int32_t ZRect::getBottom() {
    const int32_t top = getTop();
    return Numbers::wrapAdd(top, getHeight());
}

// Corners and centre each have their own result object, so a caller can hold the top left while it
// asks for the bottom right.
const ZPoint& ZRect::getTopLeft() {
    const int32_t left = getLeft();
    const int32_t top = getTop();
    pointTL.move(left, top, z);
    return pointTL;
}

const ZPoint& ZRect::getBottomRight() {
    const int32_t right = getRight();
    const int32_t bottom = getBottom();
    pointBR.move(right, bottom, z);
    return pointBR;
}

const ZPoint& ZRect::getCenter() {
    const int32_t left = getLeft();
    const int32_t right = getRight();
    const int32_t top = getTop();
    const int32_t bottom = getBottom();
    // The halved sum truncates towards zero: edges at -3 and 0 give -1.
    pointCC.move(Numbers::wrapAdd(left, right) / 2, Numbers::wrapAdd(top, bottom) / 2, z);
    return pointCC;
}

const geom::Rectangle& ZRect::getBounds() { return bounds; }

int32_t ZRect::getWidth() { return getBounds().width; }

int32_t ZRect::getHeight() { return getBounds().height; }

const geom::Rectangle& ZRect::getRect() {
    // Copied by value because the alignment getters below call getBounds() again through the size
    // getters.
    const geom::Rectangle b = getBounds();
    const int32_t dx = getAlignDX();
    const int32_t dy = getAlignDY();
    rect.setBounds(b);
    rect.translate(Numbers::wrapAdd(x, dx), Numbers::wrapAdd(y, dy));
    return rect;
}

const geom::Dimension& ZRect::getSize() {
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    size.setSize(w, h);
    return size;
}

// Only the excess beyond 0..1 counts: with width 100, align.x 1.25 moves p.x by -25, -0.5 moves it
// by +50, and 0.5 leaves it alone.
void ZRect::normalizePos(geom::Point& p) {
    const float ax = align.x - std::clamp(align.x, 0.0f, 1.0f);
    const float ay = align.y - std::clamp(align.y, 0.0f, 1.0f);
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    p.x = Numbers::wrapSub(p.x, Numbers::toInt(static_cast<float>(w) * ax));
    p.y = Numbers::wrapSub(p.y, Numbers::toInt(static_cast<float>(h) * ay));
}

// Takes over position and size only; alignment, pixel offset and the origin of the bounds stay
// this object's own.
void ZRect::set(ZRect& other) {
    ZPoint::move(static_cast<const ZPoint&>(other));
    setSize(other.getSize());
}

void ZRect::setAlign(float fx, float fy) { align.move(fx, fy); }

void ZRect::setAlign(const geom::Point2D::Float& p) { align.move(p.x, p.y); }

// Where a subclass overrides getBounds(), getHeight() answers from that override and need not
// return the value stored here.
void ZRect::setHeight(int32_t h) { bounds.height = h; }

void ZRect::setWidth(int32_t w) { bounds.width = w; }

void ZRect::setSize(int32_t w, int32_t h) {
    bounds.width = w;
    bounds.height = h;
}

void ZRect::setSize(const geom::Dimension& d) { setSize(d.width, d.height); }

int32_t ZRect::xAt(float f) {
    const int32_t left = getLeft();
    const int32_t w = getWidth();
    // Adding 0.5 before the truncation rounds a non-negative product to the nearest pixel: width 5
    // at f 0.5 gives left + 3.
    return Numbers::wrapAdd(left, Numbers::toInt(static_cast<float>(w) * f + 0.5f));
}

int32_t ZRect::yAt(float f) {
    const int32_t top = getTop();
    const int32_t h = getHeight();
    return Numbers::wrapAdd(top, Numbers::toInt(static_cast<float>(h) * f + 0.5f));
}

void ZRect::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    ZPoint::init(a, res);
    // Without this check a missing "w" would be read as 0 and wipe out the current width.
    if (a.hasValue("w")) {
        setWidth(ScreenSize::sizeX(a.get("w", 0.0f)));
    }
    if (a.hasValue("h")) {
        setHeight(ScreenSize::sizeY(a.get("h", 0.0f)));
    }
    // Pixel sizes come after the screen fractions, so "aw" wins over "w"; when it is missing, the
    // width just set is written back.
    setWidth(a.get("aw", getWidth()));
    setHeight(a.get("ah", getHeight()));
    align.x = a.get("alignx", align.x);
    // The dotted name is read second and falls back to the value so far, so it wins when both
    // spellings are present.
    align.x = a.get("align.x", align.x);
    align.y = a.get("aligny", align.y);
    align.y = a.get("align.y", align.y);
    absalign.x = a.get("align.ax", absalign.x);
    absalign.y = a.get("align.ay", absalign.y);
}

std::string ZRect::toString() const {
    // The size getters rebuild cached results; they do not change what the node is.
    auto& self = const_cast<ZRect&>(*this);
    const int32_t w = self.getWidth();
    const int32_t h = self.getHeight();
    return shortName() + "[x=" + std::to_string(x) + ",y=" + std::to_string(y) +
           ",z=" + std::to_string(z) + ",w=" + std::to_string(w) + ",h=" + std::to_string(h) +
           "]";
}

}  // namespace kq::vo
