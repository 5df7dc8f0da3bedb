#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kq::util {

// Case folding for names the system matches without regard to case (element names,
// reference definitions, keys, language ids): ASCII letters only, never the C locale, so
// the result does not depend on the machine's settings. Other bytes (UTF-8 included) are
// left as they are.
class Ascii {
public:
    static constexpr char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
    static constexpr char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

    static std::string toLower(std::string_view s) {
        std::string out(s);
        for (char& c : out) c = toLower(c);
        return out;
    }
    static std::string toUpper(std::string_view s) {
        std::string out(s);
        for (char& c : out) c = toUpper(c);
        return out;
    }

    static constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (toLower(a[i]) != toLower(b[i])) return false;
        }
        return true;
    }

    // Negative when a comes first, 0 when equal, positive when a comes after: the first
    // differing byte after folding decides (bytes compared unsigned), else the length.
    static constexpr int compareIgnoreCase(std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int ca = static_cast<unsigned char>(toLower(a[i]));
            const int cb = static_cast<unsigned char>(toLower(b[i]));
            if (ca != cb) return ca - cb;
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    static constexpr bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
        return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
    }
};

}  // namespace kq::util
