#pragma once

#include <cstdint>
#include <memory>

#include "engine/util/SortedVector.h"
#include "game/grid/Cell.h"
#include "game/grid/Grid.h"
#include "game/vo/ServicePoint.h"

namespace kq::xml {
class Attributes;
}

namespace game::vn::grid {

// A service footprint: its origin on the floor, its own occupancy grid and its lettered
// service points in letter order, all read from text masks of the service's element:
// "grid.w", "grid.h", "mask.0" ... (one text per row), and per point letter L "L.dz",
// "L.overz", "L.overz.x", "L.overz.y".
//
// Mask characters: an upper-case letter is occupied; a letter a..w or A..W (in either case)
// is a service point of that (upper-case) letter; X, Y, Z are plain obstacles; anything else
// is free floor.
class SubGrid {
public:
    // Rows and points a mask may describe are bounded by the grid's side limit; an overlap
    // polygon takes at most this many vertices.
    static constexpr int32_t MAX_POLYGON_POINTS = 256;

    // Origin (0, 0), no grid, no points.
    SubGrid();
    // Origin (x, y), then init(a).
    SubGrid(int32_t x, int32_t y, const kq::xml::Attributes& a);

    // Reads the footprint (nothing unless "grid.w" or "grid.h" is given). Read again on the
    // same footprint, the k-th lettered cell reuses the k-th existing point (only its depth
    // offset is read again).
    void init(const kq::xml::Attributes& a);

    Cell& cell() { return cell_; }
    const Cell& cell() const { return cell_; }
    // Null until a size was read.
    const std::shared_ptr<Grid>& grid() const { return grid_; }
    kq::util::SortedVector<vo::ServicePoint>& getPoints() { return splist_; }
    const kq::util::SortedVector<vo::ServicePoint>& getPoints() const { return splist_; }
    // The free point with the lowest letter, or null.
    std::shared_ptr<vo::ServicePoint> getFreePoint() const;

private:
    Cell cell_;
    std::shared_ptr<Grid> grid_;
    kq::util::SortedVector<vo::ServicePoint> splist_;
};

}  // namespace game::vn::grid
