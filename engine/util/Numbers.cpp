/*
 * Converts floating-point values to integers without overflow, and to and from text. One pair of
 * templates serves both float and double. toText takes the shortest digits that read back as the
 * same value and lays them out in plain or E notation. parse checks the form itself before the
 * library reads the number, and answers an empty optional for bad text; the try functions pass
 * that on, while parseOrThrow turns it into an exception.
 */
#include "engine/util/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Exception.h"

namespace kq::util {

// Casting an out-of-range double is undefined, so NaN becomes 0 and large values saturate before
// the cast. The bounds leave room for truncation: 2147483647.9 and -2147483648.9 still cast
// correctly.
int32_t Numbers::toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int64_t Numbers::toLong(double v) {
    if (std::isnan(v)) return 0;
    // The largest int64_t has no exact double, so the upper test uses 2^63 itself with >=. The
    // lower limit is exact and valid, hence the strict < below.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int32_t Numbers::floorToInt(double v) { return toInt(std::floor(v)); }

int32_t Numbers::ceilToInt(double v) { return toInt(std::ceil(v)); }

// Halves go up, toward positive infinity: 2.5 gives 3 and -2.5 gives -2. For an infinity v - r is
// NaN, the test fails, and toInt saturates.
int32_t Numbers::roundToInt(double v) {
    if (std::isnan(v)) return 0;
    double r = std::floor(v);
    // v - floor(v) is exact, unlike v + 0.5, which rounds up 0.49999999999999994.
    if (v - r >= 0.5) r += 1.0;
    return toInt(r);
}

namespace {

// Significant digits and decimal exponent of a positive finite value: value = d.ddd * 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
};

Decimal readScientific(const char* begin, const char* end) {
    Decimal d;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.digits.push_back(*p);
    }
    // from_chars rejects a leading plus, so e+07 is read from its first digit, while the minus in
    // e-05 is left for it to read.
    if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, d.exp);
    return d;
}

template <class T>
Decimal shortestDecimal(T a) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    Decimal d = readScientific(buf, r.ptr);
    if (d.digits.size() == 1) {
        // One significant digit: the closest two-digit decimal is as short in print ("d.d")
        // and nearer to the value; it is taken when it reads back as the same value.
        char two[64];
        // The smallest double prints as 5e-324 but also reads back from 4.9e-324, which is taken.
        // A plain 1 becomes 1.0, and the loop below removes that zero again.
        auto r2 = std::to_chars(two, two + sizeof two, a, std::chars_format::scientific, 1);
        T back{};
        auto p = std::from_chars(two, r2.ptr, back);
        if (p.ec == std::errc() && back == a) d = readScientific(two, r2.ptr);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

template <class T>
std::string toText(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero has no leading nonzero digit to scale by, so it is answered here, with its sign.
    if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
    const Decimal d = shortestDecimal(std::fabs(v));
    std::string out = std::signbit(v) ? "-" : "";
    const auto n = static_cast<int>(d.digits.size());
    // Plain notation covers 0.001 up to, but not including, 10^7. 1200 has digits 12 and exponent
    // 3, so two zeros and .0 are added; 1234.5 is split after its fourth digit.
    if (d.exp >= 0 && d.exp < 7) {
        const int intDigits = d.exp + 1;
        if (n <= intDigits) {
            out += d.digits;
            out.append(static_cast<std::size_t>(intDigits - n), '0');
            out += ".0";
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(intDigits));
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(intDigits));
        }
    } else if (d.exp < 0 && d.exp >= -3) {
        out += "0.";
        // 0.00123 has exponent -3 and so gets two zeros before its digits.
        out.append(static_cast<std::size_t>(-d.exp - 1), '0');
        out += d.digits;
    } else {
        // A point and at least one digit after it are always written: 10^7 becomes 1.0E7.
        out += d.digits[0];
        out += '.';
        out += n > 1 ? d.digits.substr(1) : std::string("0");
        out += 'E';
        out += std::to_string(d.exp);
    }
    return out;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

template <class T>
std::optional<T> parse(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no plus. A second sign then fails for
    // lack of digits.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    const T sign = negative ? T(-1) : T(1);
    if (s == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (s == "Infinity") return sign * std::numeric_limits<T>::infinity();
    // Only one type suffix is dropped, so 1.5f is read and 1.5ff is refused at the end.
    if (!s.empty() && (s.back() == 'f' || s.back() == 'F' || s.back() == 'd' || s.back() == 'D')) {
        s.remove_suffix(1);
    }

    // Checks the form here: the library reader also takes "inf", "nan" and hex forms.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    int firstNonZero = -1;  // decimal position of the leading nonzero digit, 0 = units
    int intDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (firstNonZero < 0 && s[i] != '0') firstNonZero = intDigits;
        ++intDigits;
        ++i;
    }
    mantissaDigits += static_cast<std::size_t>(intDigits);
    int scale = 0;  // power of ten of the leading nonzero digit, before the exponent
    // In 00123.4 the first nonzero digit has index 2 of 5, so scale is 5 - 1 - 2 = 2; 0.004 gets
    // -3 in the loop below.
    if (firstNonZero >= 0) scale = intDigits - 1 - firstNonZero;
    if (i < s.size() && s[i] == '.') {
        ++i;
        int frac = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++frac;
            if (firstNonZero < 0 && s[i] != '0') {
                firstNonZero = intDigits + frac;
                scale = -frac;
            }
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Stops growing once it reaches 10^9, so a long exponent cannot overflow; its
            // remaining digits are still consumed to check the form.
            if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;

    T value{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The same error code covers too large and too small, so scale + exponent decides: 1e400 gives
    // 400 and infinity, 0.001e-400 gives -403 and zero.
    if (r.ec == std::errc::result_out_of_range) {
        // The form is sound, the magnitude is not representable: beyond the range it is
        // an infinity, below it a zero.
        value = scale + exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    // Multiplying, rather than testing for a negative value, keeps the sign of -0.
    return sign * value;
}

template <class T>
T parseOrThrow(std::string_view text) {
    if (auto v = parse<T>(text)) return *v;
    throw core::NumberFormatException("not a number: \"" + std::string(text) + "\"");
}

}  // namespace

std::string Numbers::floatToText(float v) { return toText(v); }

std::string Numbers::doubleToText(double v) { return toText(v); }

// Read directly as float: going through double would round twice and could give a neighbouring
// value.
float Numbers::parseFloat(std::string_view text) { return parseOrThrow<float>(text); }

double Numbers::parseDouble(std::string_view text) { return parseOrThrow<double>(text); }

std::optional<float> Numbers::tryParseFloat(std::string_view text) { return parse<float>(text); }

std::optional<double> Numbers::tryParseDouble(std::string_view text) { return parse<double>(text); }

}  // namespace kq::util
