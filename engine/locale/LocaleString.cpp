/*
 * Holds one text with its fonts, and fills numbered placeholders in texts. The fonts are kept
 * twice, as one text in font_ and as separate names in fonts_; both setFonts() forms write the two
 * together, since changing one alone would make getFont() and getFontText() disagree.
 */
#include "engine/locale/LocaleString.h"

#include "engine/util/StringUtil.h"

namespace kq::locale {

LocaleString::LocaleString(std::optional<std::string> name, std::string value,
                           std::optional<std::string> font)
    : name_(std::move(name)), value_(std::move(value)) {
    setFonts(font);
}

std::optional<std::string> LocaleString::getFont() const { return getFont(0); }

std::optional<std::string> LocaleString::getFont(int32_t i) const {
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    if (!fonts_ || i < 0 || static_cast<std::size_t>(i) >= fonts_->size()) {
        return std::nullopt;
    }
    return (*fonts_)[static_cast<std::size_t>(i)];
}

void LocaleString::setFonts(const std::optional<std::string>& text) {
    font_ = text;
    if (text) {
        fonts_ = util::StringUtil::split(*text, " ");
    } else {
        fonts_.reset();
    }
}

void LocaleString::setFonts(const Fonts& fonts) {
    fonts_ = fonts;
    font_ = util::StringUtil::combine(fonts, " ");
}

std::string LocaleString::toString() const {
    return "LocaleString [" + name_.value_or("null") + "," + value_ + "," +
           font_.value_or("null") + "]";
}

std::string LocaleString::fillParams(std::string_view text,
                                     const std::vector<std::string>& params) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '#') {
            out += text[i++];
            continue;
        }
        // The longest digit prefix after "#" whose number is a parameter index (1..n).
        std::size_t best = 0;
        std::size_t bestIndex = 0;
        uint64_t number = 0;
        for (std::size_t j = i + 1; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            number = number * 10 + static_cast<uint64_t>(text[j] - '0');
            // With 12 parameters "#123" gives 1, then 12, and stops at 123: the twelfth parameter
            // goes in and the "3" is copied as text. Stopping here also keeps number from
            // overflowing on a long run of digits.
            if (number > params.size()) {
                break;  // longer runs only grow
            }
            // A number with a leading zero names no parameter, so "#01" stays as written.
            if (number >= 1 && text[i + 1] != '0') {
                best = j - i;
                bestIndex = static_cast<std::size_t>(number);
            }
        }
        if (best == 0) {
            out += text[i++];
            continue;
        }
        out += params[bestIndex - 1];
        i += best + 1;
    }
    return out;
}

}  // namespace kq::locale
