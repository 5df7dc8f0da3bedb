/*
 * Keeps the occupancy of a floor or footprint and searches walks over it. Stamping and setting
 * change grid_ alone; a search copies that into fgrid_ and marks visited cells there, so the real
 * occupancy survives it. findPath drives go, which feeds a QueuePath, then links the nodes forward
 * and copies out the walk. Because fgrid_ is a member, two searches on one grid must not overlap.
 */
#include "game/grid/Grid.h"

#include <string>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/geom/Point2D.h"
#include "engine/util/Numbers.h"
#include "game/grid/CellPath.h"
#include "game/grid/QueuePath.h"
#include "game/grid/SubGrid.h"

namespace game::vn::grid {

namespace {

using kq::util::Numbers;

std::string place(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Runs in the constructor's initializer list, so an oversized side throws before any storage is
// allocated. With both sides held to 1024, a grid has at most 1024 * 1024 = 1048576 cells.
int32_t side(int32_t v, const char* what) {
    if (v > Grid::MAX_SIDE) {
        throw kq::core::Exception(std::string("grid ") + what + " " + std::to_string(v) + " above the limit " +
                                  std::to_string(Grid::MAX_SIDE));
    }
    return v < 0 ? 0 : v;
}

}  // namespace

Grid::Grid(int32_t width, int32_t height) : width_(side(width, "width")), height_(side(height, "height")) {
    grid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), false);
    fgrid_ = grid_;
}

bool Grid::contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

bool Grid::get(int32_t x, int32_t y) const {
    if (!contains(x, y)) {
        kq::core::Log::error("Grid", "cell " + place(x, y) + " outside the grid " + std::to_string(width_) + "x" +
                                         std::to_string(height_) + " read as occupied");
        return true;
    }
    return grid_[index(x, y)];
}

bool Grid::get(const kq::geom::Point2D& p) const { return get(Numbers::toInt(p.getX()), Numbers::toInt(p.getY())); }

void Grid::set(int32_t x, int32_t y, bool v) {
    if (!contains(x, y)) {
        kq::core::Log::error("Grid", "cell " + place(x, y) + " outside the grid " + std::to_string(width_) + "x" +
                                         std::to_string(height_) + " not written");
        return;
    }
    grid_[index(x, y)] = v;
}

// Cells falling outside are counted before their occupancy is looked at, so free footprint cells
// count too. A 3x2 footprint at (9, 0) on a 10x10 grid loses columns 10 and 11 in both rows: 4
// cells left out, reported in a single log entry.
void Grid::addObject(const Cell& origin, const Grid& g) {
    const int32_t ox = Numbers::toInt(origin.x);
    const int32_t oy = Numbers::toInt(origin.y);
    int32_t outside = 0;
    for (int32_t j = 0; j < g.height_; ++j) {
        for (int32_t i = 0; i < g.width_; ++i) {
            // Summed in 64 bits so that an origin near the int32_t limit cannot wrap round and
            // pass the bounds check.
            const int64_t x = int64_t{ox} + i;
            const int64_t y = int64_t{oy} + j;
            if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                ++outside;
                continue;
            }
            const std::size_t k = index(static_cast<int32_t>(x), static_cast<int32_t>(y));
            grid_[k] = grid_[k] || g.grid_[g.index(i, j)];
        }
    }
    if (outside > 0) {
        kq::core::Log::error("Grid", "footprint " + std::to_string(g.width_) + "x" + std::to_string(g.height_) +
                                         " at " + place(ox, oy) + " does not fit the grid " + std::to_string(width_) +
                                         "x" + std::to_string(height_) + ": " + std::to_string(outside) +
                                         " cells left out");
    }
}

void Grid::addObject(const SubGrid& s) {
    if (s.grid()) addObject(s.cell(), *s.grid());
}

// Relies on findPath having refreshed fgrid_: called alone, it would see the occupancy and visit
// marks of the last search. Leaving the grid is normal here, so unlike get it answers false
// without logging.
bool Grid::go(int32_t dx, int32_t dy, const CellPath& parent, QueuePath& queue) {
    const int64_t nx = int64_t{Numbers::toInt(parent.x)} + dx;
    const int64_t ny = int64_t{Numbers::toInt(parent.y)} + dy;
    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) return false;
    const std::size_t k = index(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
    if (fgrid_[k]) return false;
    queue.push(CellPath(static_cast<int32_t>(nx), static_cast<int32_t>(ny), parent.cur, parent.value + 1));
    // Marked when pushed, not when popped; otherwise a cell with two neighbours in the queue would
    // be pushed twice.
    fgrid_[k] = true;
    return true;
}

bool Grid::findPath(const Cell& from, const Cell& to, CellList& out) {
    const int32_t fx = Numbers::toInt(from.x);
    const int32_t fy = Numbers::toInt(from.y);
    const int32_t tx = Numbers::toInt(to.x);
    const int32_t ty = Numbers::toInt(to.y);
    if (!contains(fx, fy) || !contains(tx, ty)) {
        kq::core::Log::error("Grid", "path from " + from.toString() + " to " + to.toString() + " leaves the grid " +
                                         std::to_string(width_) + "x" + std::to_string(height_) + ": refused");
        return false;
    }
    // Drops the visit marks of the previous search and picks up cells set or stamped since then.
    fgrid_ = grid_;
    QueuePath queue;
    queue.push(CellPath(from.x, from.y, -1, 0));
    // The start counts as visited: otherwise its neighbours push it again, and a walk toward
    // an unreachable target would end with a step back onto the start.
    fgrid_[index(fx, fy)] = true;
    // The target may be occupied (a service cell): it can be reached.
    fgrid_[index(tx, ty)] = false;

    int32_t end = 0;
    while (!queue.isEmpty()) {
        // Copied: pushing may move the queue's storage.
        const CellPath c = queue.pop();
        // Overwritten by each popped node, so if the queue runs dry without a match, end is the
        // last node popped, which no other node exceeds in steps.
        end = c.cur;
        if (c.x == to.x && c.y == to.y) break;
        go(0, 1, c, queue);
        go(0, -1, c, queue);
        go(1, 0, c, queue);
        go(-1, 0, c, queue);
    }

    // Trace back from the end node, linking each node to the one after it.
    for (int32_t i = end; queue.get(i).prev != -1;) {
        // On a free 3x1 grid from (0, 0) to (2, 0) the nodes are 0, 1 and 2. Starting at end 2,
        // this sets next of node 1 to 2 and next of node 0 to 1, then stops at the start, whose
        // prev is -1.
        const int32_t prev = queue.get(i).prev;
        queue.get(prev).next = queue.get(i).cur;
        i = prev;
    }
    // The occupancy test that follows reads grid_, since fgrid_ has the target's mark cleared and
    // then set again by the visit. If the target is occupied and next to the start, its removal
    // empties the walk and the answer is false.
    CellList result = queue.path();
    // The walker stops in front of an occupied target.
    if (!result.empty() && get(result.back())) result.pop_back();
    // Appended, so steps already in out stay in front; when the answer is false, out is unchanged.
    out.insert(out.end(), result.begin(), result.end());
    return !result.empty();
}

std::string Grid::toString() const {
    std::string s;
    // One extra character per row for the newline: a 4x3 grid takes 5 * 3 = 15.
    s.reserve(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_));
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) s += grid_[index(x, y)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

}  // namespace game::vn::grid
