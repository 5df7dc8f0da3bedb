/*
 * Lets UTF-8 strings be measured, hashed, indexed and cut as if they were stored in UTF-16 code
 * units. Decoding goes through decode, which turns a malformed byte into a replacement character
 * and moves on by one byte, so walks get past bad input. Code points above U+FFFF count as two
 * units, a surrogate pair. The index functions walk from the start of the string, so their cost
 * grows with the position and repeated calls in a loop add up.
 */
#include "engine/util/Utf16.h"

#include "engine/core/Exception.h"

namespace kq::util {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Both surrogate helpers need a code point above U+FFFF, as smaller values would wrap in the
// subtraction. U+1F600 leaves 0xF600 after it, which gives the high half 0xD83D and the low half
// 0xDE00.
char16_t highSurrogate(char32_t cp) { return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)); }
char16_t lowSurrogate(char32_t cp) { return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

[[noreturn]] void outOfRange(const char* what, int32_t index, int32_t length) {
    throw core::IndexOutOfBoundsException(std::string(what) + ": index " + std::to_string(index) +
                                          ", length " + std::to_string(length));
}

}  // namespace

// Decodes the sequence that starts at pos, which must be less than s.size(), because the first
// byte is read before any length check.
Utf16::CodePoint Utf16::decode(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    // Consumes just one byte, so decoding resumes at the very next one. A three-byte sequence cut
    // off after two bytes therefore yields two replacements.
    const CodePoint bad{kReplacement, 1, false};
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1, true};
    const std::size_t left = s.size() - pos;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the final return, as
    // do stray continuation bytes and 0xF5 and above.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        // The length test has to come first, since it keeps byte(1) from reading past the end.
        if (left < 2 || !isContinuation(byte(1))) return bad;
        return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (byte(1) & 0x3F)), 2, true};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3) return bad;
        const unsigned char b1 = byte(1);
        // Second-byte limits exclude overlong forms (E0) and encoded surrogates (ED).
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < lo || b1 > hi || !isContinuation(byte(2))) return bad;
        return {static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (byte(2) & 0x3F)), 3,
                true};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4) return bad;
        const unsigned char b1 = byte(1);
        // Excludes overlong forms (F0) and values above U+10FFFF (F4).
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || !isContinuation(byte(2)) || !isContinuation(byte(3))) return bad;
        return {static_cast<char32_t>(((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                                      (byte(3) & 0x3F)),
                4, true};
    }
    return bad;
}

void Utf16::appendUtf8(std::string& out, char32_t cp) {
    // Done before the size is chosen, so the replacement is written with its own byte count and no
    // encoded surrogate reaches the output.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Counts code units, not bytes or characters; a malformed byte counts as its replacement
// character.
int32_t Utf16::length(std::string_view s) {
    std::size_t units = 0;
    forEachCodePoint(s, [&](const CodePoint& cp, std::size_t) { units += cp.units(); });
    return static_cast<int32_t>(units);
}

// The polynomial h = 31 * h + unit over UTF-16 units, as Java's String.hashCode computes it: "ab"
// gives 97 * 31 + 98 = 3105. Unsigned arithmetic makes the wrap-around well defined.
int32_t Utf16::hash(std::string_view s) {
    uint32_t h = 0;
    forEachCodePoint(s, [&](const CodePoint& cp, std::size_t) {
        if (cp.value > 0xFFFF) {
            h = 31u * h + highSurrogate(cp.value);
            h = 31u * h + lowSurrogate(cp.value);
        } else {
            h = 31u * h + static_cast<uint32_t>(cp.value);
        }
    });
    return static_cast<int32_t>(h);
}

// Continues the same polynomial as Utf16::hash, and multiplies power_ by 31 for each unit so that
// this hash can later be appended to another one.
Utf16::Hash& Utf16::Hash::append(std::string_view piece) {
    const auto unit = [this](uint32_t u) {
        hash_ = 31u * hash_ + u;
        power_ *= 31u;
    };
    forEachCodePoint(piece, [&](const CodePoint& cp, std::size_t) {
        if (cp.value > 0xFFFF) {
            unit(highSurrogate(cp.value));
            unit(lowSurrogate(cp.value));
        } else {
            unit(static_cast<uint32_t>(cp.value));
        }
    });
    return *this;
}

// Joins two hashes without rereading text: the left hash is shifted by the right piece's power,
// then the right hash is added. For "a" and "b" that is 97 * 31 + 98 = 3105, the hash of "ab".
Utf16::Hash& Utf16::Hash::append(const Hash& piece) {
    // Must run before power_ changes, because piece may be this same object.
    hash_ = hash_ * piece.power_ + piece.hash_;
    power_ *= piece.power_;
    return *this;
}

std::u16string Utf16::toUtf16(std::string_view s) {
    std::u16string out;
    // The byte count is an upper limit for the units: four bytes give two units, and shorter
    // sequences give one.
    out.reserve(s.size());
    forEachCodePoint(s, [&](const CodePoint& cp, std::size_t) {
        if (cp.value > 0xFFFF) {
            out.push_back(highSurrogate(cp.value));
            out.push_back(lowSurrogate(cp.value));
        } else {
            out.push_back(static_cast<char16_t>(cp.value));
        }
    });
    return out;
}

std::string Utf16::toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        // Joins a high surrogate only with a low one directly after it. 0xD83D and 0xDE00 give
        // 0x10000 + 0xF400 + 0x200 = U+1F600, and the extra ++i skips the low half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::u32string Utf16::toCodePoints(std::string_view s) {
    std::u32string out;
    forEachCodePoint(s, [&](const CodePoint& cp, std::size_t) { out.push_back(cp.value); });
    return out;
}

// Byte position of a unit index. An index on the low half of a pair gives the start of that
// character, and one past the end gives s.size(). In "a", U+1F600, "b", units 1 and 2 both give
// byte 1, and unit 3 gives byte 5.
std::size_t Utf16::byteOffset(std::string_view s, int32_t unit) {
    if (unit <= 0) return 0;
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const CodePoint cp = decode(s, pos);
        if (units + cp.units() > static_cast<std::size_t>(unit)) return pos;
        units += cp.units();
        pos += cp.bytes;
    }
    return s.size();
}

// The reverse of byteOffset: an offset inside a multi-byte sequence gives the unit index where
// that character starts, and an offset at or past the end gives the full length.
int32_t Utf16::unitIndex(std::string_view s, std::size_t offset) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const CodePoint cp = decode(s, pos);
        if (offset < pos + cp.bytes) return static_cast<int32_t>(units);
        units += cp.units();
        pos += cp.bytes;
    }
    return static_cast<int32_t>(units);
}

std::string Utf16::substring(std::string_view s, int32_t begin, int32_t end) {
    const int32_t len = length(s);
    if (begin < 0 || begin > end || end > len) {
        throw core::IndexOutOfBoundsException("substring: range " + std::to_string(begin) + ".." +
                                              std::to_string(end) + ", length " + std::to_string(len));
    }
    std::string out;
    const auto b = static_cast<std::size_t>(begin);
    const auto e = static_cast<std::size_t>(end);
    std::size_t unit = 0;
    for (std::size_t pos = 0; pos < s.size() && unit < e;) {
        const CodePoint cp = decode(s, pos);
        const std::size_t next = unit + cp.units();
        if (unit >= b && next <= e) {
            // Well-formed bytes are copied unchanged, while malformed ones are written as the
            // replacement character, so they do not carry over into the result.
            if (cp.valid) {
                out.append(s.substr(pos, cp.bytes));
            } else {
                appendUtf8(out, kReplacement);
            }
        } else if (next > b) {
            appendUtf8(out, kReplacement);  // the half of a pair that lies inside the range
        }
        unit = next;
        pos += cp.bytes;
    }
    return out;
}

std::string Utf16::substring(std::string_view s, int32_t begin) { return substring(s, begin, length(s)); }

char16_t Utf16::unitAt(std::string_view s, int32_t i) {
    if (i >= 0) {
        const auto want = static_cast<std::size_t>(i);
        std::size_t unit = 0;
        for (std::size_t pos = 0; pos < s.size();) {
            const CodePoint cp = decode(s, pos);
            // The first code point whose units extend beyond the wanted index contains it.
            if (want < unit + cp.units()) {
                if (cp.value <= 0xFFFF) return static_cast<char16_t>(cp.value);
                return want == unit ? highSurrogate(cp.value) : lowSurrogate(cp.value);
            }
            unit += cp.units();
            pos += cp.bytes;
        }
    }
    // Negative indices and those at or past the end arrive here; the length is computed only for
    // the message.
    outOfRange("unitAt", i, length(s));
}

// Like unitAt, but an index on the high half of a pair gives the whole code point.
char32_t Utf16::codePointAt(std::string_view s, int32_t i) {
    if (i >= 0) {
        const auto want = static_cast<std::size_t>(i);
        std::size_t unit = 0;
        for (std::size_t pos = 0; pos < s.size();) {
            const CodePoint cp = decode(s, pos);
            if (want == unit) return cp.value;
            // The index is not the first unit of this code point, so it can only be the second
            // unit of a pair; the low surrogate is returned alone.
            if (want < unit + cp.units()) return lowSurrogate(cp.value);
            unit += cp.units();
            pos += cp.bytes;
        }
    }
    outOfRange("codePointAt", i, length(s));
}

}  // namespace kq::util
