#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Image.h"
#include "engine/vo/VObject.h"

namespace kq::vo {

// One picture at the object's origin. The picture normally is the image the screen's
// resource scope caches and shares with every object showing the same file: it is only read
// here, and the operations that change pixels (overlay, scale) work on a private copy.
class VImage : public VObject {
public:
    VImage() = default;
    // The size is the image's (0 by 0 without one).
    VImage(std::shared_ptr<core::Image> image, int32_t px, int32_t py, int32_t pz);
    VImage(std::shared_ptr<core::Image> image, const geom::Point& p, int32_t pz);
    VImage(std::shared_ptr<core::Image> image, const ZPoint& p);
    ~VImage() override = default;

    void draw(core::Render& render, int x, int y) override;
    // Exactly 1 keeps the image object; otherwise src becomes a resampled copy of
    // trunc(w * f) by trunc(h * f) (enlarging filter when a side grows, else reducing). In
    // both cases the object takes the image's size.
    using VObject::scale;
    virtual void scale(float factor);
    // The pixel tests on the picture inside the object's screen rectangle.
    bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) override;

    // The visual object's attributes, then src (through the scope, a miss logged there),
    // overlay (tints a private copy), scale (default 1).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const std::shared_ptr<core::Image>& getImage() const { return src; }
    virtual void setImage(std::shared_ptr<core::Image> image);

protected:
    std::shared_ptr<core::Image> src;
};

using VImagePtr = std::shared_ptr<VImage>;

}  // namespace kq::vo
