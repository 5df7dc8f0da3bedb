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
};

}  // namespace kq::vo
