#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::util {

// Number reading and text splitting for attribute records and data readers.
class StringUtil {
public:
    // "0x" (lower-case x) followed by hexadecimal digits (either case, at most 64 bits,
    // an optional sign before them) is read as a 64-bit number; any other text as a decimal
    // 64-bit number (optional "+" or "-", digits only; beyond 64 bits refused). parseInt
    // answers the low 32 bits, so "0xFF000000" is -16777216 and decimal values beyond 32 bits
    // wrap. Anything else ("", "0x" alone, "0X10", blanks, a fraction) fails with
    // kq::core::NumberFormatException.
    static int32_t parseInt(std::string_view text);
    static int64_t parseLong(std::string_view text);
    // The same, answering nothing instead of failing.
    static std::optional<int32_t> tryParseInt(std::string_view text);
    static std::optional<int64_t> tryParseLong(std::string_view text);

    // True only for "true" in any letter case.
    static bool parseBoolean(std::string_view text);
    static std::string toString(bool b) { return b ? "true" : "false"; }

    // The pieces between occurrences of `separator` (matched left to right, without
    // overlap): one more piece than occurrences, empty pieces kept. An empty separator
    // gives the text as the only piece.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
    // split, then each piece read by parseInt (fails as parseInt fails).
    static std::vector<int32_t> split2Ints(std::string_view text, std::string_view separator);
    // split, then each piece read as a float (kq::util::Numbers::parseFloat).
    static std::vector<float> split2Floats(std::string_view text, std::string_view separator);
    // The non-empty pieces between any of the bytes in `chars` (a run of separators
    // separates once, leading and trailing separators give no piece), as a tokenizer does.
    static std::vector<std::string> splitByChars(std::string_view text, std::string_view chars);

    // Replaces every occurrence of `from`, scanning left to right; the inserted text is not
    // scanned again. An empty `from` changes nothing.
    static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

    // The items joined with `separator`; "" for no item.
    static std::string combine(const std::vector<std::string>& items, std::string_view separator);
};

}  // namespace kq::util
