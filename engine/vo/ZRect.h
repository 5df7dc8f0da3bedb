#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geom/Dimension.h"
#include "engine/geom/Point.h"
#include "engine/geom/Point2D.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/ZPoint.h"

namespace kq::vo {

// A ZPoint with an extent and an alignment: `align` is the relative alignment point as
// fractions of the width and height (0 left/top, 0.5 centre, 1 right/bottom), `absalign` a
// pixel offset added to the position. All geometry is local, in the parent's coordinates.
//
// The getters that return a point, rectangle or size hand out this object's one reused result
// for that query: a later call of the same getter overwrites it, so callers copy what they
// keep. The per-frame getters allocate nothing.
class ZRect : public ZPoint {
public:
    ZRect();
    ZRect(int32_t px, int32_t py, int32_t pz, int32_t w, int32_t h);
    ZRect(const geom::Point& p, int32_t pz, int32_t w, int32_t h);
    ZRect(const ZPoint& p, int32_t w, int32_t h);
    ZRect(const ZPoint& p, const geom::Dimension& d);
    ZRect(const ZRect& other) = default;
    ZRect& operator=(const ZRect& other) = default;
    ~ZRect() override = default;

    // Adds (getAlignDX(), getAlignDY()) to `p`.
    virtual void alignPoint(geom::Point& p);
    // The local rectangle; a visual object answers its screen rectangle instead.
    virtual const geom::Rectangle& getAbsRect();
    // The alignment point itself (live).
    virtual geom::Point2D::Float& getAlign() { return align; }
    // absalign.x - trunc(getWidth() * align.x).
    virtual int32_t getAlignDX();
    virtual int32_t getAlignDY();
    virtual int32_t getBottom();
    virtual const ZPoint& getBottomRight();
    // The own extent relative to the position (a list computes its own).
    virtual const geom::Rectangle& getBounds();
    virtual const ZPoint& getCenter();
    virtual int32_t getHeight();
    virtual int32_t getLeft();
    virtual const geom::Rectangle& getRect();
    virtual int32_t getRight();
    virtual const geom::Dimension& getSize();
    virtual int32_t getTop();
    virtual const ZPoint& getTopLeft();
    virtual int32_t getWidth();
    // Pulls `p` back by the part of the alignment that lies outside 0..1.
    virtual void normalizePos(geom::Point& p);
    // move(other) as a ZPoint, then setSize(other.getSize()).
    virtual void set(ZRect& other);
    virtual void setAlign(float fx, float fy);
    virtual void setAlign(const geom::Point2D::Float& p);
    virtual void setHeight(int32_t h);
    virtual void setSize(int32_t w, int32_t h);
    virtual void setSize(const geom::Dimension& d);
    virtual void setWidth(int32_t w);
    // The point at fraction f across / down the node: getLeft() + trunc(getWidth() * f + 0.5).
    virtual int32_t xAt(float f);
    virtual int32_t yAt(float f);

    // ZPoint's attributes, then w, h (fractions of the screen: trunc(f * W + 0.5)), aw, ah,
    // alignx, align.x, aligny, align.y, align.ax, align.ay.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    // The type's name + "[x=1,y=2,z=3,w=4,h=5]".
    std::string toString() const override;

protected:
    geom::Rectangle bounds;
    geom::Dimension size;
    geom::Point2D::Float align;
    geom::Point absalign;
    geom::Rectangle rect;
    ZPoint pointTL;
    ZPoint pointBR;
    ZPoint pointCC;
};

}  // namespace kq::vo
