#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geom/Polygon.h"
#include "engine/util/Comparable.h"
#include "game/grid/Cell.h"

namespace game::vn::vo {

class Client;

// One lettered place of a service footprint where one client at a time is served. Its x and
// y are the cell offset inside the footprint. Points order by letter, so a footprint's point
// list is in letter order.
class ServicePoint : public grid::Cell, public kq::util::Comparable {
public:
    // (column, row, letter, overlap polygon or null); depth offset 0. A letter outside
    // 'A'..'W' leaves the point on 'A'.
    ServicePoint(int32_t column, int32_t row, char letter, std::shared_ptr<kq::geom::Polygon> polygon);
    ~ServicePoint() override = default;

    // This letter minus the other's; 0 when the other is not a point.
    int32_t compareTo(const kq::core::Object& other) const override;

    bool isFree() const { return !client_; }
    const std::shared_ptr<Client>& getClient() const { return client_; }
    void setClient(std::shared_ptr<Client> client) { client_ = std::move(client); }
    // The client, and the point is free.
    std::shared_ptr<Client> popClient();
    // The polygon (in the footprint's projected frame) inside which the client is drawn in
    // front of the service; null when there is none.
    const std::shared_ptr<kq::geom::Polygon>& getOverZ() const { return overz_; }
    void setOverZ(std::shared_ptr<kq::geom::Polygon> polygon) { overz_ = std::move(polygon); }
    char getState() const { return state_; }
    // Only 'A' to 'W'; anything else leaves the letter unchanged.
    void setState(char letter);
    // Depth added to a client's depth while it is served here.
    int32_t getDZ() const { return dz_; }
    void setDZ(int32_t dz) { dz_ = dz; }

    // "ServicePoint[A 1.0, 2.0]"
    std::string toString() const override;

private:
    std::shared_ptr<Client> client_;
    std::shared_ptr<kq::geom::Polygon> overz_;
    int32_t dz_ = 0;
    char state_ = 'A';
};

using ServicePointPtr = std::shared_ptr<ServicePoint>;

}  // namespace game::vn::vo
