/*
 * Builds search nodes from float, whole-number or ready cell coordinates, storing the
 * predecessor's index and the step count; next and cur keep their defaults until the queue and the
 * trace-back fill them.
 */
#include "game/grid/CellPath.h"

namespace game::vn::grid {

CellPath::CellPath(float px, float py, int32_t prevIndex, int32_t steps)
    : Cell(px, py), prev(prevIndex), value(steps) {}

CellPath::CellPath(int32_t px, int32_t py, int32_t prevIndex, int32_t steps)
    : Cell(static_cast<float>(px), static_cast<float>(py)), prev(prevIndex), value(steps) {}

CellPath::CellPath(const Cell& c, int32_t prevIndex, int32_t steps) : Cell(c), prev(prevIndex), value(steps) {}

}  // namespace game::vn::grid
