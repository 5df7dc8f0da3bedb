#pragma once

#include <cstdint>
#include <vector>

#include "game/grid/CellPath.h"

namespace game::vn::grid {

// The breadth-first search queue. Nodes are never removed: popping only advances `head`, so
// every node stays reachable by its index for the trace-back.
class QueuePath {
public:
    std::vector<CellPath> q;
    int32_t head = 0;
    int32_t tail = 0;

    QueuePath() = default;

    // Appends a copy of n with its `cur` set to its index.
    void push(CellPath n);
    // The node at `head`, which then advances; an empty queue throws
    // kq::core::IndexOutOfBoundsException.
    CellPath& pop();
    bool isEmpty() const { return head == tail; }
    // Node i; an index outside the queue throws kq::core::IndexOutOfBoundsException.
    CellPath& get(int32_t i);
    const CellPath& get(int32_t i) const;
    // From node 0 along the `next` links: the cells after the start, the last one included.
    CellList path() const;
};

}  // namespace game::vn::grid
