/*
 * Turns text into numbers and pieces, and pieces back into text. The integer parsers share one
 * strict reader that reports failure as an empty optional; the parse functions turn that into an
 * exception, while the tryParse functions pass it on. The list readers split first and then parse
 * piece by piece, so one bad piece fails the whole call. The functions keep no state between
 * calls.
 */
#include "engine/util/StringUtil.h"

#include <charconv>
#include <system_error>

#include "engine/core/Exception.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"

namespace kq::util {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads the whole text or nothing: leftover characters, blanks and overflow give nullopt. The
// prefix is looked for before the sign, so "0x-1" is read as hexadecimal, while "-0x1" goes the
// decimal way and is refused at the 'x'.
std::optional<int64_t> readLong(std::string_view text) {
    const bool hex = text.size() >= 2 && text[0] == '0' && text[1] == 'x';
    std::string_view s = hex ? text.substr(2) : text;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Catches "", "0x" and a sign on its own.
    if (s.empty()) return std::nullopt;
    if (hex) {
        // Only one sign has been removed, so a second one, as in "+-5", is refused here.
        for (char c : s) {
            if (!isHexDigit(c)) return std::nullopt;
        }
        uint64_t bits = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
        // Taken as a 64-bit pattern, so the full 16 digits are allowed.
        return static_cast<int64_t>(negative ? 0 - bits : bits);
    }
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    uint64_t magnitude = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    // The negative range reaches one further than the positive: 9223372036854775808 is accepted
    // only with a minus sign. Negating in unsigned arithmetic keeps that case free of signed
    // overflow.
    constexpr uint64_t kLimit = uint64_t{1} << 63;
    if (magnitude > (negative ? kLimit : kLimit - 1)) return std::nullopt;
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

// Does not return, which is why parseLong and parseInt may end with a call to it instead of a
// return statement.
[[noreturn]] void refuse(std::string_view text) {
    throw core::NumberFormatException("not an integer: \"" + std::string(text) + "\"");
}

}  // namespace

std::optional<int64_t> StringUtil::tryParseLong(std::string_view text) { return readLong(text); }

std::optional<int32_t> StringUtil::tryParseInt(std::string_view text) {
    if (auto v = readLong(text)) return Numbers::low32(*v);
    return std::nullopt;
}

int64_t StringUtil::parseLong(std::string_view text) {
    if (auto v = readLong(text)) return *v;
    refuse(text);
}

int32_t StringUtil::parseInt(std::string_view text) {
    // Only values beyond 64 bits are refused; 4294967295 is accepted and becomes -1.
    if (auto v = readLong(text)) return Numbers::low32(*v);
    refuse(text);
}

bool StringUtil::parseBoolean(std::string_view text) { return Ascii::equalsIgnoreCase(text, "true"); }

std::vector<std::string> StringUtil::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator, added even when empty: "a,,b," split at "," gives "a",
    // "", "b", "".
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::vector<int32_t> StringUtil::split2Ints(std::string_view text, std::string_view separator) {
    std::vector<int32_t> values;
    // An empty text still splits into one empty piece, which parseInt refuses, so "" throws
    // instead of giving an empty list.
    for (const std::string& piece : split(text, separator)) values.push_back(parseInt(piece));
    return values;
}

std::vector<float> StringUtil::split2Floats(std::string_view text, std::string_view separator) {
    std::vector<float> values;
    for (const std::string& piece : split(text, separator)) values.push_back(Numbers::parseFloat(piece));
    return values;
}

std::vector<std::string> StringUtil::splitByChars(std::string_view text, std::string_view chars) {
    std::vector<std::string> pieces;
    // Starting at the first byte that is no separator keeps empty pieces out: ",a,,b" with ","
    // gives "a" and "b". A text of separators only, or an empty one, gives no piece.
    std::size_t start = text.find_first_not_of(chars);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(chars, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = text.find_first_not_of(chars, end);
    }
    return pieces;
}

std::string StringUtil::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        // Continues behind the match in the source text, so matches do not overlap: replacing "aa"
        // by "b" in "aaa" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string StringUtil::combine(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Writing the separator before every item but the first leaves none at the end, so combine
        // undoes a split made with the same separator.
        if (i > 0) out.append(separator);
        out.append(items[i]);
    }
    return out;
}

}  // namespace kq::util
