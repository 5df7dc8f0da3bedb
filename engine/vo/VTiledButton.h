#pragma once

#include <memory>

#include "engine/vo/VImgButton.h"

namespace kq::vo {

// A picture button stretched over its width: each state value names a sheet row of three
// pieces (left, repeated middle, right).
class VTiledButton : public VImgButton {
public:
    VTiledButton() = default;
    ~VTiledButton() override = default;

    void draw(core::Render& render, int x, int y) override;
    // VImgButton's attributes; then the width is set again from `w` (trunc(w * (W - 1) +
    // 0.5), default 0) and `aw` (default that width).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    using VImgButton::setFrames;
    // Takes the sheet; the states' values are sheet rows here, so they share the rows the
    // sheet has (1 row: all row 0; 2: 0,0,1,1; 3: 0,1,1,2; 4 or more: 0,1,2,3). Counting
    // frames instead would name rows a one- or two-row sheet does not have.
    void setFrames(std::shared_ptr<image::FramedImage> frames, int32_t n) override;
};

}  // namespace kq::vo
