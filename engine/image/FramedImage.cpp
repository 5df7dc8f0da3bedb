#include "engine/image/FramedImage.h"

#include <algorithm>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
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
    if (cols < 1 || rows < 1) {
        throw core::Exception("FramedImage : invalid grid " + std::to_string(cols) + ":" +
                              std::to_string(rows));
    }
    src_ = std::move(image);
    cols_ = cols;
    rows_ = rows;
    count_ = mul(cols, rows);
    size_.setSize(src_->getWidth() / cols, src_->getHeight() / rows);
}

void FramedImage::init(const xml::Attributes& record, const DataResPtr& scope) {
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
    init(sheet, cols, rows);
    flipX_ = record.get("flip.x", flipX_);
    flipY_ = record.get("flip.y", flipY_);
}

int FramedImage::getFrame(float rate) const {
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
    return add(mul(row, cols_), col);
}

uint32_t FramedImage::getRGB(int x, int y, int frame) const {
    return getRGB(x, y, frame % cols_, frame / cols_);
}

uint32_t FramedImage::getRGB(int x, int y, int col, int row) const {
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
    draw(render, x, y, 0, 0, w, h, frame % cols_, frame / cols_);
}

void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h,
                       int frame) {
    draw(render, x, y, sx, sy, w, h, frame % cols_, frame / cols_);
}

void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h, int col,
                       int row) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) {
        core::Log::error(this, "Invalid frame requested : " + std::to_string(col) + ":" +
                                   std::to_string(row) + " of " + std::to_string(cols_) + ":" +
                                   std::to_string(rows_));
    }
    draw(render, x, y, add(mul(col, size_.width), sx), add(mul(row, size_.height), sy), w, h);
}

void FramedImage::draw(core::Render& render, int x, int y, int sx, int sy, int w, int h) {
    if (!src_) {
        return;
    }
    int dx1 = x;
    int dx2 = add(x, w);
    int dy1 = y;
    int dy2 = add(y, h);
    if (flipX_) {
        std::swap(dx1, dx2);
    }
    if (flipY_) {
        std::swap(dy1, dy2);
    }
    render.drawImage(*src_, dx1, dy1, dx2, dy2, sx, sy, add(sx, w), add(sy, h));
}

// In every tiling loop each step is at least one pixel, so a loop ends; sizes of 0 or less
// draw nothing instead of looping without progress.

void FramedImage::tileRow(core::Render& render, int x, int y, int w, int h, int col, int row) {
    const int fw = size_.width;
    const int cap = fw / 3;
    const int middle = fw - 2 * cap;
    const int ph = h < 0 ? size_.height : std::min(size_.height, h);
    if (fw <= 0 || w <= 0 || ph <= 0) {
        return;
    }
    const int left = std::min(w, cap);
    if (left > 0) {
        draw(render, x, y, 0, 0, left, ph, col, row);
    }
    int px = add(x, left);
    int rest = w - left;
    while (rest > cap) {
        const int s = std::min(rest - cap, middle);
        draw(render, px, y, cap, 0, s, ph, col, row);
        px = add(px, s);
        rest -= s;
    }
    if (cap > 0 && rest >= cap) {
        draw(render, px, y, cap + middle, 0, cap, ph, col, row);
    }
}

void FramedImage::tileColumn(core::Render& render, int x, int y, int w, int h, int col, int row) {
    const int fh = size_.height;
    const int cap = fh / 3;
    const int middle = fh - 2 * cap;
    const int pw = w < 0 ? size_.width : std::min(size_.width, w);
    if (fh <= 0 || h <= 0 || pw <= 0) {
        return;
    }
    const int top = std::min(h, cap);
    if (top > 0) {
        draw(render, x, y, 0, 0, pw, top, col, row);
    }
    int py = add(y, top);
    int rest = h - top;
    while (rest > cap) {
        const int s = std::min(rest - cap, middle);
        draw(render, x, py, 0, cap, pw, s, col, row);
        py = add(py, s);
        rest -= s;
    }
    if (cap > 0 && rest >= cap) {
        draw(render, x, py, 0, cap + middle, pw, cap, col, row);
    }
}

void FramedImage::tileRow3x1(core::Render& render, int x, int y, int w, int h, int first) {
    const int pw = std::min(size_.width, w);
    const int ph = std::min(size_.height, h);
    if (pw <= 0 || ph <= 0) {
        return;
    }
    draw(render, x, y, pw, ph, first);
    int px = add(x, pw);
    int rest = w - pw;
    while (pw < rest) {
        const int s = std::min(rest - pw, pw);
        draw(render, px, y, s, ph, add(first, 1));
        px = add(px, s);
        rest -= s;
    }
    if (rest >= pw) {
        draw(render, px, y, pw, ph, add(first, 2));
    }
}

void FramedImage::tileColumn1x3(core::Render& render, int x, int y, int w, int h, int top,
                                int middle, int bottom) {
    const int pw = std::min(size_.width, w);
    const int ph = std::min(size_.height, h);
    if (pw <= 0 || ph <= 0) {
        return;
    }
    draw(render, x, y, pw, ph, top);
    int py = add(y, ph);
    int rest = h - ph;
    while (ph < rest) {
        const int s = std::min(rest - ph, ph);
        draw(render, x, py, pw, s, middle);
        py = add(py, s);
        rest -= s;
    }
    if (rest >= ph) {
        draw(render, x, py, pw, ph, bottom);
    }
}

void FramedImage::tileRect3x3(core::Render& render, int x, int y, int w, int h, int first) {
    tileRect3x3(render, x, y, w, h, first, add(first, 3), add(first, 6));
}

void FramedImage::tileRect3x3(core::Render& render, int x, int y, int w, int h, int top, int middle,
                              int bottom) {
    const int fh = size_.height;
    if (fh <= 0) {
        return;
    }
    tileRow3x1(render, x, y, w, fh, top);
    int py = add(y, fh);
    int64_t rest = int64_t{h} - fh;  // h may be far below the frame height
    while (fh < rest) {
        const int s = static_cast<int>(std::min<int64_t>(rest - fh, fh));
        tileRow3x1(render, x, py, w, s, middle);
        py = add(py, s);
        rest -= s;
    }
    if (rest >= fh) {
        tileRow3x1(render, x, py, w, fh, bottom);
    }
}

}  // namespace kq::image
