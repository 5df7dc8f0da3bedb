#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/font/SystemFont.h"

namespace kq::test {

// A predictable font for headless tests: every UTF-16 code unit is `charWidth` pixels wide,
// `spacing` pixels lie between characters, the height is fixed. Drawing records on the render
// as drawString of the text drawn (one character as drawChar), so lines read
// "drawString Hello 10 20".
class FakeFont : public font::SystemFont {
public:
    explicit FakeFont(int charWidth = 10, int height = 20, std::string name = "fake")
        : charWidth_(charWidth), height_(height), name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    void draw(core::Render& render, int x, int y, char32_t ch) override;
    void draw(core::Render& render, int x, int y, const std::string& text) override;
    void draw(core::Render& render, int x, int y, std::u16string_view chars) override;
    void draw(core::Render& render, int x, int y, std::u16string_view chars, int count) override;
    int getCurretPos(const std::string& text, int index) const override;
    int getHeight() const override { return height_; }
    int getSize() const override { return height_; }
    int getSpacing() const override { return spacing_; }
    int getWidth(char32_t ch) const override;
    int getWidth(const std::string& text) const override;
    int getWidth(std::u16string_view chars, int begin, int end) const override;
    bool isMonospaced() const override { return monospaced_; }
    void setMonospaced(bool monospaced) override { monospaced_ = monospaced; }
    void setSpacing(int pixels) override { spacing_ = pixels; }
    const void* getNative() const override { return this; }

private:
    // n characters side by side.
    int widthOf(int n) const { return n <= 0 ? 0 : n * charWidth_ + (n - 1) * spacing_; }

    int charWidth_;
    int height_;
    int spacing_ = 0;
    bool monospaced_ = false;
    std::string name_;
};

}  // namespace kq::test
