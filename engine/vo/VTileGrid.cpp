/*
 * Repeats one object over an area and ties the area's size to that object. setCols() and setRows()
 * store their count even without a tile, and add() runs both again, so counts and tile may arrive
 * in either order; init() relies on this by reading the counts first. Once prepare() succeeds,
 * draw() calls release() on both ways out.
 */
#include "engine/vo/VTileGrid.h"

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"

namespace kq::vo {

VTileGrid::VTileGrid(std::shared_ptr<VObject> t, int32_t px, int32_t py, int32_t pz, int32_t w,
                     int32_t h)
    : VObject(px, py, pz, w, h), tile(std::move(t)) {}

VTileGrid::VTileGrid(std::shared_ptr<VObject> t, const ZPoint& p, int32_t w, int32_t h)
    : VTileGrid(std::move(t), p.x, p.y, p.z, w, h) {}

VTileGrid::VTileGrid(const ZPoint& p, int32_t c, int32_t r, std::shared_ptr<VObject> t)
    : VObject(p, 0, 0), tile(std::move(t)) {
    setCols(c);
    setRows(r);
}

bool VTileGrid::add(const std::shared_ptr<VObject>& vo) {
    tile = vo;
    emptyTileReported = false;
    // lock() yields null when no shared_ptr owns the grid, so the tile then gets a null parent,
    // where shared_from_this() would throw.
    if (tile) {
        tile->setParent(weak_from_this().lock());
    }
    setCols(cols);
    setRows(rows);
    return true;
}

std::shared_ptr<VObject> VTileGrid::getByID(int32_t id) {
    return tile && tile->getID() == id ? tile : nullptr;
}

std::shared_ptr<VObject> VTileGrid::getByName(std::string_view name) {
    return getByID(util::Utf16::hash(name));
}

bool VTileGrid::remove(const std::shared_ptr<VObject>&) {
    // The parent is cleared only while it is still this grid; a tile since given another parent
    // keeps that one.
    if (tile && tile->hasParent(this)) {
        tile->setParent(nullptr);
    }
    tile.reset();
    return true;
}

void VTileGrid::setCols(int32_t n) {
    cols = n;
    // A count of -1 or less leaves the width alone. Three columns of a 16-pixel tile give 48; if
    // the tile is resized later, the width follows only when this runs again.
    if (n > -1 && tile) {
        setWidth(util::Numbers::wrapMul(n, tile->getWidth()));
    }
}

void VTileGrid::setRows(int32_t n) {
    rows = n;
    if (n > -1 && tile) {
        setHeight(util::Numbers::wrapMul(n, tile->getHeight()));
    }
}

void VTileGrid::draw(core::Render& render, int x, int y) {
    if (!tile || !prepare(render, x, y)) {
        return;
    }
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    const int32_t tw = tile->getWidth();
    const int32_t th = tile->getHeight();
    if (tw <= 0 || th <= 0) {
        // The loops below step by the tile's size: an empty tile would never end them.
        if (!emptyTileReported) {
            core::Log::error(this, "tile of size " + std::to_string(tw) + "x" +
                                       std::to_string(th) + " cannot be repeated");
            emptyTileReported = true;
        }
        release(render);
        return;
    }
    // In an area 100 wide, a tile 30 wide is drawn at 0, 30, 60 and 90; the last one sticks out by
    // 20 pixels, which the clip cuts off.
    render.save(core::Render::State::CLIP);
    render.clipRect(0, 0, w, h);
    // 64-bit positions: the last step may pass the 32-bit range for huge areas.
    for (int64_t tx = 0; tx < w; tx += tw) {
        for (int64_t ty = 0; ty < h; ty += th) {
            tile->draw(render, static_cast<int>(tx), static_cast<int>(ty));
        }
    }
    render.restore(core::Render::State::CLIP);
    release(render);
}

void VTileGrid::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VObject::init(a, res);
    setCols(a.get("cols", cols));
    setRows(a.get("rows", rows));
    if (const auto name = a.getValue("tile")) {
        const auto record = res ? res->getRefData(*name) : nullptr;
        // A null res ends here as well, and a tile set earlier stays in place.
        if (!record) {
            core::Log::error(this, "tile definition " + *name + " not found");
            return;
        }
        if (auto made = xml::VOFactory::Create(*record, res)) {
            add(made);
        }
    }
}

}  // namespace kq::vo
