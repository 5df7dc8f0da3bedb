#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/vo/VOContainer.h"
#include "engine/vo/VObject.h"

namespace kq::vo {

// One object (the tile) drawn repeatedly over the grid's area, columns outer and rows
// inner, clipped to the area. As a container it holds at most that one object; with cols
// (rows) set, the width (height) follows the tile's.
class VTileGrid : public VObject, public VOContainer {
public:
    VTileGrid() = default;
    VTileGrid(std::shared_ptr<VObject> tile, int32_t px, int32_t py, int32_t pz, int32_t w,
              int32_t h);
    VTileGrid(std::shared_ptr<VObject> tile, const ZPoint& p, int32_t w, int32_t h);
    VTileGrid(const ZPoint& p, int32_t cols, int32_t rows, std::shared_ptr<VObject> tile);
    ~VTileGrid() override = default;

    // Makes `vo` the tile (this grid its parent) and re-applies cols and rows.
    bool add(const std::shared_ptr<VObject>& vo) override;
    // The tile when its id equals `id`, else null.
    std::shared_ptr<VObject> getByID(int32_t id) override;
    std::shared_ptr<VObject> getByName(std::string_view name) override;
    // Always null: a grid holds no focus.
    std::shared_ptr<ivo::IVObject> getFocus() override { return nullptr; }
    std::shared_ptr<VObject> last() override { return tile; }
    // Drops the tile, whatever `vo` is; true.
    bool remove(const std::shared_ptr<VObject>& vo) override;
    void setFocus(const std::shared_ptr<ivo::IVObject>&) override {}
    // n > -1 with a tile: the width becomes n tile widths.
    virtual void setCols(int32_t n);
    virtual void setRows(int32_t n);

    // A tile without a positive width and height draws nothing (logged once per tile).
    void draw(core::Render& render, int x, int y) override;
    // The visual object's attributes, then cols, rows and tile (the name of a reference
    // definition the tile is created from).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    int32_t getCols() const { return cols; }
    int32_t getRows() const { return rows; }

protected:
    std::shared_ptr<VObject> tile;
    int32_t cols = -1;
    int32_t rows = -1;
    // Whether the current tile's empty size was reported already.
    bool emptyTileReported = false;
};

}  // namespace kq::vo
