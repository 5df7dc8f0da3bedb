#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::util {

// The number rules of the system in one place: float-to-integer conversion, wrapping
// 32-bit arithmetic, and the one text form of floating-point numbers.
class Numbers {
public:
    // Float to integer, truncating toward zero. NaN gives 0; values beyond the target range
    // give its minimum or maximum (a plain cast of such a value is undefined behaviour).
    static int32_t toInt(double v);
    static int64_t toLong(double v);
    // The same after rounding: floor, ceiling, and nearest with halves going up
    // (-2.5 gives -2), saturating as above.
    static int32_t floorToInt(double v);
    static int32_t ceilToInt(double v);
    static int32_t roundToInt(double v);

    // 32-bit arithmetic that wraps modulo 2^32 instead of overflowing.
    static constexpr int32_t wrapAdd(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static constexpr int32_t wrapSub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static constexpr int32_t wrapMul(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    static constexpr int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
    // The low 32 bits of a 64-bit value, as a signed number.
    static constexpr int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

    // The text of a float: the shortest decimal that reads back as the same float (when
    // that is a single digit, the closest two-digit decimal, so that denormal minimum reads
    // "1.4E-45"), with at least one digit after the point; plain for 0.001 <= |v| < 10^7
    // ("0.001", "9999999.0"), else "d.dddE±n" without a "+" ("1.0E7", "1.0E-4");
    // "0.0", "-0.0", "NaN", "Infinity", "-Infinity".
    static std::string floatToText(float v);
    // The same rules for doubles, with double precision.
    static std::string doubleToText(double v);

    // Reads what floatToText writes and the usual decimal forms: optional sign, digits with
    // an optional point (".5", "5."), an optional exponent ("e" or "E", optional sign), an
    // optional type suffix "f", "F", "d" or "D"; "NaN" and "Infinity" with an optional sign;
    // blanks (any byte up to and including the space) around the number. Rounds directly to the target
    // precision; magnitudes beyond the range give an infinity, below it a zero of the
    // number's sign. Independent of the C locale. Anything else fails with
    // kq::core::NumberFormatException.
    static float parseFloat(std::string_view text);
    static double parseDouble(std::string_view text);
    // The same, answering nothing instead of failing.
    static std::optional<float> tryParseFloat(std::string_view text);
    static std::optional<double> tryParseDouble(std::string_view text);
};

}  // namespace kq::util
