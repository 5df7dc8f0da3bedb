#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Object.h"
#include "engine/geom/Dimension.h"
#include "engine/image/ImageSet.h"

namespace kq::engine {
class DataRes;
}
namespace kq::xml {
class Attributes;
}

namespace kq::image {

// A sprite sheet: one image cut into cols x rows equal frames, numbered row by row. Frames are
// drawn straight from the sheet (normally the image a resource scope caches and shares, so it
// is only read here), optionally mirrored, and stretched by three-part and nine-part tiling
// whose middle pieces repeat rather than stretch.
//
// Frame numbers and cells outside the sheet are logged as errors and drawing goes on; where
// such a blit lands is the drawing back end's.
class FramedImage : public core::Object, public ImageSet {
public:
    using DataResPtr = std::shared_ptr<engine::DataRes>;

    // The most frames (cols x rows) a sheet may be cut into; a grid beyond fails init.
    static constexpr int MAX_FRAMES = 65536;
    // The most repeated pieces one tiling call draws, all rows of a nine-part tiling
    // together (the clip limits them first; beyond, the tiling is cut with an error line).
    static constexpr int64_t MAX_TILES = 65536;

    // No sheet; one frame of size 0 x 0.
    FramedImage() = default;
    // The constructors fail like the `init` they call (kq::core::Exception).
    FramedImage(std::shared_ptr<core::Image> image, int cols, int rows);
    FramedImage(const xml::Attributes& record, const DataResPtr& scope);
    // From the scope's reference definition of that name.
    FramedImage(const std::string& name, const DataResPtr& scope);

    // ImageSet. Frame f is cell (f mod cols, f div cols).
    void draw(core::Render& render, int x, int y, int frame) override;
    int getCount() const override { return count_; }
    // count - 1 from 1.0 on, else (int)(rate * count).
    int getFrame(float rate) const override;
    int getHeight() const override { return size_.height; }
    uint32_t getRGB(int x, int y, int frame) const override;
    const geom::Dimension& getSize() const override { return size_; }
    int getWidth() const override { return size_.width; }

    // The whole cell.
    virtual void draw(core::Render& render, int x, int y, int col, int row);
    // The top-left w x h part of the frame, unscaled.
    virtual void draw(core::Render& render, int x, int y, int w, int h, int frame);
    // The w x h part at (sx, sy) of the frame or cell.
    virtual void draw(core::Render& render, int x, int y, int sx, int sy, int w, int h, int frame);
    virtual void draw(core::Render& render, int x, int y, int sx, int sy, int w, int h, int col,
                      int row);

    virtual int getCols() const { return cols_; }
    virtual int getRows() const { return rows_; }
    // row * cols + col; a cell outside the grid is logged and still answered.
    virtual int getFrame(int col, int row) const;
    virtual uint32_t getRGB(int x, int y, int col, int row) const;
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlip(bool flipX, bool flipY) {
        flipX_ = flipX;
        flipY_ = flipY;
    }
    const std::shared_ptr<core::Image>& getImage() const { return src_; }

    // Frame size = sheet size div the grid (leftover edge pixels are never drawn). Fails
    // (kq::core::Exception, nothing changed) without an image or with cols or rows below 1.
    virtual void init(std::shared_ptr<core::Image> image, int cols, int rows);
    // "src" (the scope's cached image; absent keeps the sheet), "cols", "rows", then
    // "flip.x", "flip.y"; each absent value keeps the current one.
    virtual void init(const xml::Attributes& record, const DataResPtr& scope);

    // The cell stretched to height h (w < 0: the frame width) / width w (h < 0: the frame
    // height): the first and last thirds keep their size, the middle third repeats.
    virtual void tileColumn(core::Render& render, int x, int y, int w, int h, int col, int row);
    virtual void tileRow(core::Render& render, int x, int y, int w, int h, int col, int row);
    // Frames top, middle, bottom stacked to height h; the middle frame repeats.
    virtual void tileColumn1x3(core::Render& render, int x, int y, int w, int h, int top,
                               int middle, int bottom);
    // Frames first, first + 1, first + 2 side by side to width w; the middle one repeats.
    virtual void tileRow3x1(core::Render& render, int x, int y, int w, int h, int first);
    // Nine frames (rows starting at first, first + 3, first + 6): corners keep their size,
    // edges and centre repeat.
    virtual void tileRect3x3(core::Render& render, int x, int y, int w, int h, int first);
    virtual void tileRect3x3(core::Render& render, int x, int y, int w, int h, int top, int middle,
                             int bottom);

protected:
    // The blit: the sheet's w x h part at (sx, sy) to (x, y), mirrored within its own
    // destination rectangle by the flip flags.
    virtual void draw(core::Render& render, int x, int y, int sx, int sy, int w, int h);

private:
    // What is left of MAX_TILES in one tiling call.
    struct TileBudget {
        int64_t left = MAX_TILES;
        bool reported = false;
        bool cellReported = false;  // a frame outside the grid, logged once a call
    };
    // Logs a cell outside the grid; true when it is.
    bool reportCell(int col, int row) const;
    // draw(..., col, row) / draw(..., w, h, frame) for one piece of a tiling.
    void tilePiece(core::Render& render, int x, int y, int sx, int sy, int w, int h, int col, int row,
                   TileBudget& budget);
    void tilePiece(core::Render& render, int x, int y, int w, int h, int frame, TileBudget& budget);
    template <class Piece>
    void eachPiece(int64_t start, int64_t span, int step, int64_t lo, int64_t hi, TileBudget& budget,
                   Piece&& piece) const;
    void tileRow3x1(core::Render& render, int x, int y, int w, int h, int first, TileBudget& budget);

    // The sheet pixel at (px, py); logged and 0 outside the sheet.
    uint32_t sheetPixel(int px, int py) const;

    geom::Dimension size_;
    std::shared_ptr<core::Image> src_;
    int cols_ = 1;
    int rows_ = 1;
    int count_ = 1;
    bool flipX_ = false;
    bool flipY_ = false;
};

using FramedImagePtr = std::shared_ptr<FramedImage>;

}  // namespace kq::image
