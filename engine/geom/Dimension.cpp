/*
 * Sets, compares and hashes integer sizes; the other setSize overloads here end in the one taking
 * two integers, so an override of that one sees their changes too.
 */
#include "engine/geom/Dimension.h"

#include <typeinfo>

#include "engine/util/Numbers.h"

namespace kq::geom {

void Dimension::setSize(int32_t w, int32_t h) {
    width = w;
    height = h;
}

void Dimension::setSize(const Dimension& d) { setSize(d.width, d.height); }

void Dimension::setSize(double w, double h) {
    setSize(util::Numbers::ceilToInt(w), util::Numbers::ceilToInt(h));
}

bool Dimension::equals(const core::Object& other) const {
    const auto* d = dynamic_cast<const Dimension*>(&other);
    return d != nullptr && d->width == width && d->height == height;
}

int32_t Dimension::hashCode() const {
    const uint32_t s = static_cast<uint32_t>(width) + static_cast<uint32_t>(height);
    // Width 3 and height 4 give 7 * 8 = 56, halved to 28, plus 3 is 31. The product turns signed
    // before halving, so large sizes may halve a negative number.
    const auto product = static_cast<int32_t>(s * (s + 1u));
    return static_cast<int32_t>(static_cast<uint32_t>(product / 2) + static_cast<uint32_t>(width));
}

std::string Dimension::toString() const {
    return core::typeName(typeid(*this)) + "[width=" + std::to_string(width) +
           ",height=" + std::to_string(height) + "]";
}

}  // namespace kq::geom
