#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "desktop/font/BitmapChunk.h"
#include "desktop/font/SystemFont.h"
#include "engine/font/SystemFont.h"

namespace kq::desktop::font {

// Inside the class, "SystemFont" names the engine's contract.
using DesktopSystemFont = SystemFont;

// A system font drawn from a glyph cache: each character is rasterised once (with its
// border, shadow and fill) and then copied. Measuring is the font's own; cached drawing
// advances by the cells (see BitmapChunk), so it can differ from getWidth of a whole text.
class SystemFontBmpWrapper : public kq::font::SystemFont {
public:
    SystemFontBmpWrapper(const xml::Attributes& attrs, const kq::engine::DataResPtr& res,
                         std::shared_ptr<FontFiles> files = nullptr);
    explicit SystemFontBmpWrapper(NativeFont platformFont);

    void draw(kq::core::Render& render, int x, int y, char32_t ch) override;
    void draw(kq::core::Render& render, int x, int y, const std::string& text) override;
    void draw(kq::core::Render& render, int x, int y, std::u16string_view chars) override;
    void draw(kq::core::Render& render, int x, int y, std::u16string_view chars,
              int count) override;
    int getCurretPos(const std::string& text, int index) const override;
    int getHeight() const override;
    const void* getNative() const override;
    int getSize() const override;
    int getSpacing() const override;
    int getWidth(char32_t ch) const override;
    int getWidth(const std::string& text) const override;
    int getWidth(std::u16string_view chars, int begin, int end) const override;
    // Changes the font; the cache keeps what it holds.
    void init(const xml::Attributes& attrs, const kq::engine::DataResPtr& res);
    bool isMonospaced() const override;
    void setMonospaced(bool monospaced) override;
    void setSpacing(int pixels) override;

    const std::shared_ptr<DesktopSystemFont>& getFont() const { return font; }
    BitmapChunk& getChunk() { return *bchunk; }

private:
    std::shared_ptr<DesktopSystemFont> font;
    std::unique_ptr<BitmapChunk> bchunk;
};

}  // namespace kq::desktop::font
