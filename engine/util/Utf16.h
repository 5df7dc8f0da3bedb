#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kq::util {

// UTF-16 view of the engine's UTF-8 texts. Text lengths, caret and selection indexes,
// per-character measuring and the 32-bit id hash all count UTF-16 code units, so that
// "a😀b" has length 4 and the same hash as in a UTF-16 system; every such count goes
// through these helpers.
//
// Invalid UTF-8: each byte that does not start a complete, well-formed sequence (stray
// continuation bytes, truncated sequences, overlong forms, encoded surrogates, values above
// U+10FFFF) stands for one U+FFFD, one code unit. So lengths, hashes and indexes stay
// defined for any byte string, and every byte offset maps to exactly one unit index.
//
// Split surrogate pairs: a character above U+FFFF is two units. A range that cuts such a
// pair keeps the unit count: the half that is cut off becomes U+FFFD in the UTF-8 result
// (so length(substring(s, b, e)) is always e - b). Lone surrogates in a UTF-16 input of
// toUtf8 become U+FFFD as well.
class Utf16 {
public:
    // One decoded character of a UTF-8 text.
    struct CodePoint {
        char32_t value;     // U+FFFD for an invalid byte
        std::size_t bytes;  // bytes it takes in the UTF-8 text (1 for an invalid byte)
        bool valid;         // false when the byte did not start a well-formed sequence

        // Code units it counts as in UTF-16: 2 above U+FFFF, else 1.
        std::size_t units() const { return value > 0xFFFF ? 2 : 1; }
    };

    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the character starting at byte offset pos (pos < s.size()).
    static CodePoint decode(std::string_view s, std::size_t pos);

    // Calls f(const CodePoint&, std::size_t byteOffset) for each character in order.
    template <class F>
    static void forEachCodePoint(std::string_view s, F&& f) {
        for (std::size_t pos = 0; pos < s.size();) {
            const CodePoint cp = decode(s, pos);
            f(cp, pos);
            pos += cp.bytes;
        }
    }

    // Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF
    // append U+FFFD.
    static void appendUtf8(std::string& out, char32_t cp);

    // Number of UTF-16 code units.
    static int32_t length(std::string_view s);

    // The 32-bit string hash over UTF-16 code units: h = 31 * h + unit, wrapping.
    static int32_t hash(std::string_view s);

    // The hash of a text made of pieces, without joining them: each piece carries its hash
    // and 31 to the power of its unit count, so hash(a + b) = hash(a) * 31^length(b) + hash(b).
    // Appending every piece in order gives hash() of the whole text.
    class Hash {
    public:
        Hash& append(std::string_view piece);
        Hash& append(const Hash& piece);
        int32_t value() const { return static_cast<int32_t>(hash_); }

    private:
        uint32_t hash_ = 0;
        uint32_t power_ = 1;
    };

    static std::u16string toUtf16(std::string_view s);
    static std::string toUtf8(std::u16string_view s);
    static std::u32string toCodePoints(std::string_view s);

    // Byte offset at which unit index `unit` begins. An index inside a surrogate pair gives
    // the offset of that character; indexes are clamped to 0..length(s).
    static std::size_t byteOffset(std::string_view s, int32_t unit);

    // Unit index of the character that contains byte offset `offset` (an offset inside a
    // multi-byte character gives that character's index); offsets past the end give
    // length(s).
    static int32_t unitIndex(std::string_view s, std::size_t offset);

    // Units begin..end-1 as UTF-8 (see above for cut pairs). Fails with
    // kq::core::IndexOutOfBoundsException unless 0 <= begin <= end <= length(s).
    static std::string substring(std::string_view s, int32_t begin, int32_t end);
    // Units begin..end.
    static std::string substring(std::string_view s, int32_t begin);

    // The code unit at index i. Fails with kq::core::IndexOutOfBoundsException outside
    // 0..length(s)-1.
    static char16_t unitAt(std::string_view s, int32_t i);
    static char16_t charAt(std::string_view s, int32_t i) { return unitAt(s, i); }

    // The character at unit index i: the whole code point when i is the first unit of a
    // pair, the unit itself otherwise (so the second half of a pair gives the low
    // surrogate). Same failure as unitAt.
    static char32_t codePointAt(std::string_view s, int32_t i);
};

}  // namespace kq::util
