/*
 * Stores search nodes in push order and gives each its index, which the prev and next links refer
 * to. The search pushes and pops, sets the next links through get, and then path follows them from
 * node 0.
 */
#include "game/grid/QueuePath.h"

#include <string>

#include "engine/core/Exception.h"

namespace game::vn::grid {

namespace {

[[noreturn]] void outOfRange(const char* what, int32_t i, int32_t size) {
    throw kq::core::IndexOutOfBoundsException(std::string("QueuePath.") + what + ": index " + std::to_string(i) +
                                              " outside 0.." + std::to_string(size - 1));
}

}  // namespace

// Whatever cur the caller set is replaced, keeping q[i].cur == i and tail equal to the size of q.
void QueuePath::push(CellPath n) {
    n.cur = tail;
    q.push_back(std::move(n));
    ++tail;
}

// The reference points into q and is good only until the next push, which may reallocate.
CellPath& QueuePath::pop() {
    if (head >= tail) outOfRange("pop", head, tail);
    return q[static_cast<std::size_t>(head++)];
}

CellPath& QueuePath::get(int32_t i) {
    if (i < 0 || i >= tail) outOfRange("get", i, tail);
    return q[static_cast<std::size_t>(i)];
}

const CellPath& QueuePath::get(int32_t i) const {
    if (i < 0 || i >= tail) outOfRange("get", i, tail);
    return q[static_cast<std::size_t>(i)];
}

CellList QueuePath::path() const {
    CellList out;
    if (q.empty()) return out;
    // Each node is visited at most once: a broken link chain cannot loop.
    int32_t i = q.front().next;
    // A next of -1 ends the walk, so a start without a link gives an empty path.
    for (int32_t guard = 0; i >= 0 && i < tail && guard < tail; ++guard) {
        const CellPath& n = q[static_cast<std::size_t>(i)];
        out.emplace_back(n.x, n.y);
        i = n.next;
    }
    return out;
}

}  // namespace game::vn::grid
