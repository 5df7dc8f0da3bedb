#pragma once

#include <cstdint>
#include <memory>

#include "engine/image/FramedImage.h"
#include "engine/vo/VButton.h"

namespace kq::vo {

// A picture button: the state values are frame numbers of a sprite sheet, and the button
// shows the frame of its current state. The frame count decides how states share frames
// (one frame for all; two: 0 0 1 1; three: 0 1 2 2; four: 0 1 2 3).
class VImgButton : public VButton {
public:
    VImgButton();
    ~VImgButton() override = default;

    virtual const std::shared_ptr<image::FramedImage>& getFrames() const { return frames; }
    // setFrames(frames, their frame count).
    virtual void setFrames(std::shared_ptr<image::FramedImage> frames);
    // Stores the sheet, takes its frame size and sets the values for n frames.
    virtual void setFrames(std::shared_ptr<image::FramedImage> frames, int32_t n);

    // The frame of the current state at the origin, inside the drawing bracket.
    void draw(core::Render& render, int x, int y) override;
    // Pixel tests on the current frame within the object's screen rectangle.
    bool hitAlpha(int32_t px, int32_t py, int32_t alphaLimit) override;
    bool hitAlpha(int32_t px, int32_t py, int32_t w, int32_t h, int32_t alphaLimit) override;
    // VButton's attributes; then, with `src`, a sheet of the scope's picture with `cols` and
    // `rows` (1 each), applied with setFrames (replacing `statevalues`).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

protected:
    // The sheet of the scope's picture `name` with `cols` by `rows` frames; fails
    // (kq::core::Exception) when the picture is missing.
    static std::shared_ptr<image::FramedImage> sheet(const std::shared_ptr<engine::DataRes>& res,
                                                     const std::string& name, int32_t cols,
                                                     int32_t rows);
    // The frame the pixel tests read (the drawn one).
    virtual int32_t hitFrame() { return getStateValue(); }

    std::shared_ptr<image::FramedImage> frames;
};

}  // namespace kq::vo
