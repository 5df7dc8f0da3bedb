#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace kq::locale {

// One localised string: its name, its text and the font names to show it in. The font text
// lists one font name per interaction state, separated by single spaces.
class LocaleString : public core::Object {
public:
    using Fonts = std::vector<std::string>;

    LocaleString() = default;
    LocaleString(std::optional<std::string> name, std::string value,
                 std::optional<std::string> font);

    // getFont(0).
    std::optional<std::string> getFont() const;
    // The i-th font name; nothing when there are no fonts or i is past the last.
    std::optional<std::string> getFont(int32_t i) const;
    const std::optional<Fonts>& getFonts() const { return fonts_; }
    // The font text as given.
    const std::optional<std::string>& getFontText() const { return font_; }
    const std::optional<std::string>& getName() const { return name_; }
    const std::string& getValue() const { return value_; }

    // Stores the text and its split at single spaces (empty pieces kept); nothing clears both.
    void setFonts(const std::optional<std::string>& text);
    // Stores the names, and their text joined with single spaces.
    void setFonts(const Fonts& fonts);
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    void setValue(std::string value) { value_ = std::move(value); }

    // "LocaleString [" + name + "," + value + "," + font + "]" ("null" for what is absent).
    std::string toString() const override;

    // Fills the placeholders "#1".."#n" of `text` with params[0]..params[n-1]. At each "#"
    // the longest following digit run that names a parameter wins, so with ten parameters
    // "#10" is the tenth and with two it is the first followed by "0". Placeholders beyond
    // the parameters stay as they are; inserted texts are not scanned again.
    static std::string fillParams(std::string_view text, const std::vector<std::string>& params);

private:
    std::optional<std::string> name_;
    std::string value_;
    std::optional<std::string> font_;
    std::optional<Fonts> fonts_;
};

using LocaleStringPtr = std::shared_ptr<LocaleString>;

}  // namespace kq::locale
