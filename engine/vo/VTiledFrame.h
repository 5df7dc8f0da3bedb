#pragma once

#include <cstdint>
#include <memory>

#include "engine/image/FramedImage.h"
#include "engine/vo/VObject.h"

namespace kq::vo {

// A nine-part frame stretched to the object's size: the sheet's 3 by 3 grid (rows starting at
// frames 0, 3 and 6) with corners kept and edges and centre repeated.
class VTiledFrame : public VObject {
public:
    VTiledFrame() = default;
    VTiledFrame(const ZPoint& p, std::shared_ptr<image::FramedImage> frames, int32_t w, int32_t h);
    ~VTiledFrame() override = default;

    void draw(core::Render& render, int x, int y) override;
    // The visual object's attributes, then src (required: "src attribute not defined" is
    // logged without it), cols and rows (3 each); without w (or aw) the width becomes one
    // frame's, without h (or ah) the height.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    const std::shared_ptr<image::FramedImage>& getFrames() const { return frames; }

protected:
    std::shared_ptr<image::FramedImage> frames;
};

}  // namespace kq::vo
