#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::desktop::engine {

// The key=value text of every settings and profile file ("config.ini", the packaged settings,
// profile files), and the pairs it holds.
//
// On disk the text is ISO-8859-1: each byte is one character U+0000..U+00FF; anything else is
// written as \uXXXX (UTF-16 code units, so characters above U+FFFF take a surrogate pair).
// In memory keys and values are UTF-8.
//
// Reading: lines end with LF, CR or CR LF; leading spaces, tabs and form feeds are skipped;
// blank lines and lines starting with "#" or "!" are comments. A line ending in an odd
// number of backslashes continues on the next (whose leading blanks are skipped). The key
// runs to the first unescaped "=", ":", space, tab or form feed; blanks, at most one "=" or
// ":" and blanks again are skipped; the rest is the value. Escapes: \t \n \r \f, \uXXXX,
// and a backslash before any other character stands for that character. A repeated key
// replaces the earlier value.
//
// A damaged line (a \u not followed by four hexadecimal digits) is dropped and reported;
// every other line is still read, so one bad byte never costs the rest of a profile.
//
// A plain value type: not synchronised; whoever shares one locks it.
class Properties {
public:
    using Map = std::map<std::string, std::string>;

    // Something wrong in a text being read: its line (1-based, the line where the entry
    // starts) and what was wrong.
    struct Problem {
        int32_t line;
        std::string message;
    };

    // The platform's line end, used when writing.
#ifdef _WIN32
    static constexpr std::string_view LINE_SEPARATOR = "\r\n";
#else
    static constexpr std::string_view LINE_SEPARATOR = "\n";
#endif

    Properties() = default;
    Properties(std::initializer_list<Map::value_type> entries) : map_(entries) {}

    // The UTF-8 byte-order mark, skipped at the start of a text being read.
    static constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

    // Reads ISO-8859-1 properties text (after a leading UTF8_BOM). Damaged lines are skipped and, when `problems` is
    // given, described there.
    static Properties parse(std::string_view latin1, std::vector<Problem>* problems = nullptr);
    // The entries a text holds (every key line, a repeated key each time), counted without
    // building them, so that a reader can refuse a file of too many before parsing it.
    static std::size_t countEntries(std::string_view latin1);

    // The whole file text: "#" + comment, "#" + dateText(when), then one escaped
    // key=value line per entry, each line ending with `lineSeparator`.
    std::string format(std::string_view comment, std::time_t when,
                       std::string_view lineSeparator = LINE_SEPARATOR) const;

    // A key or value as written: "\\", \t \n \r \f, a backslash before "=", ":", "#", "!",
    // before every space of a key and before a value's first space; every other character
    // outside 0x20..0x7E as \uXXXX (upper-case digits).
    static std::string escapeKey(std::string_view utf8);
    static std::string escapeValue(std::string_view utf8);

    // Local date and time as "Sat Dec 14 03:34:05 CET 2024" (English names, whatever the
    // process locale).
    static std::string dateText(std::time_t when);

    std::optional<std::string> get(const std::string& key) const;
    // The value, or `def` when absent.
    std::string get(const std::string& key, const std::string& def) const;
    void set(const std::string& key, std::string value);
    // True when there was such an entry.
    bool remove(const std::string& key);
    bool contains(const std::string& key) const { return map_.count(key) != 0; }
    // Takes every entry of `other`, replacing equal keys and keeping the rest.
    void putAll(const Properties& other);
    void clear() { map_.clear(); }

    std::size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    const Map& entries() const { return map_; }
    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }

    bool operator==(const Properties& other) const = default;

private:
    Map map_;
};

}  // namespace kq::desktop::engine
