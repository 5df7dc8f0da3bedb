#pragma once

#include <cstdint>
#include <vector>

#include "game/grid/Cell.h"

namespace kq::geom {
class Point2D;
}

namespace game::vn::grid {

class CellPath;
class QueuePath;
class SubGrid;

// An occupancy grid (true = occupied), stored row-major: cell (x, y) is row y, column x.
// The floor of a level and every service footprint are grids.
//
// Cells outside the grid are never written: get answers "occupied" for them, set and
// addObject skip them, and each such request is logged as an error, since it means a
// footprint or a target that does not fit the floor.
class Grid {
public:
    // Sides above this are refused: grids come from level files.
    static constexpr int32_t MAX_SIDE = 1024;

    // All cells free. A negative side counts as 0; a side above MAX_SIDE throws
    // kq::core::Exception.
    Grid(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool contains(int32_t x, int32_t y) const;

    bool get(int32_t x, int32_t y) const;
    // The point's coordinates truncated toward zero.
    bool get(const kq::geom::Point2D& p) const;
    bool isBusy(const kq::geom::Point2D& p) const { return get(p); }
    void set(int32_t x, int32_t y, bool v);

    // Stamps `g` in with its column 0, row 0 on `origin` (truncated): a logical or, so free
    // cells of `g` never free a floor cell.
    void addObject(const Cell& origin, const Grid& g);
    // The footprint's grid at its origin; a footprint without a grid stamps nothing.
    void addObject(const SubGrid& s);

    // Breadth-first search from `from` to `to` over free cells (neighbours in the order
    // row +1, row -1, column +1, column -1); an occupied target is reached but not entered,
    // the walk ends one cell short of it. An unreachable target gives the walk to the last
    // cell the search reached. Appends the cells after `from` to `out` and answers whether
    // there is at least one. Cells outside the grid are refused (logged, false).
    bool findPath(const Cell& from, const Cell& to, CellList& out);
    // One neighbour step of the search: the cell `parent` + (dx, dy), when inside the grid
    // and neither occupied nor visited, is pushed and marked; answers whether it was.
    bool go(int32_t dx, int32_t dy, const CellPath& parent, QueuePath& queue);

    // The occupancy as text, one line per row ('#' occupied, '.' free), for tests and logs.
    std::string toString() const;

private:
    std::size_t index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<bool> grid_;
    // Scratch copy of the search: occupied or already visited.
    std::vector<bool> fgrid_;
};

}  // namespace game::vn::grid
