/*
 * Keeps the occupant and sorting letter of one place in a footprint; the constructor passes its
 * letter through setState, so the same range check guards both ways in.
 */
#include "game/vo/ServicePoint.h"

#include "engine/util/Numbers.h"

namespace game::vn::vo {

ServicePoint::ServicePoint(int32_t column, int32_t row, char letter, std::shared_ptr<kq::geom::Polygon> polygon)
    : grid::Cell(static_cast<float>(column), static_cast<float>(row)), overz_(std::move(polygon)) {
    setState(letter);
}

// 'C' against 'A' gives 2, so lower letters sort first.
int32_t ServicePoint::compareTo(const kq::core::Object& other) const {
    const auto* p = dynamic_cast<const ServicePoint*>(&other);
    return p == nullptr ? 0 : static_cast<int32_t>(state_) - static_cast<int32_t>(p->state_);
}

// Ownership passes to the caller; popping a free point returns null.
std::shared_ptr<Client> ServicePoint::popClient() {
    std::shared_ptr<Client> c = std::move(client_);
    client_.reset();
    return c;
}

void ServicePoint::setState(char letter) {
    if (letter >= 'A' && letter <= 'W') state_ = letter;
}

std::string ServicePoint::toString() const {
    return std::string("ServicePoint[") + state_ + " " + kq::util::Numbers::floatToText(x) + ", " +
           kq::util::Numbers::floatToText(y) + "]";
}

}  // namespace game::vn::vo
