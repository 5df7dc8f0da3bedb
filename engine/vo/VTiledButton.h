#pragma once

#include <memory>

#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A button stretched over its width by three-part tiling: each state's value names the sheet
// row whose three frames make its look.
class VTiledButton : public VImgButton {
public:
    VTiledButton() = default;
    ~VTiledButton() override = default;

    // The row getStateValue() tiled over the object's width and height.
    void draw(core::Render& render, int x, int y) override;
    // As the picture button, then the width again: "w" (default 0) as a position fraction of
    // the screen width, then "aw" (default that width).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    using VImgButton::setFrames;
    // Takes the frames; the states' values are sheet rows here, so they share the rows the
    // sheet has (1 row: all row 0; 2: 0,0,1,1; 3: 0,1,1,2; 4 or more: 0,1,2,3).
    void setFrames(const image::FramedImagePtr& f, int32_t n) override;
};

}  // namespace kq::vo
