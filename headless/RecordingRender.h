#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Render.h"
#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"

namespace kq::test {

class FakeImage;

// A drawing context for headless tests. Every call that changes or draws records one readable
// line, for example
//   "save ALPHA|TRANSFORM"  "translate 10 20"  "setAlpha 0.5"  "setColor 0xff00ff00"
//   "fillRect 1 2 3 4"  "drawString Hello 5 6"  "drawImage logo 0 0"  "restore ALPHA|TRANSFORM"
// (getters record nothing). It keeps the state a real context keeps (alpha, colour, paint,
// clip bounds, transform) and a save stack; a restore whose flags differ from its save, or
// one with nothing saved, is recorded with "!" in front and counted in faults().
//
// Over a FakeImage (as FakeImage::getRender gives it) fillRect, clearRect and
// drawImage(image, x, y) also change the image's pixels: moved by the transform's
// translation (scale and rotation are ignored), cut to the clip and the image, with the alpha.
class RecordingRender : public core::Render {
public:
    RecordingRender() = default;
    explicit RecordingRender(std::weak_ptr<FakeImage> target);

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines joined by "\n".
    std::string text() const;
    // Lines that start with `prefix` (for example "fillRect").
    std::vector<std::string> lines(std::string_view prefix) const;
    void clearLines() { lines_.clear(); }
    // Restores that did not match their save, and restores with nothing saved.
    int faults() const { return faults_; }
    // Saves not yet restored.
    std::size_t depth() const { return stack_.size(); }
    uint32_t getColor() const { return color_; }
    bool disposed() const { return disposed_; }

    // "ALPHA|TRANSFORM", "ALL", "0".
    static std::string flagsText(int32_t flags);

    void clearRect(int x, int y, int w, int h) override;
    bool clip(const geom::Shape& shape) override;
    void clipRect(int x, int y, int w, int h) override;
    std::shared_ptr<image::RenderImage> createRenderImage(int w, int h) override;
    void dispose() override;
    void drawArc(int x, int y, int w, int h, int start, int extent) override;
    void drawChar(char32_t ch, int x, int y) override;
    void drawChars(std::u16string_view chars, int x, int y) override;
    void drawChars(std::u16string_view chars, int count, int x, int y) override;
    void drawImage(const core::Image& image, int x, int y) override;
    void drawImage(const core::Image& image, int x, int y, int w, int h) override;
    void drawImage(const core::Image& image, int x, int y, int sx, int sy, int w, int h) override;
    void drawImage(const core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1,
                   int sx2, int sy2) override;
    void drawImage(const core::Image& image, int x, int y, const geom::Rectangle& part) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawPolygon(const geom::Polygon& polygon) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawString(const std::string& text, int x, int y) override;
    void fillArc(int x, int y, int w, int h, int start, int extent) override;
    void fillPolygon(const geom::Polygon& polygon) override;
    void fillRect(int x, int y, int w, int h) override;
    float getAlpha() const override { return alpha_; }
    std::shared_ptr<geom::Shape> getClip() const override;
    void getClip(geom::Rectangle& bounds) const override;
    const geom::AffineTransform& getTransform() const override { return transform_; }
    void reset() override;
    void restore() override;
    void restore(int32_t flags) override;
    void save() override;
    void save(int32_t flags) override;
    void setAlpha(float alpha) override;
    void setClip(int x, int y, int w, int h) override;
    void setClip(const geom::Rectangle& rect) override;
    void setClip(const geom::Shape& shape) override;
    void setColor(uint32_t argb) override;
    void setPaint(uint32_t argb) override;
    void setPaint(const std::shared_ptr<core::Image>& image) override;
    void setTransform(const geom::AffineTransform& transform) override;
    void transform(const geom::AffineTransform& transform) override;
    void translate(int dx, int dy) override;
    void translateTo(int x, int y) override;

private:
    struct Saved {
        int32_t flags;
        float alpha;
        uint32_t color;
        std::optional<geom::Rectangle> clip;
        geom::AffineTransform transform;
    };

    void record(std::string line) { lines_.push_back(std::move(line)); }
    // Paints `argb` (or, with `clear`, transparency) over a rectangle of the target.
    void paintRect(int x, int y, int w, int h, uint32_t argb, bool clear);

    std::weak_ptr<FakeImage> target_;
    std::vector<std::string> lines_;
    std::vector<Saved> stack_;
    float alpha_ = 1.0f;
    uint32_t color_ = 0;
    std::optional<geom::Rectangle> clip_;
    geom::AffineTransform transform_;
    int faults_ = 0;
    bool disposed_ = false;
};

// The name a recording line gives an image: a FakeImage's name, else "<w>x<h>".
std::string imageName(const core::Image& image);

}  // namespace kq::test
