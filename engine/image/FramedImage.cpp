/*
 * Cuts one image into a grid of equal frames, draws them by number or cell, and tiles them over
 * larger areas. The `init` calls set the sheet, grid and frame size that the rest reads, so they
 * come first; without a sheet the blit draws nothing. The public `draw` overloads turn a frame
 * into a cell, then into sheet coordinates, and end in the protected blit, which applies the
 * flips. The tiling methods place the fixed end pieces themselves and leave the repeated middle to
 * `eachPiece`, which limits it by the clip and by a budget handed through the call.
 */
#include "engine/image/FramedImage.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/geom/Rectangle.h"
#include "engine/geom/Shape.h"
#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace kq::image {

namespace {

// Offsets come from data (frame numbers, sizes): they wrap instead of overflowing.
int add(int a, int b) { return util::Numbers::wrapAdd(a, b); }
int mul(int a, int b) { return util::Numbers::wrapMul(a, b); }

}  // namespace

FramedImage::FramedImage(std::shared_ptr<core::Image> image, int cols, int rows) {
    init(std::move(image), cols, rows);
}

FramedImage::FramedImage(const xml::Attributes& record, const DataResPtr& scope) {
    init(record, scope);
}

FramedImage::FramedImage(const std::string& name, const DataResPtr& scope) {
    // A null scope and a lookup without a result both leave `record` null and so end in the same
    // exception.
    const auto record = scope ? scope->getRefData(name) : nullptr;
    if (!record) {
        throw core::Exception("FramedImage : no reference definition " + name);
    }
    init(*record, scope);
}

void FramedImage::init(std::shared_ptr<core::Image> image, int cols, int rows) {
    if (!image) {
        throw core::Exception("FramedImage : no image");
    }
    // The product is taken in 64 bits because 65536 x 65536 would not fit an int. Past this test
    // `mul(cols, rows)` cannot wrap, and `cols_` is at least 1, which the divisions by it
    // elsewhere rely on.
    if (cols < 1 || rows < 1 || int64_t{cols} * rows > MAX_FRAMES) {
        throw core::Exception("FramedImage : invalid grid " + std::to_string(cols) + ":" +
                              std::to_string(rows) + " (1 to " + std::to_string(MAX_FRAMES) + " frames)");
    }
    src_ = std::move(image);
    cols_ = cols;
    rows_ = rows;
    count_ = mul(cols, rows);
    // Integer division: a sheet 100 pixels wide in 3 columns gives frames of 33, and a sheet
    // narrower than its column count gives a width of 0, which the tiling methods test for.
    size_.setSize(src_->getWidth() / cols, src_->getHeight() / rows);
}

void FramedImage::init(const xml::Attributes& record, const DataResPtr& scope) {
    // Starting from the current sheet lets a record without `src` change just the grid; if there
    // is no sheet yet either, the three-argument `init` throws.
    auto sheet = src_;
    if (const auto name = record.getValue("src")) {
        if (!scope) {
            throw core::Exception("FramedImage : no resource scope for image " + *name);
        }
        sheet = scope->getImage(*name, true);
        if (!sheet) {
            throw core::Exception("FramedImage : image " + *name + " not found");
        }
    }
    const int cols = record.get("cols", cols_);
    const int rows = record.get("rows", rows_);
    // The flips are read after this call, so a rejected grid leaves them as they were too.
    init(sheet, cols, rows);
    flipX_ = record.get("flip.x", flipX_);
    flipY_ = record.get("flip.y", flipY_);
}

int FramedImage::getFrame(float rate) const {
    // Rate 1 needs its own case, since 1.0 * 8 would name frame 8 of a sheet whose last frame is
    // 7. Below it the fraction is dropped: with 8 frames, 0.5 gives 4 and 0.99 gives 7.
    if (rate >= 1.0f) {
        return count_ - 1;
    }
    return util::Numbers::toInt(rate * static_cast<float>(count_));
}

int FramedImage::getFrame(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) {
        core::Log::error(this, "Invalid frame requested : (" + std::to_string(col) + "," +
                                   std::to_string(row) + ") of (" + std::to_string(cols_) + "," +
                                   std::to_string(rows_) + ")");
    }
    // A cell outside the grid can get the number of another cell: column 4, row 0 in a 4 x 2 grid
    // gives 4, the same as column 0, row 1.
    return add(mul(row, cols_), col);
}

uint32_t FramedImage::getRGB(int x, int y, int frame) const {
    return getRGB(x, y, frame % cols_, frame / cols_);
}

uint32_t FramedImage::getRGB(int x, int y, int col, int row) const {
    // The flips are not applied, so this is the pixel as the sheet holds it. The position is
    // checked against the sheet, not the frame: an x equal to the frame width moves on into the
    // next column.
    return sheetPixel(add(x, mul(col, size_.width)), add(y, mul(row, size_.height)));
}

uint32_t FramedImage::sheetPixel(int px, int py) const {
    if (!src_ || px < 0 || py < 0 || px >= src_->getWidth() || py >= src_->getHeight()) {
        core::Log::error(this, "Invalid pixel requested : (" + std::to_string(px) + "," +
                                   std::to_string(py) + ") of (" +
                                   std::to_string(src_ ? src_->getWidth() : 0) + "," +
                                   std::to_string(src_ ? src_->getHeight() : 0) + ")");
        return 0;
    }
    return src_->getRGB(px, py);
}

void FramedImage::draw(core::Render& render, int x, int y, int frame) {
    if (frame < 0 || frame >= count_) {
        core::Log::error(this, "Invalid frame requested : " + std::to_string(frame) + " of " +
                                   std::to_string(count_));
    }
    draw(render, x, y, frame % cols_, frame / cols_);
}

void FramedImage::draw(core::Render& render, int x, int y, int col, int row) {
    draw(render, x, y, 0, 0, size_.width, size_.height, col, row);
}

void FramedImage::draw(core::Render& render, int x, int y, int w, int h, int frame) {
    // The frame number needs no test here, because a bad one splits into a bad cell that
    // `reportCell` logs: in a 4 x 2 grid, 8 becomes column 0, row 2 and -1 becomes column -1, row
    // 0.
    draw(render, x, y, 0, 0, w, h, frame % cols_, frame / cols_);
}

void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h,
                       int frame) {
    draw(render, x, y, sx, sy, w, h, frame % cols_, frame / cols_);
}

void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h, int col,
                       int row) {
    reportCell(col, row);
    // With 32 x 32 frames, cell (2, 1) and an offset of (4, 0) start at (68, 32) on the sheet. The
    // part is not clamped to the cell, so a w or h above the frame size takes in neighbouring
    // cells.
    draw(render, x, y, add(mul(col, size_.width), sx), add(mul(row, size_.height), sy), w, h);
}

bool FramedImage::reportCell(int col, int row) const {
    if (col >= 0 && row >= 0 && col < cols_ && row < rows_) return false;
    core::Log::error(this, "Invalid frame requested : " + std::to_string(col) + ":" + std::to_string(row) + " of " +
                               std::to_string(cols_) + ":" + std::to_string(rows_));
    return true;
}

// A tiling draws one frame many times: a cell outside the grid is logged at its first piece
// only (each line takes the call stack), and the pieces are drawn as draw(..., col, row) would.
void FramedImage::tilePiece(core::Render& render, int x, int y, int sx, int sy, int w, int h, int col, int row,
                            TileBudget& budget) {
    if (!budget.cellReported) budget.cellReported = reportCell(col, row);
    draw(render, x, y, add(mul(col, size_.width), sx), add(mul(row, size_.height), sy), w, h);
}

void FramedImage::tilePiece(core::Render& render, int x, int y, int w, int h, int frame, TileBudget& budget) {
    tilePiece(render, x, y, 0, 0, w, h, frame % cols_, frame / cols_, budget);
}

// Chosen by argument count: without a trailing frame or cell, `draw` means this blit, where sx and
// sy are sheet coordinates and no grid check is made.
void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h) {
    if (!src_) {
        return;
    }
    int dx1 = x;
    int dx2 = add(x, w);
    int dy1 = y;
    int dy2 = add(y, h);
    // Swapped destination edges mirror the picture: x = 10, w = 5 passes 15 to 10 for the same
    // source part. The pieces of a tiling are each mirrored in place, while their order stays the
    // same.
    if (flipX_) {
        std::swap(dx1, dx2);
    }
    if (flipY_) {
        std::swap(dy1, dy2);
    }
    render.drawImage(*src_, dx1, dy1, dx2, dy2, sx, sy, add(sx, w), add(sy, h));
}

// Tiling visits only the middle pieces that meet the clip, so a huge size costs no more than
// the visible part; each piece is at least one pixel wide, and sizes of 0 or less draw nothing.

namespace {

// The user-space range [lo, hi) along one axis that drawing can reach: the clip's bounds, or
// every position an int can hold when there is no clip.
struct Reach {
    int64_t lo = std::numeric_limits<int32_t>::min();
    int64_t hi = int64_t{std::numeric_limits<int32_t>::max()} + 1;
};

void reach(const core::Render& render, Reach& across, Reach& down) {
    if (!render.getClip()) return;
    geom::Rectangle bounds;
    render.getClip(bounds);
    // The sums are made in 64 bits because a clip near the int limit may end past it; a negative
    // size counts as 0 and gives an empty range.
    across = {int64_t{bounds.x}, int64_t{bounds.x} + std::max(bounds.width, 0)};
    down = {int64_t{bounds.y}, int64_t{bounds.y} + std::max(bounds.height, 0)};
}

}  // namespace

// Calls piece(position, size) for the pieces of `step` pixels that cover `span` pixels from
// `start` and meet [lo, hi), the last one cut to what is left, while the budget lasts.
template <class Piece>
void FramedImage::eachPiece(int64_t start, int64_t span, int step, int64_t lo, int64_t hi, TileBudget& budget,
                            Piece&& piece) const {
    if (span <= 0 || step <= 0) return;
    // Pieces are found by index, so those outside the clip cost no loop steps. With start 10, step
    // 10, span 45 and a reach of 35 to 41, `first` is 25 / 10 = 2 and `end` drops from 5 to (41 -
    // 10 + 9) / 10 = 4, which leaves the pieces at 30 and 40.
    const int64_t first = lo > start ? (lo - start) / step : 0;
    int64_t end = (span + step - 1) / step;
    if (hi < start + span) end = std::min(end, hi <= start ? 0 : (hi - start + step - 1) / step);
    if (end <= first) return;
    if (end - first > budget.left) {
        if (!budget.reported) {
            budget.reported = true;
            core::Log::error(this, "Too many tiles : more than " + std::to_string(MAX_TILES) + " pieces of " +
                                       std::to_string(step) + " pixels, the tiling is cut");
        }
        end = first + budget.left;
    }
    // Charged before the loop because `piece` may spend from the same budget: in a nine-part
    // tiling it draws a whole row, whose middle pieces count too. Ten middle rows with 20 middle
    // pieces each take 10 + 200.
    budget.left -= end - first;
    for (int64_t k = first; k < end; ++k) {
        const int64_t at = start + k * step;
        // A clip can end past the int range, so the position is tested before it is narrowed.
        if (at < std::numeric_limits<int32_t>::min() || at > std::numeric_limits<int32_t>::max()) continue;
        // The last piece takes the rest: with span 45 and step 10, piece 4 is 45 - 40 = 5 pixels
        // long.
        piece(static_cast<int>(at), static_cast<int>(std::min<int64_t>(step, span - k * step)));
    }
}

void FramedImage::tileRow(core::Render& render, int x, int y, int w, int h, int col, int row) {
    const int fw = size_.width;
    // The middle takes the remainder of the division, so a 32 pixel frame splits into 10, 12 and
    // 10. A frame 1 or 2 pixels wide has no caps and repeats whole.
    const int cap = fw / 3;
    const int middle = fw - 2 * cap;
    const int ph = h < 0 ? size_.height : std::min(size_.height, h);
    if (fw <= 0 || w <= 0 || ph <= 0) {
        return;
    }
    TileBudget budget;
    const int left = std::min(w, cap);
    if (left > 0) {
        tilePiece(render, x, y, 0, 0, left, ph, col, row, budget);
    }
    Reach across, down;
    reach(render, across, down);
    const int64_t start = int64_t{x} + left;
    // With parts of 10, 12 and 10, w = 50 leaves a span of 30: middle pieces of 12, 12 and 6, then
    // the right cap at x + 40.
    const int64_t span = std::max<int64_t>(int64_t{w} - left - cap, 0);
    eachPiece(start, span, middle, across.lo, across.hi, budget,
              [&](int px, int s) { tilePiece(render, px, y, cap, 0, s, ph, col, row, budget); });
    // The right cap is drawn whole or not at all; it appears once w holds both caps.
    if (cap > 0 && w - left >= cap) {
        tilePiece(render, add(x, add(left, static_cast<int>(span))), y, cap + middle, 0, cap, ph, col, row, budget);
    }
}

// Works along y as `tileRow` does along x, so the `down` range limits the pieces. The two caps are
// drawn whatever the clip is and are not charged to the budget.
void FramedImage::tileColumn(core::Render& render, int x, int y, int w, int h, int col, int row) {
    const int fh = size_.height;
    const int cap = fh / 3;
    const int middle = fh - 2 * cap;
    const int pw = w < 0 ? size_.width : std::min(size_.width, w);
    if (fh <= 0 || h <= 0 || pw <= 0) {
        return;
    }
    TileBudget budget;
    const int top = std::min(h, cap);
    if (top > 0) {
        tilePiece(render, x, y, 0, 0, pw, top, col, row, budget);
    }
    Reach across, down;
    reach(render, across, down);
    const int64_t start = int64_t{y} + top;
    const int64_t span = std::max<int64_t>(int64_t{h} - top - cap, 0);
    eachPiece(start, span, middle, down.lo, down.hi, budget,
              [&](int py, int s) { tilePiece(render, x, py, 0, cap, pw, s, col, row, budget); });
    if (cap > 0 && h - top >= cap) {
        tilePiece(render, x, add(y, add(top, static_cast<int>(span))), 0, cap + middle, pw, cap, col, row, budget);
    }
}

void FramedImage::tileRow3x1(core::Render& render, int x, int y, int w, int h, int first) {
    TileBudget budget;
    // A separate call gets a fresh budget; `tileRect3x3` uses the other overload so that its rows
    // share one.
    tileRow3x1(render, x, y, w, h, first, budget);
}

void FramedImage::tileRow3x1(core::Render& render, int x, int y, int w, int h, int first, TileBudget& budget) {
    // A width below one frame shows just the left part of the first frame: `pw` is then w itself,
    // the span is 0 and the test for the third frame fails.
    const int pw = std::min(size_.width, w);
    const int ph = std::min(size_.height, h);
    if (pw <= 0 || ph <= 0) {
        return;
    }
    tilePiece(render, x, y, pw, ph, first, budget);
    Reach across, down;
    reach(render, across, down);
    const int64_t start = int64_t{x} + pw;
    // For 32 pixel frames and w = 100 the span is 36: middle pieces of 32 and 4, then the third
    // frame at x + 68. Doubling in 64 bits cannot overflow.
    const int64_t span = std::max<int64_t>(int64_t{w} - 2 * int64_t{pw}, 0);
    eachPiece(start, span, pw, across.lo, across.hi, budget,
              [&](int px, int s) { tilePiece(render, px, y, s, ph, add(first, 1), budget); });
    if (int64_t{w} - pw >= pw) {
        tilePiece(render, add(x, add(pw, static_cast<int>(span))), y, pw, ph, add(first, 2), budget);
    }
}

void FramedImage::tileColumn1x3(core::Render& render, int x, int y, int w, int h, int top,
                                int middle, int bottom) {
    const int pw = std::min(size_.width, w);
    const int ph = std::min(size_.height, h);
    if (pw <= 0 || ph <= 0) {
        return;
    }
    TileBudget budget;
    tilePiece(render, x, y, pw, ph, top, budget);
    Reach across, down;
    reach(render, across, down);
    const int64_t start = int64_t{y} + ph;
    const int64_t span = std::max<int64_t>(int64_t{h} - 2 * int64_t{ph}, 0);
    // The step is one frame height, and the last piece keeps the top of the middle frame, because
    // the cut size is passed as its h.
    eachPiece(start, span, ph, down.lo, down.hi, budget,
              [&](int py, int s) { tilePiece(render, x, py, pw, s, middle, budget); });
    if (int64_t{h} - ph >= ph) {
        tilePiece(render, x, add(y, add(ph, static_cast<int>(span))), pw, ph, bottom, budget);
    }
}

void FramedImage::tileRect3x3(core::Render& render, int x, int y, int w, int h, int first) {
    // The rows are 3 apart by frame number, whatever the column count of the sheet.
    tileRect3x3(render, x, y, w, h, first, add(first, 3), add(first, 6));
}

void FramedImage::tileRect3x3(core::Render& render, int x, int y, int w, int h, int top, int middle,
                              int bottom) {
    const int fh = size_.height;
    if (fh <= 0) {
        return;
    }
    // One budget for all rows.
    TileBudget budget;
    tileRow3x1(render, x, y, w, fh, top, budget);
    Reach across, down;
    reach(render, across, down);
    const int64_t start = int64_t{y} + fh;
    const int64_t span = std::max<int64_t>(int64_t{h} - 2 * int64_t{fh}, 0);  // h may be far below the frame height
    // Each piece here is a whole row, and the cut height of the last one becomes the h of
    // `tileRow3x1`. With 16 pixel frames and h = 40, one middle row of 8 pixels is drawn and the
    // bottom row starts at y + 24.
    eachPiece(start, span, fh, down.lo, down.hi, budget,
              [&](int py, int s) { tileRow3x1(render, x, py, w, s, middle, budget); });
    if (int64_t{h} - fh >= fh) {
        tileRow3x1(render, x, add(y, add(fh, static_cast<int>(span))), w, fh, bottom, budget);
    }
}

}  // namespace kq::image
