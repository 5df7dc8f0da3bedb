#pragma once

#include <cstdint>
#include <memory>

#include "engine/vo/VObject.h"

namespace kq::vo {

// A filled and bordered rectangle of the object's size. Colours are ARGB; a colour whose
// alpha byte is 0 is not drawn (0, the default, means none).
class VRect : public VObject {
public:
    VRect() = default;
    VRect(const ZPoint& p, int32_t w, int32_t h, uint32_t border);
    VRect(const ZPoint& p, const geom::Dimension& d, uint32_t border);
    VRect(const ZRect& r, uint32_t border);
    ~VRect() override = default;

    // Fill first, then the outline.
    void draw(core::Render& render, int x, int y) override;
    // The visual object's attributes, then border and fill (default the current colours).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    // The border colour.
    virtual void setColor(uint32_t argb) { color = argb; }
    virtual void setFillColor(uint32_t argb) { fillcolor = argb; }
    uint32_t getColor() const { return color; }
    uint32_t getFillColor() const { return fillcolor; }

protected:
    static bool shows(uint32_t argb) { return (argb >> 24) != 0; }

    uint32_t color = 0;
    uint32_t fillcolor = 0;
};

}  // namespace kq::vo
