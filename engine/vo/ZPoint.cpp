/*
 * Does arithmetic on three coordinates through wrapping helpers, since plain signed overflow would
 * be undefined. substitute() and translate() change the point in place, while substituted() and
 * translated() run them on a copy. The overloads taking a ZPoint pass its numbers on to those that
 * do the work.
 */
#include "engine/vo/ZPoint.h"

#include "engine/core/Exception.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

// During construction this virtual call reaches ZPoint's own init(), not an override in a derived
// class.
ZPoint::ZPoint(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    init(a, res);
}

ZPoint::ZPoint(const std::string& refName, const std::shared_ptr<engine::DataRes>& res) {
    if (res) {
        if (const auto ref = res->getRefData(refName)) {
            init(*ref, res);
        }
    }
}

int32_t ZPoint::compareTo(const core::Object& other) const {
    const auto* p = dynamic_cast<const ZPoint*>(&other);
    if (p == nullptr) {
        throw core::Exception("ZPoint compared with " + other.toString());
    }
    // 5 against 2 gives 3, so the lower z sorts first. The sign is right only while the difference
    // fits in 32 bits: 2147483647 against -1 wraps to a negative number.
    return Numbers::wrapSub(z, p->z);
}

ZPoint ZPoint::getPos() const { return ZPoint(x, y, z); }

void ZPoint::incZ(int32_t d) { z = Numbers::wrapAdd(z, d); }

void ZPoint::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>&) {
    // An absent x must not reach the default of 0, which would move the point. On a screen 801
    // wide, x = 0.5 gives 400, and ax = 10 then replaces it with 10.
    if (a.hasValue("x")) {
        x = ScreenSize::posX(a.get("x", 0.0f));
    }
    if (a.hasValue("y")) {
        y = ScreenSize::posY(a.get("y", 0.0f));
    }
    z = a.get("z", z);
    x = a.get("ax", x);
    y = a.get("ay", y);
}

void ZPoint::move(int32_t px, int32_t py, int32_t pz) {
    x = px;
    y = py;
    z = pz;
}

void ZPoint::move(const geom::Point& p) {
    x = p.x;
    y = p.y;
}

void ZPoint::move(const ZPoint& p) { move(p.x, p.y, p.z); }

void ZPoint::substitute(int32_t dx, int32_t dy, int32_t dz) {
    x = Numbers::wrapSub(x, dx);
    y = Numbers::wrapSub(y, dy);
    z = Numbers::wrapSub(z, dz);
}

// The numbers are copied before any is written, so p may be this very point, which then becomes
// (0, 0, 0).
void ZPoint::substitute(const ZPoint& p) { substitute(p.x, p.y, p.z); }

ZPoint ZPoint::substituted(int32_t dx, int32_t dy, int32_t dz) const {
    ZPoint r(x, y, z);
    r.substitute(dx, dy, dz);
    return r;
}

ZPoint ZPoint::substituted(const ZPoint& p) const { return substituted(p.x, p.y, p.z); }

void ZPoint::translate(int32_t dx, int32_t dy, int32_t dz) {
    x = Numbers::wrapAdd(x, dx);
    y = Numbers::wrapAdd(y, dy);
    z = Numbers::wrapAdd(z, dz);
}

void ZPoint::translate(const ZPoint& p) { translate(p.x, p.y, p.z); }

ZPoint ZPoint::translated(int32_t dx, int32_t dy, int32_t dz) const {
    ZPoint r(x, y, z);
    r.translate(dx, dy, dz);
    return r;
}

ZPoint ZPoint::translated(const ZPoint& p) const { return translated(p.x, p.y, p.z); }

std::string ZPoint::toString() const {
    return shortName() + "[x=" + std::to_string(x) + ",y=" + std::to_string(y) +
           ",z=" + std::to_string(z) + "]";
}

}  // namespace kq::vo
