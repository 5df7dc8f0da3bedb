#pragma once

#include <memory>
#include <vector>

#include "engine/geom/Point2D.h"

namespace game::vn::grid {

// A place on the club floor: x is the column, y the row. Floor cells hold whole numbers; a
// walker between two cells and the projection also use fractional cells.
class Cell : public kq::geom::Point2D::Float {
public:
    Cell() = default;
    Cell(float px, float py) : kq::geom::Point2D::Float(px, py) {}
    // A float point taken as a cell (so the translated forms below read as cells).
    Cell(const kq::geom::Point2D::Float& p) : kq::geom::Point2D::Float(p.x, p.y) {}  // NOLINT
    Cell(const Cell& other) = default;
    Cell& operator=(const Cell& other) = default;
    ~Cell() override = default;

    using kq::geom::Point2D::Float::move;
    void move(float px, float py) override;
    virtual void translate(float dx, float dy);
    virtual void translate(const kq::geom::Point2D& p);
    // A new point moved by the offset; it converts to a Cell.
    Float translated(float dx, float dy) const override;
    Float translated(const Float& p) const override;
    virtual Float translated(const kq::geom::Point2D& p) const;

    // "Cell[1.0, 2.0]"
    std::string toString() const override;
};

// A walk: the cells still to step on, the next one first. Paths are made by the floor's
// search and then owned by the walker that follows them.
using CellList = std::vector<Cell>;
using CellListPtr = std::shared_ptr<CellList>;

}  // namespace game::vn::grid
