// Any glyph strip and any bitmap-font and sprite-sheet parameters: the first two bytes give
// a strip of up to 64 x 64 pixels, the pixels follow (one grey-and-alpha byte each), the rest
// is "name=value" lines of the font's and sheet's record, plus "tw", "th" (the tiled size)
// and "clip" (a clip rectangle "x,y,w,h"). The font chunk, the sheet and its three- and
// nine-part tiling must not fault, leak, take memory beyond their limits or loop for long.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/font/ImageFont.h"
#include "engine/image/FramedImage.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeImage.h"
#include "headless/MemoryDataManager.h"
#include "headless/RecordingRender.h"

namespace {

// Counts the blits instead of writing a line for each, so that a tiling cut at its limit
// costs little; the count is checked against the limit.
class CountingRender : public kq::test::RecordingRender {
public:
    using RecordingRender::drawImage;
    void drawImage(const kq::core::Image&, int, int, int, int, int, int, int, int) override { ++blits; }
    int64_t blits = 0;
};

int32_t number(const kq::xml::Attributes& record, std::string_view name, int32_t def) {
    try {
        return record.get(name, def);
    } catch (const std::exception&) {
        return def;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (kq::core::Log::setStream(nullptr), true);
    (void)quiet;
    if (size < 2) return 0;
    const int w = 1 + data[0] % 64;
    const int h = 1 + data[1] % 64;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (size < 2 + pixels) return 0;
    auto strip = kq::test::FakeImage::create(w, h, "strip");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t b = data[2 + static_cast<std::size_t>(y) * w + x];
            strip->setRGB(x, y, (b & 0xF0u) << 24 | (b & 0x0Fu) * 0x111111u);
        }
    }
    kq::xml::Attributes record;
    const std::string_view text(reinterpret_cast<const char*>(data + 2 + pixels), size - 2 - pixels);
    for (const auto& line : kq::util::StringUtil::split(text, "\n")) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) record.set(std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
    }
    if (!record.hasValue("image")) record.set("image", "strip");
    if (!record.hasValue("src")) record.set("src", "strip");

    auto files = kq::test::MemoryDataManager::install();
    files->addImage("strip", strip);
    files->addImage("mask", strip);
    auto scope = std::make_shared<kq::engine::DataRes>();
    try {
        kq::font::ImageFont::Chunk chunk(record, scope);
    } catch (const std::exception&) {
    }
    try {
        auto sheet = std::make_shared<kq::image::FramedImage>(record, scope);
        CountingRender render;
        if (const auto clip = record.getValue("clip")) {
            const auto parts = kq::util::StringUtil::split(*clip, ",");
            if (parts.size() == 4) {
                kq::xml::Attributes c;
                c.set("x", parts[0]);
                c.set("y", parts[1]);
                c.set("w", parts[2]);
                c.set("h", parts[3]);
                // Clips of up to 4096 pixels a side: a screen's size, anywhere.
                render.setClip(number(c, "x", 0), number(c, "y", 0), std::clamp(number(c, "w", 0), 0, 4096),
                               std::clamp(number(c, "h", 0), 0, 4096));
            }
        }
        const int tw = number(record, "tw", 100);
        const int th = number(record, "th", 100);
        const int x = number(record, "x", 0);
        const int y = number(record, "y", 0);
        sheet->tileRect3x3(render, x, y, tw, th, 0);
        sheet->tileRow(render, x, y, tw, th, 0, 0);
        sheet->tileColumn(render, x, y, tw, th, 0, 0);
        sheet->tileColumn1x3(render, x, y, tw, th, 0, 1, 2);
        // Four calls, each at most MAX_TILES repeated pieces plus the fixed ones of its rows.
        const int64_t rows = kq::image::FramedImage::MAX_TILES + 2;
        if (render.blits > 4 * kq::image::FramedImage::MAX_TILES + 3 * rows + 16) std::abort();
    } catch (const std::exception&) {
    }
    kq::engine::DataManager::Reset();
    return 0;
}
