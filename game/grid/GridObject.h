#pragma once

namespace game::vn::grid {

// Marks a visual object placed by grid offset: when added to a service, it keeps its own
// depth on top of the projected one.
class GridObject {
public:
    virtual ~GridObject() = default;

protected:
    GridObject() = default;
    GridObject(const GridObject&) = default;
    GridObject& operator=(const GridObject&) = default;
};

}  // namespace game::vn::grid
