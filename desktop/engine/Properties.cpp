/*
 * Converts between properties text and a sorted map of UTF-8 strings. For reading, LineReader
 * joins physical lines into logical ones with escapes still in place, parse finds the end of the
 * key and the start of the value in that raw text, and unescape resolves each half separately.
 * That order matters, because once escapes are resolved an escaped "=" looks the same as a
 * separator. For writing, format sends keys and values through escape, which protects what the
 * reader would otherwise treat as syntax.
 */
#include "desktop/engine/Properties.h"

#include <array>
#include <cstdio>

#include "engine/util/Utf16.h"

namespace kq::desktop::engine {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads the text line by line, joining continued lines; one call per logical line that is
// neither blank nor a comment.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next logical line (raw, escapes still in it) and the line number it starts on.
    bool next(std::string& logical, int32_t& startLine) {
        while (pos_ < text_.size()) {
            skipBlanks();
            if (pos_ >= text_.size()) {
                return false;
            }
            if (isLineEnd(text_[pos_])) {
                skipLineEnd();
                continue;
            }
            startLine = line_;
            if (text_[pos_] == '#' || text_[pos_] == '!') {
                // A comment never continues, whatever it ends with.
                while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
                skipLineEnd();
                continue;
            }
            logical.clear();
            for (;;) {
                std::size_t end = pos_;
                while (end < text_.size() && !isLineEnd(text_[end])) ++end;
                std::string_view part = text_.substr(pos_, end - pos_);
                // Pairs of backslashes are escaped backslashes; only an odd one out joins lines. A
                // line ending in three drops the last and keeps two, which unescape later turns
                // into one.
                std::size_t backslashes = 0;
                while (backslashes < part.size() && part[part.size() - 1 - backslashes] == '\\') {
                    ++backslashes;
                }
                const bool continues = backslashes % 2 == 1;
                if (continues) {
                    part.remove_suffix(1);
                }
                logical += part;
                pos_ = end;
                skipLineEnd();
                // A backslash at the very end of the text has no next line to join, so the entry
                // ends without it.
                if (!continues || pos_ >= text_.size()) {
                    break;
                }
                // The next line is appended as it stands, so a "#" at its start is text and not a
                // comment; a blank one ends the entry.
                skipBlanks();
            }
            return true;
        }
        return false;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    // One LF, CR or CR LF.
    void skipLineEnd() {
        if (pos_ >= text_.size()) {
            return;
        }
        if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            ++line_;
        } else if (text_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int32_t line_ = 1;
};

// A raw key or value with its escapes resolved, as UTF-8; nothing for a malformed \u.
std::optional<std::string> unescape(std::string_view raw, int32_t line,
                                    std::vector<Properties::Problem>* problems) {
    std::u16string units;
    units.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // The unsigned type keeps bytes from 0x80 up from turning negative; byte 0xE9 becomes
        // U+00E9.
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c != '\\') {
            units.push_back(static_cast<char16_t>(c));
            continue;
        }
        if (++i >= raw.size()) {
            break;  // a lone trailing backslash stands for nothing
        }
        const auto e = static_cast<unsigned char>(raw[i]);
        switch (e) {
            case 't': units.push_back(u'\t'); break;
            case 'n': units.push_back(u'\n'); break;
            case 'r': units.push_back(u'\r'); break;
            case 'f': units.push_back(u'\f'); break;
            case 'u': {
                unsigned value = 0;
                bool ok = i + 4 < raw.size();  // four digits follow the "u"
                for (std::size_t k = 1; ok && k <= 4; ++k) {
                    const int d = hexDigit(raw[i + k]);
                    ok = d >= 0;
                    // After a bad digit this value is meaningless, but `ok` is false then and the
                    // value goes unused.
                    value = value * 16 + static_cast<unsigned>(d);
                }
                if (!ok) {
                    if (problems) {
                        problems->push_back({line, "malformed \\uxxxx encoding"});
                    }
                    return std::nullopt;
                }
                units.push_back(static_cast<char16_t>(value));
                i += 4;
                break;
            }
            default: units.push_back(static_cast<char16_t>(e)); break;
        }
    }
    // This pass only looks for something to report: valid pairs are stepped over together, and the
    // first stray half ends the search, so a key or value gets at most one such problem.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            // Kept, as U+FFFD: UTF-8 has no form for half a pair.
            if (problems) {
                problems->push_back({line, "unpaired surrogate"});
            }
            break;
        }
    }
    return util::Utf16::toUtf8(units);
}

std::string escape(std::string_view utf8, bool key) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    const std::u16string units = util::Utf16::toUtf16(utf8);
    std::string out;
    out.reserve(units.size() + units.size() / 4);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        switch (c) {
            case u'\\': out += "\\\\"; break;
            case u'\t': out += "\\t"; break;
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\f': out += "\\f"; break;
            case u'=':
            case u':':
            case u'#':
            case u'!':
                out += '\\';
                out += static_cast<char>(c);
                break;
            case u' ':
                if (key || i == 0) out += '\\';
                out += ' ';
                break;
            default:
                if (c < 0x20 || c > 0x7E) {
                    out += "\\u";
                    out += HEX[(c >> 12) & 0xF];
                    out += HEX[(c >> 8) & 0xF];
                    out += HEX[(c >> 4) & 0xF];
                    out += HEX[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
    }
    return out;
}

}  // namespace

Properties Properties::parse(std::string_view latin1, std::vector<Problem>* problems) {
    Properties result;
    // Editors that save as UTF-8 may put a byte-order mark first; read as ISO-8859-1 it
    // would become part of the first key. The writer never puts those bytes there raw.
    if (latin1.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        latin1.remove_prefix(UTF8_BOM.size());
    }
    LineReader reader(latin1);
    std::string logical;
    int32_t line = 0;
    while (reader.next(logical, line)) {
        // These starting values stand when no separator is found: the whole line is then the key
        // and the value is empty.
        std::size_t keyLen = 0;
        std::size_t valueStart = logical.size();
        bool separator = false;
        bool escaped = false;
        for (; keyLen < logical.size(); ++keyLen) {
            const char c = logical[keyLen];
            if (!escaped && (c == '=' || c == ':')) {
                valueStart = keyLen + 1;
                separator = true;
                break;
            }
            if (!escaped && isBlank(c)) {
                valueStart = keyLen + 1;
                break;
            }
            // A backslash escapes the next character unless it is itself escaped, so in "a\\=b"
            // the "=" is a separator and in "a\=b" it belongs to the key.
            escaped = c == '\\' ? !escaped : false;
        }
        // For "k = =v" the first "=" is taken as the separator and the second starts the value,
        // giving "=v". Blanks at the end of a value are kept.
        for (; valueStart < logical.size(); ++valueStart) {
            const char c = logical[valueStart];
            if (isBlank(c)) continue;
            if (!separator && (c == '=' || c == ':')) {
                separator = true;
                continue;
            }
            break;
        }
        auto key = unescape(std::string_view(logical).substr(0, keyLen), line, problems);
        if (!key) continue;
        auto value = unescape(std::string_view(logical).substr(valueStart), line, problems);
        if (!value) continue;
        result.map_[std::move(*key)] = std::move(*value);
    }
    return result;
}

std::size_t Properties::countEntries(std::string_view latin1) {
    LineReader reader(latin1);
    std::string logical;
    int32_t line = 0;
    std::size_t count = 0;
    while (reader.next(logical, line)) {
        ++count;
    }
    return count;
}

// The comment is escaped like a value, so a line break in it becomes \n and cannot start a line
// that would read as an entry. Entries follow in the map's key order, so equal contents are
// written in the same order.
std::string Properties::format(std::string_view comment, std::time_t when,
                               std::string_view lineSeparator) const {
    std::string out;
    out += '#';
    out += escapeValue(comment);
    out += lineSeparator;
    out += '#';
    out += dateText(when);
    out += lineSeparator;
    for (const auto& [key, value] : map_) {
        out += escapeKey(key);
        out += '=';
        out += escapeValue(value);
        out += lineSeparator;
    }
    return out;
}

std::string Properties::escapeKey(std::string_view utf8) { return escape(utf8, true); }

std::string Properties::escapeValue(std::string_view utf8) { return escape(utf8, false); }

// Day and month names come from the tables because strftime's depend on the locale; only the zone
// is taken from it. tm_year counts from 1900, so 124 prints as 2024. A time that cannot be
// converted gives an empty string.
std::string Properties::dateText(std::time_t when) {
    static constexpr std::array<const char*, 7> DAYS{"Sun", "Mon", "Tue", "Wed",
                                                     "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    if (localtime_r(&when, &tm) == nullptr) {
        return "";
    }
    char zone[64] = "";
    std::strftime(zone, sizeof zone, "%Z", &tm);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d %s %d",
                  DAYS[static_cast<std::size_t>(tm.tm_wday) % 7],
                  MONTHS[static_cast<std::size_t>(tm.tm_mon) % 12], tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec, zone, tm.tm_year + 1900);
    return buffer;
}

std::optional<std::string> Properties::get(const std::string& key) const {
    const auto it = map_.find(key);
    if (it == map_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// An entry with an empty value counts as present, so `def` is not used for it.
std::string Properties::get(const std::string& key, const std::string& def) const {
    const auto it = map_.find(key);
    return it == map_.end() ? def : it->second;
}

void Properties::set(const std::string& key, std::string value) { map_[key] = std::move(value); }

bool Properties::remove(const std::string& key) { return map_.erase(key) != 0; }

void Properties::putAll(const Properties& other) {
    for (const auto& [key, value] : other.map_) {
        map_[key] = value;
    }
}

}  // namespace kq::desktop::engine
