#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geom/Point.h"
#include "engine/util/Comparable.h"
#include "engine/xml/XMLObject.h"

namespace kq::engine {
class DataRes;
}
namespace kq::xml {
class Attributes;
}

namespace kq::vo {

// A point with a draw-order key: lower `z` is drawn first and receives input later.
// Sums wrap in 32 bits, like the integer point below it.
class ZPoint : public geom::Point, public util::Comparable, public xml::XMLObject {
public:
    int32_t z = 0;

    ZPoint() = default;
    ZPoint(int32_t px, int32_t py, int32_t pz) : geom::Point(px, py), z(pz) {}
    ZPoint(const geom::Point& p, int32_t pz) : geom::Point(p.x, p.y), z(pz) {}
    ZPoint(const ZPoint& other) = default;
    ZPoint& operator=(const ZPoint& other) = default;
    // init(record, scope) on (0, 0, 0).
    ZPoint(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res);
    // The same with the scope's reference definition `refName`; a missing definition leaves
    // (0, 0, 0).
    ZPoint(const std::string& refName, const std::shared_ptr<engine::DataRes>& res);
    ~ZPoint() override = default;

    // z minus the other's z (wrapping). Ordering against anything that is not a ZPoint is a
    // caller error and throws kq::core::Exception.
    int32_t compareTo(const core::Object& other) const override;
    // A new point equal to this one.
    virtual ZPoint getPos() const;
    virtual int32_t getZ() const { return z; }
    virtual void incZ(int32_t d);

    // Reads x, y (fractions of the screen: trunc(f * (W - 1) + 0.5)), z, then ax, ay
    // (absolute pixels, so they win over x and y).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    using geom::Point::move;
    using geom::Point::translate;
    using geom::Point::translated;
    virtual void move(int32_t px, int32_t py, int32_t pz);
    // x and y only; z stays.
    virtual void move(const geom::Point& p);
    virtual void move(const ZPoint& p);
    virtual void setX(int32_t px) { x = px; }
    virtual void setY(int32_t py) { y = py; }
    virtual void setZ(int32_t pz) { z = pz; }
    virtual void substitute(int32_t dx, int32_t dy, int32_t dz);
    virtual void substitute(const ZPoint& p);
    virtual ZPoint substituted(int32_t dx, int32_t dy, int32_t dz) const;
    virtual ZPoint substituted(const ZPoint& p) const;
    virtual void translate(int32_t dx, int32_t dy, int32_t dz);
    virtual void translate(const ZPoint& p);
    virtual ZPoint translated(int32_t dx, int32_t dy, int32_t dz) const;
    virtual ZPoint translated(const ZPoint& p) const;

    // The type's name + "[x=1,y=2,z=3]".
    std::string toString() const override;
};

}  // namespace kq::vo
