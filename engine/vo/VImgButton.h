#pragma once

#include <cstdint>
#include <memory>

#include "engine/image/FramedImage.h"
#include "engine/vo/VButton.h"

namespace kq::vo {

// A button that shows one frame of a sprite sheet per interaction state.
class VImgButton : public VButton {
public:
    VImgButton() { values = {0, 1, 2, 3}; }
    ~VImgButton() override = default;

    // Frame getStateValue() at the origin, inside the drawing bracket.
    void draw(core::Render& render, int x, int y) override;
    // Whether the current frame's pixel under (x, y) is more opaque than `alpha`.
    bool hitAlpha(int32_t x, int32_t y, int32_t alpha) override;
    // Whether any pixel of the current frame inside the rectangle is more opaque than `alpha`.
    bool hitAlpha(int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha) override;
    // The button's attributes, then "src" with "cols" and "rows" (default 1) as the frames.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    virtual const image::FramedImagePtr& getFrames() const { return frames; }
    virtual void setFrames(const image::FramedImagePtr& f);
    // Takes the frame size; the states share the n frames (1: all frame 0; 2: 0,0,1,1;
    // 3: 0,1,2,2; 4: 0,1,2,3).
    virtual void setFrames(const image::FramedImagePtr& f, int32_t n);

protected:
    // Whether frame `frame`'s pixel (px, py) is more opaque than `alpha`.
    bool opaqueAt(int32_t px, int32_t py, int32_t frame, int32_t alpha) const;

    image::FramedImagePtr frames;
};

}  // namespace kq::vo
