#pragma once

#include <cstdint>

#include "game/grid/Cell.h"

namespace game::vn::grid {

// One node of a path search: the cell, the index of the node it was reached from, the index
// of the following node once the path has been traced back, its own index in the search
// queue and its distance in steps from the start.
class CellPath : public Cell {
public:
    int32_t prev = -1;
    int32_t next = -1;
    int32_t cur = 0;
    int32_t value = 0;

    CellPath(float px, float py, int32_t prev, int32_t value);
    CellPath(int32_t px, int32_t py, int32_t prev, int32_t value);
    CellPath(const Cell& c, int32_t prev, int32_t value);
    CellPath(const CellPath& other) = default;
    CellPath& operator=(const CellPath& other) = default;
    ~CellPath() override = default;
};

}  // namespace game::vn::grid
