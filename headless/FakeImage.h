#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/image/RenderImage.h"

namespace kq::test {

class RecordingRender;

// An ARGB image in memory for headless tests. Pixels are shared between shallow copies, as
// the platform image is. Blending is plain non-premultiplied source-over; scaling picks the
// nearest pixel. The name shows in a recording render's lines ("drawImage logo 1 2").
// Every fake image can be drawn into: getRender() gives a RecordingRender that paints some
// operations into the pixels (see there); the image keeps each render it handed out.
// Make it through std::make_shared (create) so that its renders can reach it.
class FakeImage : public image::RenderImage {
public:
    FakeImage(int width, int height, std::string name = "image");
    FakeImage(std::span<const uint32_t> pixels, int width, int height, std::string name = "image");

    static std::shared_ptr<FakeImage> create(int width, int height, std::string name = "image") {
        return std::make_shared<FakeImage>(width, height, std::move(name));
    }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setRGB(int x, int y, uint32_t argb);
    // The pixel store; shallow copies answer the same one.
    const std::vector<uint32_t>& pixels() const { return *pixels_; }
    bool disposed() const { return disposed_; }
    // The renders getRender() handed out, oldest first.
    const std::vector<std::shared_ptr<RecordingRender>>& renders() const { return renders_; }

    void clear(uint32_t argb) override;
    std::shared_ptr<core::Image> copy(bool deep) const override;
    std::shared_ptr<core::Image> createImage(int w, int h) const override;
    std::shared_ptr<core::Image> createImage(int x, int y, int w, int h) const override;
    std::shared_ptr<core::Image> createImage(std::span<const uint32_t> pixels, int w,
                                             int h) const override;
    void dispose() override { disposed_ = true; }
    void draw(const core::Image& image, int x, int y) override;
    int getHeight() const override { return height_; }
    uint32_t getRGB(int x, int y) const override;
    std::vector<uint32_t> getRGB(int x, int y, int w, int h) const override;
    void getRGB(std::span<uint32_t> pixels, int offset, int scan, int x, int y, int w,
                int h) const override;
    const void* getSrc() const override { return pixels_.get(); }
    int getWidth() const override { return width_; }
    void mask(const core::Image& mask) override;
    void overlay(uint32_t argb) override;
    void scale(float factor, bool smooth) override;
    void scale(int w, int h, bool smooth) override;
    std::shared_ptr<core::Render> getRender() override;

private:
    std::size_t index(int x, int y) const;

    int width_;
    int height_;
    std::shared_ptr<std::vector<uint32_t>> pixels_;
    std::string name_;
    bool disposed_ = false;
    std::vector<std::shared_ptr<RecordingRender>> renders_;
};

// Non-premultiplied source-over of one ARGB pixel onto another.
uint32_t blendOver(uint32_t dst, uint32_t src);

}  // namespace kq::test
